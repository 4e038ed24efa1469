// Searches by part of an issuer's or recipient's name, through the names table: the
// rows found are exactly those whose own name contains the text, without regard to
// case or accents, whether the table is used or not (it is not until it holds every
// name), and pages walk them in grid order on either of the search's roads.
#include "archive/nomes_notas.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <set>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "banco_teste.h"

namespace archive {
namespace {

using teste::Escalar;
using teste::Executar;

struct Linha {
  const char* chave;
  int numNota;
  const char* emitCNPJ;
  const char* emitNome;
  const char* destDoc;
  const char* destNome;
  const char* dhEmi;
  const char* vnf;
};

// Stored in another order than NumNota's, so the grid's order is seen.
const Linha kLinhas[] = {
    {"N5", 5, "66666666000166", "Straße Import GmbH", "EXTERIOR", "Ökonom Handel", "2024-05-02 08:00:00", "10.00"},
    {"N1", 1, "11111111000111", "JOSÉ DA SILVA ME", "22222222000122", "Padaria Pão Quente Ltda",
     "2024-01-10 10:00:00", "100.00"},
    // The same name as N1 to the search, another company.
    {"N2", 2, "33333333000133", "Jose da Silva ME", "44444444000144", "MERCADO CENTRAL", "2024-02-10 23:59:59",
     "2500.00"},
    // One issuer, renamed between its invoices.
    {"N3", 3, "55555555000155", "ALFA COMERCIO LTDA", "12345678901", "MARIA SOUZA", "2024-03-01 09:00:00",
     "50.00"},
    {"N4", 4, "55555555000155", "ALFA COMERCIO EIRELI", "12345678901", "MARIA SOUZA", "2024-04-01 09:00:00",
     "75.00"},
    {"N6", 6, "77777777000177", "STRASSE IMPORT GMBH", "88888888000188", "100% ALGODÃO_LTDA",
     "2024-05-03 08:00:00", "20.00"},
};

class NomesNotasTest : public ::testing::Test {
 protected:
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("nomes");
    QSqlDatabase db = AbrirConexao(banco_->Configuracao(), kConexao);
    PrepararTabela(db);
    for (const Linha& l : kLinhas) Inserir(l);
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
  }
  static void TearDownTestSuite() {
    FecharConexao(kConexao);
    delete banco_;
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kConexao, false); }

  // As an import writes a row: the triggers, not the writer, add its names.
  static void Inserir(const Linha& l) {
    QSqlQuery consulta(Db());
    ASSERT_TRUE(consulta.prepare(
        "INSERT INTO CadXML (Chave, ArqXML, NumNota, EmitCNPJ, EmitNome, DestDoc, DestNome, DhEmi, VNF) "
        "VALUES (?, 'xml', ?, ?, ?, ?, ?, ?, ?)"));
    consulta.addBindValue(QString::fromUtf8(l.chave));
    consulta.addBindValue(l.numNota);
    for (const char* valor : {l.emitCNPJ, l.emitNome, l.destDoc, l.destNome, l.dhEmi, l.vnf})
      consulta.addBindValue(QString::fromUtf8(valor));
    ASSERT_TRUE(consulta.exec());
  }

  // Every row the selection finds, by pages of `tamanho`.
  static std::vector<std::string> Todas(const SelecaoNotas& selecao, int tamanho) {
    std::vector<std::string> chaves;
    std::optional<PosicaoGrade> apos;
    for (int voltas = 0; voltas < 10000; ++voltas) {
      const PaginaGrade pagina = LerPaginaSelecao(Db(), selecao, apos, tamanho);
      EXPECT_LE(static_cast<int>(pagina.linhas.size()), tamanho);
      for (const LinhaGrade& linha : pagina.linhas) chaves.push_back(linha.chave.toString().toStdString());
      if (pagina.fim || pagina.linhas.empty()) break;
      apos = PosicaoGrade{pagina.linhas.back().numNota, pagina.linhas.back().codXML};
    }
    return chaves;
  }

  static constexpr const char* kConexao = "nomes_notas_test";
  static teste::BancoTeste* banco_;
};

teste::BancoTeste* NomesNotasTest::banco_ = nullptr;

TEST_F(NomesNotasTest, TheTableHoldsEverySpellingOnceAndIsReady) {
  EXPECT_TRUE(NomesProntos(Db()));
  auto nomes = [](Papel papel, const char* parte) {
    std::set<std::string> lidos;
    for (const QString& nome : NomesQueContem(Db(), papel, QString::fromUtf8(parte))) lidos.insert(nome.toStdString());
    return lidos;
  };
  // Both spellings of one name; a name two invoices carry, once.
  EXPECT_EQ(nomes(Papel::Emitente, "silva"), (std::set<std::string>{"JOSÉ DA SILVA ME", "Jose da Silva ME"}));
  EXPECT_EQ(nomes(Papel::Destinatario, "souza"), (std::set<std::string>{"MARIA SOUZA"}));
  // Roles apart.
  EXPECT_TRUE(nomes(Papel::Destinatario, "silva").empty());
  EXPECT_EQ(nomes(Papel::Destinatario, "0% a"), (std::set<std::string>{"100% ALGODÃO_LTDA"}));
  EXPECT_TRUE(nomes(Papel::Destinatario, "0_ a").empty());
}

