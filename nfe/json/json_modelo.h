// The whole invoice model as one JSON object that mirrors it: every group and property
// present, named as in the model, collections as arrays, enumerations by value name,
// money as exact numbers, dates as "YYYY-MM-DDTHH:MM:SS" (null when not given).
// Used by the command line and by tests to see everything a reader filled.
#pragma once

#include <string>

#include "nfe/modelo/modelo.h"

namespace nfe {

// The model as compact JSON. Properties appear in declaration order, computed ones
// (infNFe.Versao, infNFe.VersaoStr, veicProd.CombDescricao) included, and the change
// amount of pag as "pag_vTroco" beside the array "pag".
std::string ModeloParaJson(const TNFe& nfe);

// Same, appended to saida, so a caller writing many invoices reuses one buffer.
void ModeloParaJson(const TNFe& nfe, std::string& saida);

}  // namespace nfe
