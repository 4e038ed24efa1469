// The pieces of the DANFE's additional information, taken from the invoice's infAdic
// group. Pieces made of several entries end in "; ", so that, placed by InsereLinhas,
// each entry ends its line and the next piece starts on a new one.
#pragma once

#include <string>

#include "nfe/modelo/modelo.h"

namespace danfe {

// infAdFisco, with "; " after it when infCpl follows; empty without infAdFisco.
std::string ManterInfAdFisco(const nfe::TInfAdic& infAdic);
// infCpl as it is.
std::string ManterInfCompl(const nfe::TInfAdic& infAdic);
// "xCampo: xTexto" of each obsCont entry, joined by ";", then "; "; empty without entries.
std::string ManterInfContr(const nfe::TInfAdic& infAdic);
// The same over obsFisco.
std::string ManterObsFisco(const nfe::TInfAdic& infAdic);
// "PROCESSO OU ATO CONCESSÓRIO Nº: nProc - ORIGEM: <origin>" of each procRef entry,
// joined by ";", then "; "; empty without entries.
std::string ManterProcreferenciado(const nfe::TInfAdic& infAdic);

}  // namespace danfe