TEST_F(NomesNotasTest, ANameMatchesTheRowsWhoseOwnNameContainsItWithOrWithoutTheTable) {
  auto s = [](const char* texto) { return std::optional<QString>(QString::fromUtf8(texto)); };
  struct Caso {
    const char* nome;
    SelecaoNotas selecao;
    std::vector<std::string> chaves;  // in NumNota order
  };
  auto emitente = [&](const char* texto) {
    SelecaoNotas selecao;
    selecao.emitente = s(texto);
    return selecao;
  };
  auto destinatario = [&](const char* texto) {
    SelecaoNotas selecao;
    selecao.destinatario = s(texto);
    return selecao;
  };
  std::vector<Caso> casos = {
      {"case and accents, two documents", emitente("josé da silva"), {"N1", "N2"}},
      {"unaccented", emitente("JOSE"), {"N1", "N2"}},
      {"inside a word", emitente("ilv"), {"N1", "N2"}},
      {"the renamed issuer by what both names share", emitente("alfa comercio"), {"N3", "N4"}},
      {"by its new name, only the invoices that carry it", emitente("eireli"), {"N4"}},
      {"by its old name", emitente("ltda"), {"N3"}},
      {"a recipient, accent typed", destinatario("pão quente"), {"N1"}},
      {"a recipient, accent left out", destinatario("PAO"), {"N1"}},
      {"a recipient with a diaeresis", destinatario("okonom"), {"N5"}},
      // Equal to the collation, yet not to LIKE: each row's own name decides.
      {"sharp s typed", emitente("straße"), {"N5"}},
      {"double s typed", emitente("strasse"), {"N6"}},
      {"LIKE's characters are plain", destinatario("0% algodão_"), {"N6"}},
      {"a wildcard matches nothing else", destinatario("0_ algod"), {}},
      {"no such name", emitente("inexistente"), {}},
      {"blanks around are dropped", destinatario("  souza  "), {"N3", "N4"}},
  };
  {
    SelecaoNotas c = destinatario("souza");
    c.de = QDate(2024, 3, 15);
    casos.push_back({"with a date", c, {"N4"}});
    c = destinatario("souza");
    c.ate = QDate(2024, 3, 1);
    casos.push_back({"up to the day, included", c, {"N3"}});
    c = emitente("silva");
    c.valorMin = QStringLiteral("1000");
    casos.push_back({"with a minimum total", c, {"N2"}});
    c = emitente("silva");
    c.valorMax = QStringLiteral("100.00");
    casos.push_back({"with a maximum total, included", c, {"N1"}});
    c = emitente("silva");
    c.destinatario = s("mercado");
    casos.push_back({"issuer and recipient by name", c, {"N2"}});
    c = emitente("silva");
    c.destinatario = s("44444444");
    casos.push_back({"a name and a document", c, {"N2"}});
    c = emitente("import");
    c.texto = QStringLiteral("6");
    casos.push_back({"a name and the key search", c, {"N6"}});
    c = emitente("silva");
    c.destinatario = s("souza");
    casos.push_back({"two names no row has together", c, {}});
  }
  for (const bool comTabela : {true, false}) {
    SCOPED_TRACE(comTabela ? "CadNome ready" : "CadNome not ready");
    // Without the row that says the old rows' names are in, the table is not used.
    if (!comTabela) Executar(Db(), "DELETE FROM CadNome WHERE Papel = '*'");
    ASSERT_EQ(NomesProntos(Db()), comTabela);
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.nome);
      EXPECT_EQ(Todas(caso.selecao, 50), caso.chaves);
      EXPECT_EQ(Todas(caso.selecao, 1), caso.chaves);
    }
  }
  ASSERT_TRUE(PrepararNomes(Db()));
  EXPECT_TRUE(NomesProntos(Db()));
}

// A name on a few thousand rows is read from its index; one on most rows fills its
// page from the first rows in grid order, or, for a page larger than those, from its
// index too. Either way the pages hold every row once, in order.
TEST_F(NomesNotasTest, PagesOfACommonAndOfARareNameWalkEveryRowOnceInOrder) {
  // More rows of the common name than the search counts before reading the first
  // rows in grid order; the rare name's spread among them; numbers repeated.
  Executar(Db(),
           "INSERT INTO CadXML (Chave, ArqXML, NumNota, EmitCNPJ, EmitNome, DestDoc, DestNome) "
           "SELECT CONCAT('M', seq), 'xml', 1000 + seq % 9000, CONCAT('9', seq % 7), "
           "IF(seq % 997 = 0, 'RARA DISTRIBUIDORA', CONCAT('EMPRESA COMUM ', seq % 7)), '1', 'X' "
           "FROM seq_1_to_24000");
  ASSERT_TRUE(NomesProntos(Db()));
  const std::pair<const char*, qlonglong> casos[] = {{"comum", 24000 - 24000 / 997}, {"rara", 24000 / 997}};
  for (const auto& [texto, linhas] : casos) {
    SCOPED_TRACE(texto);
    SelecaoNotas selecao;
    selecao.emitente = QString::fromUtf8(texto);
    // The grid's order, as the plain criterion gives it.
    QSqlQuery esperado(Db());
    ASSERT_TRUE(esperado.prepare("SELECT Chave FROM CadXML WHERE EmitNome LIKE ? ORDER BY NumNota, CodXML"));
    esperado.addBindValue(QStringLiteral("%") + QString::fromUtf8(texto) + QStringLiteral("%"));
    ASSERT_TRUE(esperado.exec());
    std::vector<std::string> ordem;
    while (esperado.next()) ordem.push_back(esperado.value(0).toString().toStdString());
    ASSERT_EQ(static_cast<qlonglong>(ordem.size()), linhas);
    for (const int tamanho : {256, 5000}) {
      SCOPED_TRACE(tamanho);
      EXPECT_EQ(Todas(selecao, tamanho), ordem);
    }
  }
  Executar(Db(), "DELETE FROM CadXML WHERE Chave LIKE 'M%'");
}

}  // namespace
}  // namespace archive
