// The portrait layout as the DANFE component sees it: registered for tiRetrato (and
// so for every kind without a layout of its own), it makes a TfrlDANFeRLRetrato per
// invoice, which the report frame prints as one job or writes as a PDF file.
#pragma once

#include <memory>

#include "danfe/motor/draw_list.h"
#include "danfe/retrato/formulario_retrato.h"

namespace danfe {

// Registers the portrait layout for tiRetrato. Call once at start-up.
void RegistrarLayoutRetrato();

// A portrait form for nfe with the settings, ready to prepare. reducaoLarguraCampos
// is 10 for a PDF, 0 on paper.
std::unique_ptr<TfrlDANFeRLRetrato> CriarFormularioRetrato(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                                           const ParametrosDANFE& parametros,
                                                           int reducaoLarguraCampos);

}  // namespace danfe
