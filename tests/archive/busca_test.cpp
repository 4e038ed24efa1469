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
  static void SetUpTestSuite() {
    banco_ = new teste::BancoTeste("busca");
    QSqlDatabase db = AbrirConexao(banco_->Configuracao(), kNome);
    PrepararTabela(db);
    // Keys no import would write, to see which characters are plain data.
    QSqlQuery inserir(db);
    inserir.prepare("INSERT INTO CadXML (Chave, NumNota, ArqXML) VALUES (?, ?, 'xml')");
    const std::pair<const char*, QVariant> linhas[] = {
        {"351603a'b", 1234}, {"35x\\y", 77}, {"1_2", 5},  {"1%2", 6},
        {"132", 35},         {"99", 12345},  {"88", 900}, {"no-number", QVariant()},
    };
    for (const auto& [chave, numero] : linhas) {
      inserir.addBindValue(QString::fromUtf8(chave));
      inserir.addBindValue(numero);
      if (!inserir.exec()) throw std::runtime_error("insert failed");
    }
  }
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }
  static std::vector<std::string> Chaves(const PaginaGrade& pagina) {
    std::vector<std::string> chaves;
    for (const LinhaGrade& linha : pagina.linhas) {
      chaves.push_back(linha.chave.toString().toStdString());
    }
    return chaves;
  }

  static constexpr const char* kNome = "busca_test";
  static teste::BancoTeste* banco_;
};

teste::BancoTeste* BuscaTest::banco_ = nullptr;

TEST_F(BuscaTest, MatchesKeyOrNumberTextWithWildcardsOrderedByNumber) {
  struct Caso {
    const char* texto;
    std::vector<std::string> chaves;  // in NumNota order
  };
  const std::vector<Caso> casos = {
      {"35", {"132", "35x\\y", "351603a'b"}},  // key prefix, number 35
      {"1234", {"351603a'b", "99"}},           // number 1234 and inside 12345
      {"'", {"351603a'b"}},                    // a quote is a character
      {"a'b", {"351603a'b"}},
      {"x\\y", {"35x\\y"}},  // a backslash is a character
      {"\\", {"35x\\y"}},
      {"1_2", {"1_2", "1%2", "132"}},  // '_' is any one character
      {"1%2", {"1_2", "1%2", "132", "351603a'b", "99"}},
      {"zz", {}},
      {"", {"no-number", "1_2", "1%2", "132", "35x\\y", "88", "351603a'b", "99"}},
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
    EXPECT_EQ(todas, (std::vector<std::string>{"no-number", "1_2", "1%2", "132", "35x\\y", "88",
                                               "351603a'b", "99"}));
  }
}

TEST_F(BuscaTest, TheModelShowsTitlesBlobPlaceholderAndFetchesLazily) {
  ModeloGrade modelo(kNome);
  const char* titulos[] = {"CONTROLE", "ARQUIVO XML", "CHAVE", "UF", "ANO/MÊS", "CNPJ", "Nº NOTA"};
  ASSERT_EQ(modelo.columnCount(), 7);
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(modelo.headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titulos[c]));
  }
  modelo.DefinirFiltro(QStringLiteral("1"));
  EXPECT_EQ(modelo.rowCount(), 5);
  EXPECT_FALSE(modelo.canFetchMore({}));
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloGrade::colArqXML)).toString(), "(BLOB)");
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloGrade::colChave)).toString(), "1_2");
  EXPECT_EQ(modelo.data(modelo.index(4, ModeloGrade::colNumNota)).toInt(), 12345);

  // A stale answer from an earlier search is dropped; the latest one is shown.
  const auto velho = modelo.PrepararFiltro(QStringLiteral("8"));
  const auto novo = modelo.PrepararFiltro(QStringLiteral("9"));
  EXPECT_FALSE(modelo.AplicarPagina(velho, BuscarPrimeiraPagina(kNome, QStringLiteral("8"), 10)));
  EXPECT_TRUE(modelo.AplicarPagina(novo, BuscarPrimeiraPagina(kNome, QStringLiteral("9"), 10)));
  ASSERT_EQ(modelo.rowCount(), 2);
  EXPECT_EQ(modelo.data(modelo.index(0, ModeloGrade::colChave)).toString(), "88");

  const auto xml = LerXML(Db(), modelo.CodXML(0));
  ASSERT_TRUE(xml.has_value());
  EXPECT_EQ(*xml, "xml");
  EXPECT_FALSE(LerXML(Db(), -1).has_value());
}

TEST_F(BuscaTest, ModelPagesInOnFetchMoreAndRefreshRereads) {
  ModeloGrade modelo(kNome);
  modelo.DefinirFiltro(std::nullopt);
  // Add enough rows to need a second page (seq_1_to_N is the server's sequence table).
  Executar(Db(),
           "INSERT INTO CadXML (Chave, NumNota) SELECT CONCAT('lote', seq), 100000 + seq "
           "FROM seq_1_to_300");
  modelo.Atualizar();
  EXPECT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoPagina);
  ASSERT_TRUE(modelo.canFetchMore({}));
  modelo.fetchMore({});
  EXPECT_EQ(modelo.rowCount(), 308);
  EXPECT_FALSE(modelo.canFetchMore({}));
  std::set<qlonglong> codigos;
  for (int i = 0; i < modelo.rowCount(); ++i) codigos.insert(modelo.CodXML(i));
  EXPECT_EQ(codigos.size(), 308u);
  Executar(Db(), "DELETE FROM CadXML WHERE Chave LIKE 'lote%'");
}

}  // namespace
}  // namespace archive
