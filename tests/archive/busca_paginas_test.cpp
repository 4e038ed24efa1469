// Searches that every row matches, read to their end a page at a time as the grid
// reads them (and buscar, danfe --busca and verificar --busca, by the same queries):
// each page after the last row shown reads about its own rows at the server, never
// the table, so the last page costs what the first does. Rows sharing one number
// (numbers repeat across issuers) and rows without one (written by other programs)
// are where a page most easily starts over. The work is counted by the session's
// Handler_read_* counters, not by a clock.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "banco_teste.h"

namespace archive {
namespace {

using teste::Executar;

constexpr int kPorGrupo = 10000;
constexpr int kLinhas = 3 * kPorGrupo;
constexpr int kTamanho = 100;
// Far above a page's own reads (its rows and their lookups), far below the table's.
constexpr qlonglong kLeiturasPorPagina = kLinhas / 10;

class BuscaPaginasTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("busca_paginas");
    QSqlDatabase db = AbrirConexao(banco_->Configuracao(), kNome);
    PrepararTabela(db);
    // Three groups, stored interleaved: distinct numbers, one number for all, none.
    // Every row is of state 35, of one issuer's root, named COMERCIO, issued in 2024,
    // to one of 6 000 recipients named CLIENTE: too many names to look up by name.
    Executar(db, QStringLiteral(
                     "INSERT INTO CadXML (Chave, UF, AnoMes, CNPJ, NumNota, ArqXML, EmitCNPJ, EmitNome, "
                     "DestDoc, DestNome, DhEmi, VNF) "
                     "SELECT CONCAT('35', LPAD(seq, 42, '0')), 35, 2401, '34128745000152', "
                     "CASE seq % 3 WHEN 0 THEN seq WHEN 1 THEN 777 ELSE NULL END, 'x', "
                     "CONCAT('34128745', LPAD(seq % 500, 6, '0')), CONCAT('EMPRESA ', seq % 500, ' COMERCIO'), "
                     "'12345678901', CONCAT('CLIENTE ', seq % 6000), '2024-03-01 10:00:00', seq % 1000 "
                     "FROM seq_1_to_%1")
                     .arg(kLinhas));
    Executar(db, QStringLiteral("ANALYZE TABLE CadXML"));
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
  }
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }

  // Rows read by the storage engine in this session so far.
  static qlonglong Leituras() {
    QSqlQuery consulta = Executar(Db(), QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read%'"));
    qlonglong total = 0;
    while (consulta.next()) total += consulta.value(1).toLongLong();
    return total;
  }

  static constexpr const char* kNome = "busca_paginas_test";
  static teste::BancoTeste* banco_;
};

teste::BancoTeste* BuscaPaginasTest::banco_ = nullptr;

TEST_F(BuscaPaginasTest, EveryPageOfASearchAllRowsMatchReadsAboutItsOwnRows) {
  SelecaoNotas data, documento, nome, nomes, valor;
  data.de = QDate(2020, 1, 1);
  documento.emitente = QStringLiteral("34128745");
  nome.emitente = QStringLiteral("comercio");
  nomes.destinatario = QStringLiteral("cliente");
  valor.valorMin = QStringLiteral("0");
  const struct {
    const char* nome;
    Filtro texto;
    SelecaoNotas criterios;
    // A search by part of a name reads the names that hold it and counts up to 20 000
    // rows of theirs on every page to choose its road: a cost of its own, the same on
    // each page, which only a table of millions would dwarf.
    bool custoFixo;
  } casos[] = {
      {"the grid, no text", std::nullopt, {}, false},
      {"a text every key holds", QStringLiteral("35"), {}, false},
      {"text and date", QStringLiteral("35"), data, false},
      {"issuer by the start of its document", std::nullopt, documento, false},
      {"issuer by a name every row holds", std::nullopt, nome, true},
      {"recipient by a name of too many names for a list", std::nullopt, nomes, true},
      {"total from zero", std::nullopt, valor, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::optional<PosicaoGrade> apos;
    std::set<std::int64_t> vistas;
    qlonglong primeira = -1, maisLida = 0, penultima = 0, ultima = 0;
    int paginaMaisLida = 0;
    for (int pagina = 0; pagina <= kLinhas / kTamanho; ++pagina) {
      const qlonglong antes = Leituras();
      const PaginaGrade lida = LerPaginaGrade(Db(), caso.texto, caso.criterios, apos, kTamanho);
      const qlonglong leituras = Leituras() - antes;
      if (primeira < 0) primeira = leituras;
      penultima = ultima;
      ultima = leituras;
      if (leituras > maisLida) {
        maisLida = leituras;
        paginaMaisLida = pagina;
      }
      for (const LinhaGrade& linha : lida.linhas) vistas.insert(linha.codXML);
      if (lida.fim || lida.linhas.empty()) break;
      apos = PosicaoGrade{lida.linhas.back().numNota, lida.linhas.back().codXML};
    }
    EXPECT_EQ(vistas.size(), static_cast<std::size_t>(kLinhas));
    // No page reads much more than the first, and none reads the table; nor does the
    // last, short one, where a search may take another road, read more than the one
    // before it, whose fixed costs it shares.
    EXPECT_LE(maisLida, primeira + kLeiturasPorPagina) << "page " << paginaMaisLida;
    EXPECT_LE(ultima, penultima + kLeiturasPorPagina);
    if (!caso.custoFixo) {
      EXPECT_LE(maisLida, kLeiturasPorPagina) << "page " << paginaMaisLida;
    }
  }
}

}  // namespace
}  // namespace archive
