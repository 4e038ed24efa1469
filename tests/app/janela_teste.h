// What the window's tests share: the application object, boxes that are recorded
// instead of shown, a folder standing for the executable's with the configuration
// files, and waiting for the window's background work.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogos.h"
#include "app/janela_principal.h"
#include "archive/banco_teste.h"
#include "archive/conexao.h"
#include "danfe/componente/layout_falso.h"

namespace app::teste {

// One QApplication for the whole executable; the fallback folder is an empty folder of
// the test's own, so no configuration of the machine's user is ever picked up.
class AmbienteQt : public ::testing::Environment {
 public:
  void SetUp() override {
    qunsetenv("QUELTRA_MYSQL_PASSWORD");
    qunsetenv("QUELTRA_MYSQL_PORT");
    qunsetenv("QUELTRA_MYSQL_USER");
    reserva_ = std::make_unique<QTemporaryDir>();
    qputenv("QUELTRA_BKP", (reserva_->path() + QLatin1Char('/')).toUtf8());
    static int argc = 1;
    static char nome[] = "janela_test";
    static char* argv[] = {nome, nullptr};
    aplicacao_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    aplicacao_.reset();
    reserva_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> reserva_;
  std::unique_ptr<QApplication> aplicacao_;
};

inline ::testing::Environment* const kAmbienteQt =
    ::testing::AddGlobalTestEnvironment(new AmbienteQt);

struct Caixa {
  enum class Tipo { Mensagem, Erro } tipo;
  Icone icone;
  QString texto;
  bool operator==(const Caixa&) const = default;
};

inline std::ostream& operator<<(std::ostream& saida, const Caixa& caixa) {
  return saida << (caixa.tipo == Caixa::Tipo::Erro ? "erro" : "mensagem") << " icone "
               << static_cast<int>(caixa.icone) << " \"" << caixa.texto.toStdString() << '"';
}

inline Caixa Mensagem(Icone icone, const char* texto) {
  return {Caixa::Tipo::Mensagem, icone, QString::fromUtf8(texto)};
}

// Records every box instead of showing it; the folder picker answers what it is told.
class DialogosGravados final : public Dialogos {
 public:
  void Mensagem(QWidget*, Icone icone, const QString& texto) override {
    caixas.push_back({Caixa::Tipo::Mensagem, icone, texto});
  }
  void Erro(QWidget*, const QString& texto) override {
    caixas.push_back({Caixa::Tipo::Erro, Icone::Erro, texto});
    // A real box runs the event loop until it is closed: the window goes on meanwhile.
    if (msAberta > 0) QTest::qWait(msAberta);
  }
  std::optional<QString> EscolherPasta(QWidget*, const QString& inicio) override {
    iniciosPasta.push_back(inicio);
    return respostaPasta;
  }

  std::optional<DestinoExportacao> EscolherDestinoExportacao(QWidget*, const QString&) override {
    return respostaDestino;
  }
  void Relatorio(QWidget*, const QString& titulo, const QString& texto) override {
    relatorios.push_back({titulo, texto});
  }

