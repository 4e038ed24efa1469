/*
 * Chooses by the error's dynamic type: ErroConfiguracao receives the escaper to build its text;
 * others have what() escaped whole.
 */
#include "cli/texto_do_erro.h"

#include "archive/configuracao.h"
#include "nfe/base/escape_controles.h"

namespace cli {

std::string TextoDoErro(const std::exception& erro) {
  if (const auto* configuracao = dynamic_cast<const archive::ErroConfiguracao*>(&erro)) {
    return configuracao->Texto(&nfe::EscaparControles);
  }
  return nfe::EscaparControles(erro.what());
}

}  // namespace cli
