#include "nfe/base/mensagens_sistema.h"

#include <cerrno>

namespace nfe {

std::string MensagemDoSistema(const std::error_code& erro) {
  if (erro.category() == std::generic_category() || erro.category() == std::system_category()) {
    switch (erro.value()) {
      case ENOENT: return "arquivo não encontrado";
      case EACCES:
      case EPERM: return "permissão negada";
      case EISDIR: return "é uma pasta, não um arquivo";
      case ENOTDIR: return "um nome do caminho não é uma pasta";
      case ENOSPC: return "sem espaço no disco";
      case EDQUOT: return "cota de disco excedida";
      case EROFS: return "o disco é somente leitura";
      case EMFILE:
      case ENFILE: return "arquivos abertos demais";
      case ENAMETOOLONG: return "nome de arquivo longo demais";
      case ELOOP: return "ligações simbólicas em ciclo";
      case EIO: return "erro de leitura ou escrita no disco";
      case ENOMEM: return "memória insuficiente";
      case EFBIG: return "arquivo grande demais";
      default: break;
    }
  }
  return "erro do sistema " + std::to_string(erro.value()) + " (" + erro.message() + ")";
}

}  // namespace nfe