  std::vector<Caixa> caixas;
  std::optional<DestinoExportacao> respostaDestino;
  std::vector<std::pair<QString, QString>> relatorios;  // title, text
  int msAberta = 0;  // how long an error box stays open
  std::optional<QString> respostaPasta;
  std::vector<QString> iniciosPasta;
};

inline void EscreverArquivo(const QString& caminho, const QByteArray& conteudo) {
  QDir().mkpath(QFileInfo(caminho).path());
  QFile arquivo(caminho);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
  arquivo.write(conteudo);
}

// A folder standing for the executable's: sys.txt, banco.txt and queltra.ini for the
// private test server, with the two passwords given.
inline void EscreverConfiguracao(const QString& pasta, const archive::ConfiguracaoBanco& banco,
                                 const std::string& senha1, const std::string& senha2) {
  EscreverArquivo(pasta + "/sys.txt", QByteArray::fromStdString(banco.servidor + "\r\n"));
  EscreverArquivo(pasta + "/banco.txt", QByteArray::fromStdString(banco.banco + "\n"));
  EscreverArquivo(pasta + "/queltra.ini",
                  QByteArray::fromStdString("[banco]\nporta=" + std::to_string(banco.porta) +
                                            "\nusuario=" + banco.usuario + "\nsenha1=" + senha1 +
                                            "\nsenha2=" + senha2 + "\n"));
}

inline std::unique_ptr<TForm1> NovaJanela(const QString& pasta, Dialogos& dialogos,
                                          QString executavel = {}) {
  OpcoesJanela opcoes;
  opcoes.pastaExecutavel = pasta.toStdString();
  opcoes.arquivoExecutavel =
      executavel.isEmpty() ? QCoreApplication::applicationFilePath() : executavel;
  opcoes.dialogos = &dialogos;
  return std::make_unique<TForm1>(std::move(opcoes));
}

// Runs the start-up and waits for its worker and the grid's first page: the state
// the start-up ended in (Conectando only when it did not end within the time).
[[nodiscard]] inline TForm1::Inicio Iniciar(TForm1& janela) {
  if (janela.FormCreate() == TForm1::Inicio::Conectando) {
    // Not ending in time shows as Conectando (or a search still pending) to the caller.
    (void)QTest::qWaitFor(
        [&janela] {
          return janela.EstadoInicio() != TForm1::Inicio::Conectando && !janela.BuscaPendente();
        },
        60000);
  }
  return janela.EstadoInicio();
}

// Lets the window's threads answer; false when they did not within the time.
[[nodiscard]] inline bool EsperarOcioso(const TForm1& janela) {
  return QTest::qWaitFor(
      [&janela] { return !janela.ImportacaoEmAndamento() && !janela.BuscaPendente(); }, 60000);
}

// A window on a database of the executable's own, emptied before each test, with a
// connection "verificacao" to store and look at rows, and a DANFE layout that records
// what it is handed instead of opening the preview. The database is made by the first
// test rather than in SetUpTestSuite: a failure there makes gtest report the tests as
// skipped, which would hide a database that did not answer.
class JanelaNoBanco : public ::testing::Test {
 protected:
  explicit JanelaNoBanco(const char* nomeBanco) : nomeBanco_(nomeBanco) {}

  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }

  void SetUp() override {
    if (banco_ == nullptr) banco_ = new archive::teste::BancoTeste(nomeBanco_);
    EscreverConfiguracao(executavel_.path(), banco_->Configuracao(), Senha(), Senha());
    // The table exists once a window has started; each test then stores its own rows.
    Abrir();
    archive::teste::Executar(Db(), "DELETE FROM CadXML");
    janela_.reset();
  }
  void TearDown() override {
    janela_.reset();
    archive::FecharConexao("verificacao");
  }

  static const std::string& Senha() {
    static const std::string senha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
    return senha;
  }

  static QSqlDatabase Db() {
    if (QSqlDatabase::contains("verificacao")) return QSqlDatabase::database("verificacao");
    return archive::AbrirConexao(banco_->Configuracao(), "verificacao");
  }

  void Abrir() {
    janela_ = NovaJanela(executavel_.path(), dialogos_);
    ASSERT_EQ(Iniciar(*janela_), TForm1::Inicio::Pronto);
    ASSERT_TRUE(dialogos_.caixas.empty());
    janela_->show();
  }

  QTableView* Grade() { return janela_->findChild<QTableView*>("DBGrid1"); }

  inline static archive::teste::BancoTeste* banco_ = nullptr;
  const char* nomeBanco_;
  danfe::LayoutFalso layout_;
  danfe::RegistroTemporario registro_{nfe::TvxTipoImpressao::tiRetrato, &layout_};
  QTemporaryDir executavel_;
  DialogosGravados dialogos_;
  std::unique_ptr<TForm1> janela_;
};

}  // namespace app::teste
