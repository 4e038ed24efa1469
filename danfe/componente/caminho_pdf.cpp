/*
 * Builds the folder and file names that the DANFE component joins by plain concatenation.
 */
#include "danfe/componente/caminho_pdf.h"

#include <QCoreApplication>
#include <QDir>
#include <filesystem>

#include "nfe/base/erros.h"
#include "nfe/base/plataforma.h"
#include "nfe/base/texto.h"

namespace danfe {
namespace {

// Accepts "/" on every system, so a Windows folder typed with it gets no second separator.
bool EhSeparador(char c) { return c == '/' || c == static_cast<char>(QDir::separator().unicode()); }

char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ComBarraFinal(std::string_view pasta) {
  std::string resultado(nfe::Aparar(pasta));
  if (!resultado.empty() && !EhSeparador(resultado.back())) {
    resultado += static_cast<char>(QDir::separator().unicode());
  }
  return resultado;
}

std::string PastaDoPrograma() {
  QString pasta;
  if (QCoreApplication::instance() != nullptr) {
    pasta = QCoreApplication::applicationDirPath();
  } else {
    // Without an application object Qt does not know the program's file; the system does.
    const std::filesystem::path programa = nfe::CaminhoDoExecutavel();
    if (!programa.empty()) pasta = QString::fromStdString(nfe::TextoDoCaminho(programa.parent_path()));
  }
  // The last resort when neither Qt nor the system names the program's folder.
  if (pasta.isEmpty()) pasta = QDir::currentPath();
  return ComBarraFinal(QDir::toNativeSeparators(pasta).toStdString());
}

std::string NomeArquivoPDF(std::string_view id) {
  std::string nome(id);
  // Written as i + 3 <= size so that an ID shorter than three characters skips the loop; size - 3
  // would wrap around. "NFe3519" becomes "3519-nfe.pdf".
  for (std::size_t i = 0; i + 3 <= nome.size(); ++i) {
    if (MinusculaAscii(nome[i]) == 'n' && MinusculaAscii(nome[i + 1]) == 'f' &&
        MinusculaAscii(nome[i + 2]) == 'e') {
      nome.erase(i, 3);
      break;
    }
  }
  for (char c : nome) {
    // Where char is signed, the bytes of accented letters are negative, and without the cast they
    // would pass for control characters.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
      throw nfe::EVexaNFeException("Identificação da NF-e não serve como nome de arquivo: " +
                                   std::string(id));
    }
  }
  return nome + "-nfe.pdf";
}

}  // namespace danfe
