// Searches over enough rows that the page must be chosen by the server, not by a walk
// that stops early: a page is exactly the first matches in grid order, as a plain full
// scan finds them.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <vector>

#include "archive/busca.h"
#include "archive/modelo_grade.h"
#include "banco_teste.h"

namespace archive {
namespace {

class BuscaGrandeTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("busca_grande");
    QSqlDatabase db = AbrirConexao(banco_->Configuracao(), kNome);
    PrepararTabela(db);
    // 30 000 rows; numbers repeat (as across issuers) so ties are broken by CodXML.
    QSqlQuery carga(db);
    ASSERT_TRUE(
        carga.exec("INSERT INTO CadXML (Chave, UF, AnoMes, CNPJ, NumNota, ArqXML) "
                   "SELECT CONCAT('35', LPAD(seq * 7919 % 1000003, 42, '0')), 35, 1801, '1', "
                   "seq % 9973, 'x' FROM seq_1_to_30000"))
        << carga.lastError().text().toStdString();
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
  }
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }

  // The page a plain scan gives, with no index in play.
  static std::vector<qlonglong> Referencia(const QString& texto,
                                           const std::optional<PosicaoGrade>& apos, int n) {
    QString sql = QStringLiteral(
        "SELECT CodXML FROM CadXML IGNORE INDEX (NumNota, Busca) "
        "WHERE (Chave LIKE ? OR NumNota LIKE ?)");
    if (apos) sql += QStringLiteral(" AND (NumNota > ? OR (NumNota = ? AND CodXML > ?))");
    sql += QStringLiteral(" ORDER BY NumNota, CodXML LIMIT %1").arg(n);
    QSqlQuery consulta(Db());
    consulta.prepare(sql);
    const QString padrao = QLatin1Char('%') + texto + QLatin1Char('%');
    consulta.addBindValue(padrao);
    consulta.addBindValue(padrao);
    if (apos) {
      consulta.addBindValue(apos->numNota);
      consulta.addBindValue(apos->numNota);
      consulta.addBindValue(static_cast<qlonglong>(apos->codXML));
    }
    EXPECT_TRUE(consulta.exec()) << consulta.lastError().text().toStdString();
    std::vector<qlonglong> codigos;
    while (consulta.next()) codigos.push_back(consulta.value(0).toLongLong());
    return codigos;
  }

  static std::vector<qlonglong> Codigos(const PaginaGrade& pagina) {
    std::vector<qlonglong> codigos;
    for (const LinhaGrade& linha : pagina.linhas) codigos.push_back(linha.codXML);
    return codigos;
  }

  static constexpr const char* kNome = "busca_grande_test";
  static teste::BancoTeste* banco_;
};

teste::BancoTeste* BuscaGrandeTest::banco_ = nullptr;

TEST_F(BuscaGrandeTest, EveryPageIsTheFirstMatchesInGridOrderWhateverTheirFrequency) {
  // Texts that match most rows, a handful of rows (spread over the whole table) or
  // none; "99_" mixes a wildcard in.
  const char* textos[] = {"3", "00", "9971", "123456", "99_", "0000000000000000000000000"};
  constexpr int kTamanho = 50;
  for (const char* t : textos) {
    const QString texto = QString::fromLatin1(t);
    std::optional<PosicaoGrade> apos;
    // Up to four pages, each checked against the plain scan from the same point.
    for (int pagina = 0; pagina < 4; ++pagina) {
      const PaginaGrade lida = LerPagina(Db(), texto, apos, kTamanho);
      const std::vector<qlonglong> esperada = Referencia(texto, apos, kTamanho + 1);
      const bool haMais = static_cast<int>(esperada.size()) > kTamanho;
      EXPECT_EQ(Codigos(lida),
                std::vector<qlonglong>(esperada.begin(),
                                       esperada.begin() + (haMais ? kTamanho : esperada.size())))
          << t << " page " << pagina;
      EXPECT_EQ(lida.fim, !haMais) << t << " page " << pagina;
      if (lida.fim || lida.linhas.empty()) break;
      apos = PosicaoGrade{lida.linhas.back().numNota, lida.linhas.back().codXML};
    }
  }
}

TEST_F(BuscaGrandeTest, ScrollingWhileASearchRunsPagesTheRowsShown) {
  std::vector<PedidoPagina> pedidos;
  ModeloGrade modelo([&pedidos](const PedidoPagina& pedido) { pedidos.push_back(pedido); });
  auto responder = [&](const PedidoPagina& pedido) {
    return modelo.AplicarPagina(pedido,
                                LerPagina(Db(), pedido.filtro, pedido.apos, pedido.tamanho));
  };
  modelo.Buscar(std::nullopt);
  ASSERT_TRUE(responder(pedidos.at(0)));
  ASSERT_TRUE(modelo.canFetchMore({}));
  const int shown = modelo.rowCount();
  const PosicaoGrade ultima{modelo.data(modelo.index(shown - 1, ModeloGrade::colNumNota)),
                            modelo.CodXML(shown - 1)};

  modelo.Buscar(QStringLiteral("9971"));
  modelo.fetchMore({});  // the user scrolls before the search answers
  ASSERT_EQ(pedidos.size(), 3u);
  const PedidoPagina busca = pedidos[1];
  const PedidoPagina proxima = pedidos[2];
  EXPECT_FALSE(proxima.filtro.has_value());  // pages the rows shown, not the search
  ASSERT_TRUE(responder(proxima));
  const PaginaGrade seguinte = LerPagina(Db(), std::nullopt, ultima, ModeloGrade::kTamanhoPagina);
  ASSERT_EQ(modelo.rowCount(), shown + static_cast<int>(seguinte.linhas.size()));
  for (std::size_t i = 0; i < seguinte.linhas.size(); ++i) {
    EXPECT_EQ(modelo.CodXML(shown + static_cast<int>(i)), seguinte.linhas[i].codXML) << i;
  }

  EXPECT_TRUE(modelo.AplicarPagina(busca, BuscarPrimeiraPagina(kNome, QStringLiteral("9971"), 50)));
  EXPECT_EQ(Codigos(LerPagina(Db(), QStringLiteral("9971"), std::nullopt, 50)).front(),
            modelo.CodXML(0));
  EXPECT_EQ(modelo.FiltroAtual(), Filtro(QStringLiteral("9971")));
}

}  // namespace
}  // namespace archive
