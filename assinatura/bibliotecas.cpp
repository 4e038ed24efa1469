#include "assinatura/bibliotecas.h"

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <mutex>
#include <stdexcept>

namespace assinatura {
namespace {

// A signature that does not verify is an answer, not an error: xmlsec would print its
// trace of each failure on stderr, under the program's own lines.
void Calar(const char*, int, const char*, const char*, const char*, int, const char*) {}

}  // namespace

void IniciarBibliotecas() {
  static std::once_flag iniciadas;
  static bool falhou = false;
  // Never shut down: a window's worker may still be checking while the program ends,
  // and what the libraries keep is theirs to the end of the process.
  std::call_once(iniciadas, [] {
    xmlInitParser();
    if (xmlSecInit() < 0) {
      falhou = true;
      return;
    }
    if (xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0) falhou = true;
    // After the engine's start, which sets the callback of its own.
    xmlSecErrorsSetCallback(Calar);
  });
  if (falhou) throw std::runtime_error("não foi possível iniciar a biblioteca de assinaturas (xmlsec)");
}

}  // namespace assinatura
