#include "nfe/base/arquivo_texto.h"

#include <algorithm>

#include "nfe/base/texto.h"

namespace nfe {

std::string ComBarraFinal(std::string_view caminho) {
  std::string resultado(Aparar(caminho));
  if (!resultado.empty() && resultado.back() != '\\') resultado += '\\';
  return resultado;
}

std::string LerTextoDoFluxo(std::istream& fluxo, std::size_t quantidade) {
  // A count far beyond the stream's size ("everything") must not allocate it all up
  // front, so large requests grow the text in steps.
  constexpr std::size_t kPasso = std::size_t{1} << 26;
  std::string texto;
  std::size_t lidos = 0;
  while (lidos < quantidade) {
    const std::size_t pedido = std::min(quantidade - lidos, kPasso);
    texto.resize(lidos + pedido);
    fluxo.read(texto.data() + lidos, static_cast<std::streamsize>(pedido));
    const auto obtidos = static_cast<std::size_t>(fluxo.gcount());
    lidos += obtidos;
    if (obtidos < pedido) break;
  }
  texto.resize(lidos);
  return texto;
}

}  // namespace nfe
