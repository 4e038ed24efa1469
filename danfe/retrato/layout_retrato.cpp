/*
 * Builds portrait forms, each loaded with its invoice and settings and owned by the caller, and
 * registers their layout under tiRetrato.
 */
#include "danfe/retrato/layout_retrato.h"

#include "danfe/componente/registro_layouts.h"
#include "danfe/quadro/layout_quadro.h"

namespace danfe {

std::unique_ptr<TfrlDANFeRLRetrato> CriarFormularioRetrato(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                                           const ParametrosDANFE& parametros,
                                                           int reducaoLarguraCampos) {
  auto formulario = std::make_unique<TfrlDANFeRLRetrato>(dono);
  formulario->Receber(nfe, parametros);
  formulario->DefinirReducaoLarguraCampos(reducaoLarguraCampos);
  return formulario;
}

void RegistrarLayoutRetrato() {
  // Static, so the address handed to the registry below stays valid after this function returns.
  static const LayoutQuadro layout = LayoutDoFormulario<TfrlDANFeRLRetrato>();
  RegistrarLayoutDANFE(nfe::TvxTipoImpressao::tiRetrato, &layout);
}

}  // namespace danfe
