// The import of a folder where invoices lie beside their events (cancellations,
// correction letters, the recipient's acknowledgements), under the names issuers and
// portals give them, in one import or in several.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/importador.h"
#include "archive/listagem.h"
#include "banco_teste.h"

namespace archive {
namespace {

namespace fs = std::filesystem;
using teste::Escalar;
using teste::Executar;

const fs::path kDados = fs::path(QUELTRA_FIXTURES_DIR);
// The cancellation and the correction letter belong to K, the two events of the batches to O. Both
// the file names and the expected rows are built from these keys.
const std::string K = "35180834128745000152550010000476781421693968";
const std::string O = "35180834128745000152550010000476121675985748";
// An nfeProc of another key, which the tests give its own cancellation.
const std::string P = "41170706117473000150550010000463202612756525";

// Reads the bytes untranslated, since a test compares them with what the table stores. A file that
// cannot be opened gives an empty string, not an error.
std::string Ler(const fs::path& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

// What a test folder's file holds.
enum class Conteudo {
  Nota,
  Cancelamento,
  CartaCorrecao,
  LotePedidos,
  LoteRespostas,
  NotaCancelada,
  // Well-formed XML that carries a key but is neither an invoice nor an event.
  Nenhum
};

std::string Texto(Conteudo conteudo) {
  switch (conteudo) {
    case Conteudo::Nota:
      return Ler(kDados / "nfe" / (K + "-nfe.xml"));
    case Conteudo::Cancelamento:
      return Ler(kDados / "eventos" / (K + "-procEventoNFe.xml"));
    case Conteudo::CartaCorrecao:
      return Ler(kDados / "eventos" / "carta-correcao-procEventoNFe.xml");
    case Conteudo::LotePedidos:
      return Ler(kDados / "eventos" / "lote-envEvento.xml");
    case Conteudo::LoteRespostas:
      return Ler(kDados / "eventos" / "lote-retEnvEvento.xml");
    case Conteudo::NotaCancelada: {
      // The authority's answer kept after the protocol, as some issuers' programs do.
      std::string nota = Ler(kDados / "nfe" / (P + "-procNFe.xml"));
      // Inserted before the last closing tag, so the answer becomes the last child of nfeProc.
      // Were the tag missing from the fixture, rfind would give npos and insert would throw
      // instead of building a wrong file.
      nota.insert(
          nota.rfind("</nfeProc>"),
          "<retEvento versao=\"1.00\"><infEvento Id=\"ID141170000999999\"><tpAmb>1</tpAmb>"
          "<verAplic>PR-v4_0_1</verAplic><cOrgao>41</cOrgao><cStat>135</cStat><xMotivo>Evento "
          "registrado e vinculado a NF-e</xMotivo><chNFe>" +
              P +
              "</chNFe><tpEvento>110111</tpEvento>"
              "<xEvento>Cancelamento</xEvento><nSeqEvento>1</"
              "nSeqEvento><dhRegEvento>2017-07-20T11:00:00-03:00"
              "</dhRegEvento><nProt>141170000999999</nProt></infEvento></retEvento>");
      return nota;
    }
    case Conteudo::Nenhum:
      return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><consSitNFe versao=\"4.00\"><chNFe>" + K +
             "</chNFe></consSitNFe>";
  }
  return {};
}

// Name and content are chosen apart, so a case can put an event under an invoice's name.
struct Arquivo {
  std::string nome;
  Conteudo conteudo;
};

// Compared as a whole, so one EXPECT_EQ checks all four numbers and a mismatch prints both sides
// through PrintTo.
struct Contagem {
  int notas, eventos, jaExistentes, falhas;
  friend bool operator==(const Contagem&, const Contagem&) = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Contagem;
// without it a failure would show raw bytes.
void PrintTo(const Contagem& c, std::ostream* os) {
  *os << c.notas << " notas, " << c.eventos << " eventos, " << c.jaExistentes << " já existentes, "
      << c.falhas << " com erro";
}

struct Caso {
  const char* nome;
  std::vector<std::vector<Arquivo>> importacoes;  // in order, each its files in order
  std::vector<Contagem> contagens;                // one per import
  qlonglong notas;                                // CadXML rows at the end
  std::vector<std::string> eventos;               // CadEvento rows: "key type sequence status"
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

// These are built from K when the program starts, so they must stay below it: objects of one
// source file are initialised in the order they are defined.
const Arquivo kNota{K + "-nfe.xml", Conteudo::Nota};
const Arquivo kCancelamento{K + "-procEventoNFe.xml", Conteudo::Cancelamento};
// Same layout as a line of Eventos(): key, type, sequence, status.
const std::string kCanceladaRegistrada = K + " 110111 1 135";

class ImportadorEventosTest : public ::testing::Test {
 protected:
  // Runs once for this suite and once for the parameterised one derived from it, and both share
  // banco_. Setting it back to null makes the next suite prepare its own database instead of using
  // the deleted one. The connection is closed before its database object goes.
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
    banco_ = nullptr;
  }
  void SetUp() override {
    if (banco_ == nullptr) {
      banco_ = new teste::BancoTeste("importador_eventos");
      PrepararTabela(AbrirConexao(banco_->Configuracao(), kNome));
    }
    // The tables are prepared once per suite and emptied before each test, so the expected counts
    // start from zero. Both must exist by now: a test that drops one has to bring it back before
    // it ends.
    Executar(Db(), "DELETE FROM CadXML");
    Executar(Db(), "DELETE FROM CadEvento");
    // In a parameterised test the name has the form "Test/Case", and the slash makes the folder
    // one level deeper; create_directories makes both levels.
    pasta_ = fs::temp_directory_path() /
             ("queltra-eventos-" + std::to_string(::getpid()) + "-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }

  // Returns the paths in the order given, which is the order of the import. Each file gets its own
  // numbered folder, 0/, 1/ and so on, so files of one import may share a name. A later import
  // writes into the same folders, but only the paths returned here are imported.
  std::vector<std::string> Escrever(const std::vector<Arquivo>& arquivos) {
    std::vector<std::string> caminhos;
    for (const Arquivo& arquivo : arquivos) {
      const fs::path caminho = pasta_ / std::to_string(caminhos.size()) / arquivo.nome;
      fs::create_directories(caminho.parent_path());
      std::ofstream(caminho, std::ios::binary) << Texto(arquivo.conteudo);
      caminhos.push_back(caminho.string());
    }
    return caminhos;
  }

  // Hides archive::Importar inside the fixture, hence the qualified call below. Failures do not
  // stop the import, but each is recorded as a failure of the test, so a test that expects one
  // must call archive::Importar itself.
  static Contagem Importar(const std::vector<std::string>& caminhos) {
    OpcoesImportacao continuar;
    continuar.modo = ModoFalha::Continuar;
    const ResultadoImportacao r = archive::Importar(kNome, caminhos, continuar);
    for (const FalhaImportacao& falha : r.falhas)
      ADD_FAILURE() << falha.arquivo << ": " << falha.motivo;
    EXPECT_TRUE(r.conexaoPerdida.empty()) << r.conexaoPerdida;
    return {r.importadas, r.eventos, r.jaExistentes, static_cast<int>(r.falhas.size())};
  }

  // One line per row, sorted by the query because the tests compare the whole list in order: for
  // the same key 110110 comes before 110111.
  static std::vector<std::string> Eventos() {
    QSqlQuery consulta = Executar(Db(),
                                  "SELECT Chave, TpEvento, NSeqEvento, CStat FROM CadEvento ORDER "
                                  "BY Chave, TpEvento, NSeqEvento");
    std::vector<std::string> linhas;
    while (consulta.next()) {
      linhas.push_back(
          consulta.value(0).toString().toStdString() + " " +
          consulta.value(1).toString().toStdString() + " " +
          consulta.value(2).toString().toStdString() + " " +
          (consulta.value(3).isNull() ? "NULL" : consulta.value(3).toString().toStdString()));
    }
    return linhas;
  }

  // The sequence is not asked for, so this suits a test with a single event of that type for the
  // key. Gives an empty array when there is no such row.
  static QByteArray XmlDoEvento(const std::string& chave, int tipo) {
    QSqlQuery consulta(Db());
    consulta.prepare("SELECT ArqXML FROM CadEvento WHERE Chave = ? AND TpEvento = ?");
    consulta.addBindValue(QString::fromStdString(chave));
    consulta.addBindValue(tipo);
    consulta.exec();
    return consulta.next() ? consulta.value(0).toByteArray() : QByteArray();
  }

  static constexpr const char* kNome = "importador_eventos_test";
  static teste::BancoTeste* banco_;
  fs::path pasta_;
};

teste::BancoTeste* ImportadorEventosTest::banco_ = nullptr;

// Kept apart from the base fixture so that the TEST_F tests, which have no parameter, can use the
// same set-up and helpers.
class ImportadorEventos : public ImportadorEventosTest,
                          public ::testing::WithParamInterface<Caso> {};

TEST_P(ImportadorEventos, EveryEventIsStoredOnceBesideOrWithoutItsInvoice) {
  const Caso& caso = GetParam();
  // Stops here when a case is written with too few counts, as the loop indexes both lists with the
  // same i.
  ASSERT_EQ(caso.importacoes.size(), caso.contagens.size());
  for (std::size_t i = 0; i < caso.importacoes.size(); ++i) {
    SCOPED_TRACE("importação " + std::to_string(i + 1));
    const std::vector<std::string> caminhos = Escrever(caso.importacoes[i]);
    EXPECT_EQ(Importar(caminhos), caso.contagens[i]);
  }
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), caso.notas);
  EXPECT_EQ(Eventos(), caso.eventos);
}

// Each count reads invoices, events, already present, failures. Events are counted as they are
// taken, not as rows: the two requests and then their two answers give 4, yet CadEvento ends with
// 2 rows, since an answer completes its request's row. In the opposite order the answers give 2,
// and the requests after them count as 2 already present and leave status 135 in place.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportadorEventos,
    ::testing::Values(
        Caso{"EventAfterItsInvoice",
             {{kNota, kCancelamento}},
             {{1, 1, 0, 0}},
             1,
             {kCanceladaRegistrada}},
        Caso{"EventBeforeItsInvoice",
             {{kCancelamento, kNota}},
             {{1, 1, 0, 0}},
             1,
             {kCanceladaRegistrada}},
        Caso{"EventAloneNamedByItsIdThenItsInvoice",
             {{{"ID110111" + K + "01-procEventoNFe.xml", Conteudo::Cancelamento}}, {kNota}},
             {{0, 1, 0, 0}, {1, 0, 0, 0}},
             1,
             {kCanceladaRegistrada}},
        Caso{"InvoiceThenItsEventNamedByTypeKeyAndSequence",
             {{kNota}, {{"110111-" + K + "-1-procEventoNfe.xml", Conteudo::Cancelamento}}},
             {{1, 0, 0, 0}, {0, 1, 0, 0}},
             1,
             {kCanceladaRegistrada}},
        Caso{"AnEventUnderAnInvoicesName",
             {{{K + "-nfe.xml", Conteudo::CartaCorrecao}}},
             {{0, 1, 0, 0}},
             0,
             {K + " 110110 1 135"}},
        Caso{"ARequestBatchThenItsAnswersWhichRegisterTheRows",
             {{{"201808150001-envEvento-nfe.xml", Conteudo::LotePedidos},
               {"201808150001-retEnvEvento-nfe.xml", Conteudo::LoteRespostas}}},
             {{0, 4, 0, 0}},
             0,
             {O + " 210200 1 135", O + " 210210 1 135"}},
        Caso{"AnswersFirstKeepTheirRowsFromTheRequestsAfter",
             {{{"resposta-nfe.xml", Conteudo::LoteRespostas}},
              {{"pedido-nfe.xml", Conteudo::LotePedidos}}},
             {{0, 2, 0, 0}, {0, 0, 2, 0}},
             0,
             {O + " 210200 1 135", O + " 210210 1 135"}},
        Caso{"AProcessedInvoiceCarryingItsCancellation",
             {{{P + "-procNFe.xml", Conteudo::NotaCancelada}}},
             {{1, 1, 0, 0}},
             1,
             {P + " 110111 1 135"}},
        Caso{"AReimportAddsNothing",
             {{kNota, kCancelamento, {"cce-nfe.xml", Conteudo::CartaCorrecao}},
              {kNota, kCancelamento, {"cce-nfe.xml", Conteudo::CartaCorrecao}}},
             {{1, 2, 0, 0}, {0, 0, 3, 0}},
             1,
             {K + " 110110 1 135", kCanceladaRegistrada}},
        Caso{"OneEventUnderTwoNamesInOneImport",
             {{kCancelamento, {"ID110111" + K + "01-procEventoNFe.xml", Conteudo::Cancelamento}}},
             {{0, 1, 1, 0}},
             0,
             {kCanceladaRegistrada}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// The test of the table records its failures as failures of the test; this one expects one.
TEST_F(ImportadorEventosTest, AFileThatIsNeitherInvoiceNorEventIsStillAnError) {
  // The file's name is an invoice's and its text holds a real key, so only the content can give it
  // away. The good file comes second to show that the import goes on after the failure.
  const std::vector<std::string> caminhos =
      Escrever({{K + "-nfe.xml", Conteudo::Nenhum}, kCancelamento});
  OpcoesImportacao continuar;
  continuar.modo = ModoFalha::Continuar;
  const ResultadoImportacao r = archive::Importar(kNome, caminhos, continuar);
  // Has to stop the test when the list is empty, since falhas[0] is read next.
  ASSERT_EQ(r.falhas.size(), 1u);
  EXPECT_EQ(r.falhas[0].arquivo, caminhos[0]);
  EXPECT_NE(r.falhas[0].motivo.find("Nenhuma NF-e encontrada"), std::string::npos)
      << r.falhas[0].motivo;
  EXPECT_EQ(r.eventos, 1);
}

TEST_F(ImportadorEventosTest, AnEventIsStoredByteForByteWithItsColumns) {
  // The counts are not looked at, but a file that fails still fails the test inside Importar.
  Importar(Escrever({kCancelamento, {"cce-nfe.xml", Conteudo::CartaCorrecao}}));
  const std::string arquivo = Texto(Conteudo::Cancelamento);
  // The expected text is cut just after the last '>', so a line break at the end of the file is
  // not part of what is stored.
  const QByteArray guardado = XmlDoEvento(K, 110111);
  // The file's bytes through its end tag, as an invoice's are stored.
  EXPECT_EQ(std::string(guardado.constData(), static_cast<std::size_t>(guardado.size())),
            arquivo.substr(0, arquivo.rfind('>') + 1));
  const std::string carta = Texto(Conteudo::CartaCorrecao);
  EXPECT_EQ(XmlDoEvento(K, 110110), QByteArray(carta.data(), static_cast<qsizetype>(carta.size())));

  // The server formats the dates, so the comparison is between plain texts and does not depend on
  // how Qt converts them. The type alone picks the row, as only one cancellation was imported.
  QSqlQuery consulta = Executar(Db(),
                                "SELECT DATE_FORMAT(DhEvento, '%Y-%m-%d %H:%i:%s'), NProt, "
                                "DATE_FORMAT(DhRegEvento, '%Y-%m-%d %H:%i:%s'), XMotivo "
                                "FROM CadEvento WHERE TpEvento = 110111");
  ASSERT_TRUE(consulta.next());
  EXPECT_EQ(consulta.value(0).toString(), "2018-08-10 09:15:00");
  EXPECT_EQ(consulta.value(1).toString(), "135180000111111");
  EXPECT_EQ(consulta.value(2).toString(), "2018-08-10 09:15:07");
  EXPECT_EQ(consulta.value(3).toString(), "Evento registrado e vinculado a NF-e");
}

// A request dated on a day the calendar lacks is still the event: the date is NULL.
TEST_F(ImportadorEventosTest, AnEventWhoseDateIsNoDateIsStoredWithoutIt) {
  std::string texto = Texto(Conteudo::Cancelamento);
  const std::string data = "2018-08-10T09:15:00";
  // Only the first occurrence changes, and the offset after the seconds stays. The time of
  // registration is another text, 09:15:07, so it is untouched.
  texto.replace(texto.find(data), data.size(), "2018-02-31T09:15:00");
  std::ofstream(pasta_ / kCancelamento.nome, std::ios::binary) << texto;
  EXPECT_EQ(Importar({(pasta_ / kCancelamento.nome).string()}), (Contagem{0, 1, 0, 0}));
  // The second condition shows that only the impossible date is lost: the registration date of the
  // same event is still stored.
  EXPECT_EQ(
      Escalar(Db(),
              "SELECT COUNT(*) FROM CadEvento WHERE DhEvento IS NULL AND DhRegEvento IS NOT NULL"),
      1);
}

// Whatever the issuers call them, the listing takes them: each name ends in "nfe.xml"
// when letter case is ignored.
TEST_F(ImportadorEventosTest, TheListingTakesEveryNameEventsAreGivenInPractice) {
  const std::vector<std::string> nomes = {K + "-procEventoNFe.xml",
                                          "ID110111" + K + "01-procEventoNFe.xml",
                                          "110110-" + K + "-1-procEventoNfe.xml"};
  // All hold the same cancellation, since the listing is tested on names alone. They lie directly
  // in the folder, not in the numbered ones Escrever makes.
  for (const std::string& nome : nomes)
    std::ofstream(pasta_ / nome) << Texto(Conteudo::Cancelamento);
  EXPECT_EQ(ListarArquivos(pasta_.string(), false).arquivos.size(), nomes.size());
}

// An archive made before events were kept: its CadXML is left as it is, and the start
// gives it CadEvento.
TEST_F(ImportadorEventosTest, AnOlderArchiveGetsTheEventsTableAtStartUp) {
  Importar(Escrever({kNota}));
  Executar(Db(), "DROP TABLE CadEvento");
  const qlonglong antes = Escalar(Db(), "SELECT COUNT(*) FROM CadXML");
  QSqlQuery criacao = Executar(Db(), "SHOW CREATE TABLE CadXML");
  ASSERT_TRUE(criacao.next());
  // The second column is the full CREATE statement, so comparing it later catches a change in a
  // column, an index or the engine.
  const QString tabelaAntes = criacao.value(1).toString();

  const QString nome = QStringLiteral("importador_eventos_inicio");
  // Connects as the program does at start-up, under a second name so that the fixture's own
  // connection stays open for the checks.
  ConectarArquivo(banco_->Configuracao(), nome);
  FecharConexao(nome);

  EXPECT_EQ(
      Escalar(Db(),
              "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
              "AND TABLE_NAME = 'CadEvento'"),
      1);
  QSqlQuery depois = Executar(Db(), "SHOW CREATE TABLE CadXML");
  ASSERT_TRUE(depois.next());
  EXPECT_EQ(depois.value(1).toString(), tabelaAntes);
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), antes);
  // The new table is usable, not just present: the event of the invoice stored earlier goes in.
  EXPECT_EQ(Importar(Escrever({kCancelamento})), (Contagem{0, 1, 0, 0}));
}

}  // namespace
}  // namespace archive
