// A key copied from a DANFE, printed there in groups of four, finds its invoice in the
// grid's search; a name typed with blanks is searched as it was typed.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "banco_teste.h"

namespace archive {
namespace {

constexpr const char* kNumerica = "42210775277500013355001000001234111234567890";
constexpr const char* kAlfanumerica = "522507PC3D31ZZ000155001000009876100000001712";

TEST(BuscaChaveColada, SearchesTheKeyWithoutTheDanfesBlanks) {
  teste::BancoTeste banco("busca_chave_colada");
  const QString nome = QStringLiteral("busca_chave_colada_test");
  QSqlDatabase db = AbrirConexao(banco.Configuracao(), nome);
  PrepararTabela(db);
  // Two rows no import would write show that a name keeps its blanks.
  QSqlQuery inserir(db);
  inserir.prepare("INSERT INTO CadXML (Chave, NumNota, ArqXML) VALUES (?, ?, 'xml')");
  const std::pair<const char*, int> linhas[] = {
      {kNumerica, 1234}, {kAlfanumerica, 9876}, {"JOSE DA SILVA", 1}, {"JOSEDASILVA", 2}};
  for (const auto& [chave, numero] : linhas) {
    inserir.addBindValue(QString::fromUtf8(chave));
    inserir.addBindValue(numero);
    ASSERT_TRUE(inserir.exec());
  }

  struct Caso {
    const char* texto;
    std::vector<std::string> chaves;  // in NumNota order
  };
  const Caso casos[] = {
      {"4221 0775 2775 0001 3355 0010 0000 1234 1112 3456 7890", {kNumerica}},
      {"5225 07PC 3D31 ZZ00 0155 0010 0000 9876 1000 0000 1712", {kAlfanumerica}},
      {"5225 07pc 3d31", {kAlfanumerica}},   // typed in lower case, on the command line
      {"4221 0775 27", {kNumerica}},         // the start of a key
      {" 0001\t3355 ", {kNumerica}},         // a tab, blanks around
      {"4221\u00A00775", {kNumerica}},       // a PDF viewer's no-break space
      {"JOSE DA SILVA", {"JOSE DA SILVA"}},  // a name, no digit in it
      // Letters over more than the CNPJ's twelve characters are no key.
      {"AB12 CDEF GHIJ KLMN", {}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    const PaginaGrade pagina = LerPagina(db, QString::fromUtf8(caso.texto), std::nullopt, 50);
    std::vector<std::string> chaves;
    for (const LinhaGrade& linha : pagina.linhas)
      chaves.push_back(linha.chave.toString().toStdString());
    EXPECT_EQ(chaves, caso.chaves);
  }
  db = QSqlDatabase();
  FecharConexao(nome);
}

}  // namespace
}  // namespace archive
