#include "archive/busca.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <set>

#include "archive/modelo_grade.h"
#include "banco_teste.h"

namespace archive {
namespace {

using teste::Executar;

class BuscaTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("busca");
    QSqlDatabase db = AbrirConexao(banco_->Configuracao(), kNome);
    PrepararTabela(db);
    // Keys no import would write, to see which characters are plain data. Their
    // letters are upper case, as a key's are.
    QSqlQuery inserir(db);
    inserir.prepare("INSERT INTO CadXML (Chave, NumNota, ArqXML) VALUES (?, ?, 'xml')");
    const std::pair<const char*, QVariant> linhas[] = {
        {"351603A'B", 1234}, {"35X\\Y", 77}, {"1_2", 5},  {"1%2", 6},
        {"132", 35},         {"99", 12345},  {"88", 900}, {"no-number", QVariant()},
    };
    for (const auto& [chave, numero] : linhas) {
      inserir.addBindValue(QString::fromUtf8(chave));
      inserir.addBindValue(numero);
      if (!inserir.exec()) throw std::runtime_error("insert failed");
    }
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
  }
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }
  // Answers the model's requests, those made while answering included, in order.
  void Responder(ModeloGrade& modelo) {
    while (!pedidos_.empty()) {
      const PedidoPagina pedido = pedidos_.front();
      pedidos_.erase(pedidos_.begin());
      modelo.AplicarPagina(pedido, LerPagina(Db(), pedido.filtro, pedido.apos, pedido.tamanho));
    }
  }
  ModeloGrade::Pedir Anotar() {
    return [this](const PedidoPagina& pedido) { pedidos_.push_back(pedido); };
  }
  static std::vector<std::string> Chaves(const PaginaGrade& pagina) {
    std::vector<std::string> chaves;
    for (const LinhaGrade& linha : pagina.linhas) {
      chaves.push_back(linha.chave.toString().toStdString());
    }
    return chaves;
  }

  static constexpr const char* kNome = "busca_test";
  static teste::BancoTeste* banco_;
  std::vector<PedidoPagina> pedidos_;  // sent by the model, not yet answered
};

teste::BancoTeste* BuscaTest::banco_ = nullptr;

TEST_F(BuscaTest, MatchesKeyOrNumberTextWithWildcardsOrderedByNumber) {
  struct Caso {
    const char* texto;
    std::vector<std::string> chaves;  // in NumNota order
  };
  const std::vector<Caso> casos = {
      {"35", {"132", "35X\\Y", "351603A'B"}},  // key prefix, number 35
      {"1234", {"351603A'B", "99"}},           // number 1234 and inside 12345
      {"'", {"351603A'B"}},                    // a quote is a character
      {"A'B", {"351603A'B"}},
      {"a'b", {"351603A'B"}},  // typed in lower case, as on the command line
      {"x\\y", {"35X\\Y"}},  // a backslash is a character
      {"\\", {"35X\\Y"}},
      {"1_2", {"1_2", "1%2", "132"}},  // '_' is any one character
      {"1%2", {"1_2", "1%2", "132", "351603A'B", "99"}},
      {"zz", {}},
      // Characters no key or number holds find nothing, without an error from the
      // ASCII key column.
      {"é", {}},
      {"35é", {}},
      {"€%", {}},
      {"", {"no-number", "1_2", "1%2", "132", "35X\\Y", "88", "351603A'B", "99"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    const PaginaGrade pagina = LerPagina(Db(), QString::fromUtf8(caso.texto), std::nullopt, 50);
    EXPECT_TRUE(pagina.fim);
    EXPECT_EQ(Chaves(pagina), caso.chaves);
  }
}

TEST_F(BuscaTest, PagesWalkEveryRowOnceInOrderIncludingNullNumbers) {
  for (int tamanho : {1, 2, 3, 100}) {
    SCOPED_TRACE(tamanho);
    std::vector<std::string> todas;
    std::optional<PosicaoGrade> apos;
    for (int voltas = 0; voltas < 20; ++voltas) {
      const PaginaGrade pagina = LerPagina(Db(), std::nullopt, apos, tamanho);
      EXPECT_LE(static_cast<int>(pagina.linhas.size()), tamanho);
      for (const std::string& c : Chaves(pagina)) todas.push_back(c);
      if (pagina.fim) break;
      apos = PosicaoGrade{pagina.linhas.back().numNota, pagina.linhas.back().codXML};
    }
    EXPECT_EQ(todas, (std::vector<std::string>{"no-number", "1_2", "1%2", "132", "35X\\Y", "88",
                                               "351603A'B", "99"}));
  }
}

TEST_F(BuscaTest, TheModelShowsTitlesBlobPlaceholderAndFetchesLazily) {
  ModeloGrade modelo(Anotar());
  const char* titulos[] = {"CONTROLE", "ARQUIVO XML", "CHAVE", "UF", "ANO/MÊS", "CNPJ", "Nº NOTA"};
  ASSERT_EQ(modelo.columnCount(), 7);
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(modelo.headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titulos[c]));
  }
  modelo.Buscar(QStringLiteral("1"));
  EXPECT_TRUE(modelo.Pendente());
  EXPECT_EQ(modelo.rowCount(), 0);  // nothing is read until the answer comes
  Responder(modelo);
  EXPECT_FALSE(modelo.Pendente());
  EXPECT_EQ(modelo.rowCount(), 5);
  EXPECT_FALSE(modelo.canFetchMore({}));
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloGrade::colArqXML)).toString(), "(BLOB)");
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloGrade::colChave)).toString(), "1_2");
  EXPECT_EQ(modelo.data(modelo.index(4, ModeloGrade::colNumNota)).toInt(), 12345);

  // A stale answer from an earlier search is dropped; the latest one is shown.
  modelo.Buscar(QStringLiteral("8"));
  modelo.Buscar(QStringLiteral("9"));
  ASSERT_EQ(pedidos_.size(), 2u);
  const PedidoPagina velho = pedidos_[0];
  const PedidoPagina novo = pedidos_[1];
  pedidos_.clear();
  EXPECT_FALSE(modelo.AplicarPagina(velho, BuscarPrimeiraPagina(kNome, QStringLiteral("8"), 10)));
  EXPECT_TRUE(modelo.Pendente());
  EXPECT_TRUE(modelo.AplicarPagina(novo, BuscarPrimeiraPagina(kNome, QStringLiteral("9"), 10)));
  EXPECT_FALSE(modelo.Pendente());
  ASSERT_EQ(modelo.rowCount(), 2);
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloGrade::colChave)).toString(), "88");

  const auto xml = LerXML(Db(), modelo.CodXML(0));
  ASSERT_TRUE(xml.has_value());
  EXPECT_EQ(*xml, "xml");
  EXPECT_FALSE(LerXML(Db(), -1).has_value());
}

