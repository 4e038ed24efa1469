/*
 * Settles where the PDF goes before drawing, touching the disk only when the name carries a
 * folder.
 */
#include "danfe/quadro/destino_pdf.h"

#include <filesystem>
#include <system_error>

#include "danfe/componente/caminho_pdf.h"
#include "nfe/base/erros.h"
#include "nfe/base/texto.h"

namespace danfe {

std::string PrepararDestinoPDF(std::string_view arquivoPDF) {
  if (nfe::Aparar(arquivoPDF).empty()) {
    throw nfe::EVexaNFeException("Erro ao gerar PDF. Arquivo não informado");
  }
  const std::filesystem::path caminho{std::string(arquivoPDF)};
  const std::filesystem::path pasta = caminho.parent_path();
  // For "nota.pdf" parent_path is empty; the name is appended with no separator, so
  // PastaDoPrograma() has to end in one.
  if (pasta.empty()) return PastaDoPrograma() + caminho.filename().string();
  std::error_code erro;
  if (!std::filesystem::is_directory(pasta, erro)) {
    std::filesystem::create_directories(pasta, erro);
    // Asking again, instead of reading erro, accepts a folder another process created meanwhile.
    if (!std::filesystem::is_directory(pasta, erro)) {
      throw nfe::EVexaNFeException("Erro ao gerar PDF. Diretório: " + pasta.string() +
                                   " não pode ser criado");
    }
  }
  return std::string(arquivoPDF);
}

}  // namespace danfe
