/*
 * Keeps one layout pointer per TipoDANFE and resolves a requested type to the layout that prints
 * it, falling back to portrait.
 */
#include "danfe/componente/registro_layouts.h"

#include <array>
#include <cstddef>

namespace danfe {
namespace {

constexpr std::size_t kTipos = nfe::QuantidadeEnumerado<nfe::TvxTipoImpressao>();

std::array<const LayoutDANFE*, kTipos>& Registro() {
  // Created on first use with null entries, so registration does not depend on the initialisation
  // order of other static objects.
  static std::array<const LayoutDANFE*, kTipos> registro{};
  return registro;
}

std::size_t Indice(nfe::TvxTipoImpressao tipo) { return static_cast<std::size_t>(tipo); }

}  // namespace

const LayoutDANFE* RegistrarLayoutDANFE(nfe::TvxTipoImpressao tipo, const LayoutDANFE* layout) {
  const std::size_t i = Indice(tipo);
  // An out-of-range type stores nothing; null also means that no layout was there before.
  if (i >= kTipos) return nullptr;
  const LayoutDANFE* anterior = Registro()[i];
  Registro()[i] = layout;
  return anterior;
}

const LayoutDANFE* LayoutDANFEPara(nfe::TvxTipoImpressao tipo) {
  using nfe::TvxTipoImpressao;
  if (tipo == TvxTipoImpressao::tiPaisagem || tipo == TvxTipoImpressao::tiSimplificado) {
    if (const LayoutDANFE* proprio = Registro()[Indice(tipo)]) return proprio;
  }
  return Registro()[Indice(TvxTipoImpressao::tiRetrato)];
}

}  // namespace danfe
