/*
 * Turns an error code into a short Portuguese reason by looking up its portable condition in a
 * switch; codes the switch does not name share one fallback text.
 */
#include "nfe/base/mensagens_sistema.h"

#include <cerrno>

namespace nfe {

std::string MensagemDoSistema(const std::error_code& erro) {
  // The portable condition: on Windows a system error is a Win32 code, which the
  // library maps to the errno it stands for.
  const std::error_condition condicao = erro.default_error_condition();
  // A code with no errno counterpart keeps its own category, and its number could coincide with an
  // unrelated errno, so it must skip the switch.
  if (condicao.category() == std::generic_category()) {
    switch (condicao.value()) {
      case ENOENT: return "arquivo não encontrado";
      case EACCES:
      case EPERM: return "permissão negada";
      case EISDIR: return "é uma pasta, não um arquivo";
      case ENOTDIR: return "um nome do caminho não é uma pasta";
      case ENOSPC: return "sem espaço no disco";
#if defined(EDQUOT)
      case EDQUOT: return "cota de disco excedida";
#endif
      case EROFS: return "o disco é somente leitura";
      case EMFILE:
      case ENFILE: return "arquivos abertos demais";
      case ENAMETOOLONG: return "nome de arquivo longo demais";
#if defined(ELOOP)
      case ELOOP: return "ligações simbólicas em ciclo";
#endif
      case EIO: return "erro de leitura ou escrita no disco";
      case ENOMEM: return "memória insuficiente";
      case EFBIG: return "arquivo grande demais";
      default: break;
    }
  }
  // Built from erro, not condicao, so the number is the system's own: EPIPE on Linux gives "erro
  // do sistema 32 (Broken pipe)".
  return "erro do sistema " + std::to_string(erro.value()) + " (" + erro.message() + ")";
}

}  // namespace nfe
