/*
 * Turns a typed key or a search into archive rows, and a row into the name messages use.
 */
#include "cli/linhas_do_arquivo.h"

#include <QString>

#include "nfe/base/chave_acesso.h"

namespace cli {

std::optional<std::int64_t> LinhaDaChave(QSqlDatabase db, const std::string& chave) {
  const auto lida = nfe::ChaveAcesso::Digitada(chave);
  if (!lida) return std::nullopt;
  return archive::CodXMLDaChave(db, QString::fromStdString(std::string(lida->Texto())));
}

std::vector<archive::LinhaGrade> LinhasDaBusca(QSqlDatabase db, const archive::Filtro& filtro) {
  std::vector<archive::LinhaGrade> todas;
  std::optional<archive::PosicaoGrade> apos;
  for (;;) {
    archive::PaginaGrade pagina = archive::LerPagina(db, filtro, apos, 1000);
    for (archive::LinhaGrade& l : pagina.linhas) todas.push_back(std::move(l));
    // The test for an empty page also protects todas.back() below when the search finds nothing.
    if (pagina.fim || pagina.linhas.empty()) break;
    // NumNota and CodXML of the last row place the next page: 2500 rows come as 1000, 1000 and
    // 500.
    apos = archive::PosicaoGrade{todas.back().numNota, todas.back().codXML};
  }
  return todas;
}

std::string RotuloDaLinha(const archive::LinhaGrade& linha) {
  return linha.chave.isNull() ? "CodXML " + std::to_string(linha.codXML) : linha.chave.toString().toStdString();
}

}  // namespace cli