TEST_F(BuscaTest, ModelPagesInOnFetchMoreAndRefreshRereads) {
  ModeloGrade modelo(Anotar());
  modelo.Buscar(std::nullopt);
  Responder(modelo);
  // Add enough rows to need a second page (seq_1_to_N is the server's sequence table).
  Executar(Db(),
           "INSERT INTO CadXML (Chave, NumNota) SELECT CONCAT('lote', seq), 100000 + seq "
           "FROM seq_1_to_300");
  modelo.Atualizar();
  Responder(modelo);
  EXPECT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoPagina);
  ASSERT_TRUE(modelo.canFetchMore({}));
  modelo.fetchMore({});
  // One next page at a time: the view asking again meanwhile sends nothing more.
  EXPECT_FALSE(modelo.canFetchMore({}));
  modelo.fetchMore({});
  EXPECT_EQ(pedidos_.size(), 1u);
  Responder(modelo);
  EXPECT_EQ(modelo.rowCount(), 308);
  EXPECT_FALSE(modelo.canFetchMore({}));
  std::set<qlonglong> codigos;
  for (int i = 0; i < modelo.rowCount(); ++i) codigos.insert(modelo.CodXML(i));
  EXPECT_EQ(codigos.size(), 308u);
  Executar(Db(), "DELETE FROM CadXML WHERE Chave LIKE 'lote%'");
}

// The server was away: the rows shown stay, and the next scroll asks again. A failed
// search empties the grid instead, since its rows belong to another text.
TEST_F(BuscaTest, AFailedNextPageKeepsTheRowsShownAndIsAskedForAgain) {
  Executar(Db(),
           "INSERT INTO CadXML (Chave, NumNota) SELECT CONCAT('lote', seq), 100000 + seq "
           "FROM seq_1_to_300");
  ModeloGrade modelo(Anotar());
  modelo.Buscar(std::nullopt);
  Responder(modelo);
  ASSERT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoPagina);

  modelo.fetchMore({});
  ASSERT_EQ(pedidos_.size(), 1u);
  const PedidoPagina falhou = pedidos_.front();
  pedidos_.clear();
  EXPECT_TRUE(modelo.FalharPagina(falhou));
  EXPECT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoPagina);
  EXPECT_FALSE(modelo.Pendente());
  ASSERT_TRUE(modelo.canFetchMore({}));
  modelo.fetchMore({});
  ASSERT_EQ(pedidos_.size(), 1u);
  EXPECT_EQ(pedidos_.front().apos->codXML, falhou.apos->codXML);
  Responder(modelo);
  EXPECT_EQ(modelo.rowCount(), 308);

  // A next page of rows that a new search replaced is dropped, and so is its error.
  modelo.Atualizar();
  Responder(modelo);
  modelo.fetchMore({});
  const PedidoPagina antiga = pedidos_.front();
  pedidos_.clear();
  modelo.Buscar(QStringLiteral("lote1"));
  const PedidoPagina busca = pedidos_.front();
  pedidos_.clear();
  EXPECT_TRUE(modelo.Vigente(antiga));  // its rows are still shown
  EXPECT_TRUE(modelo.FalharPagina(busca));
  EXPECT_EQ(modelo.rowCount(), 0);
  EXPECT_FALSE(modelo.Vigente(antiga));
  EXPECT_FALSE(modelo.FalharPagina(antiga));
  EXPECT_FALSE(modelo.AplicarPagina(antiga, LerPagina(Db(), antiga.filtro, antiga.apos, 10)));
  EXPECT_EQ(modelo.rowCount(), 0);
  Executar(Db(), "DELETE FROM CadXML WHERE Chave LIKE 'lote%'");
}

}  // namespace
}  // namespace archive
