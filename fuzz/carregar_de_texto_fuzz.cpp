// Loading arbitrary bytes as invoices must end either in a model or in an exception
// with a message: never a crash, a sanitizer report or runaway memory.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "nfe/notas/componente_nfe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static nfe::TVexaNFe vexa;
  vexa.Notas.Clear();
  try {
    vexa.Notas.CarregarDeTexto(
        std::string_view(reinterpret_cast<const char*>(dados), tamanho), false);
  } catch (const std::exception& erro) {
    // Every failure must say what went wrong.
    if (std::string_view(erro.what()).empty()) __builtin_trap();
  }
  return 0;
}
