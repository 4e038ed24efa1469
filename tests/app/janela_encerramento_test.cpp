// Closing the window while one of its workers waits on the server, behind another
// desk's lock or on a server that stopped answering (frozen), on a private server of
// this executable's own: the window goes within about two seconds rather than after
// the server's time limits, and leaves nothing of its own waiting at the server.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <chrono>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/janela_teste.h"
#include "archive/servidor_privado.h"
#include "archive/trava_de_outra_sessao.h"
#include "danfe/componente/layout_falso.h"

namespace app::teste {
namespace {

using archive::teste::Escalar;
using archive::teste::Executar;
using archive::teste::ServidorPrivado;
using archive::teste::TravaDeOutraSessao;

const std::string kSenha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
const QString kNota = QStringLiteral(QUELTRA_FIXTURES_DIR
                                     "/nfe/26180875335849000115550010000016871192213331-nfe.xml");
// Longer than any wait the window could sit out: the faults took 19 to 39 s.
constexpr std::chrono::seconds kLimiteTrava{60};
// About two seconds are expected; the bound leaves room for a loaded machine.
constexpr qint64 kMsParaFechar = 8000;

enum class Espera {
  Trava,     // another session's LOCK TABLES CadXML WRITE
  Congelado  // the server stopped (SIGSTOP): connections are accepted, nothing answers
};

class EncerramentoJanela;

struct CasoTrabalhador {
  const char* nome;
  bool iniciarAntes;  // the window starts before the server is held
  // Sets the worker going; it then waits on the held server.
  std::function<void(EncerramentoJanela&)> provocar;
  // True while the worker has not answered.
  std::function<bool(EncerramentoJanela&)> esperando;
};

void PrintTo(const CasoTrabalhador& caso, std::ostream* saida) { *saida << caso.nome; }
void PrintTo(Espera espera, std::ostream* saida) {
  *saida << (espera == Espera::Trava ? "lock" : "frozen");
}

class EncerramentoJanela
    : public ::testing::TestWithParam<std::tuple<CasoTrabalhador, Espera>> {
 public:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a server that did not start.
  static void PrepararSuite() {
    servidor_ = &archive::teste::ServidorDoExecutavel();
    config_ = servidor_->Configuracao("janela_encerramento");
  }

  void SetUp() override {
    if (servidor_ == nullptr) PrepararSuite();
    archive::PrepararTabela(Db());
    Executar(Db(), "DELETE FROM CadXML");
    // A real invoice, so that a read which came back would print it.
    QFile nota(kNota);
    ASSERT_TRUE(nota.open(QIODevice::ReadOnly));
    QSqlQuery insercao(Db());
    insercao.prepare("INSERT INTO CadXML (Chave, NumNota, ArqXML) SELECT CONCAT('35', "
                     "LPAD(seq, 42, '0')), seq, ? FROM seq_1_to_3");
    insercao.addBindValue(nota.readAll());
    ASSERT_TRUE(insercao.exec()) << insercao.lastError().text().toStdString();
    EscreverConfiguracao(executavel_.path(), config_, kSenha, kSenha);
    janela_ = NovaJanela(executavel_.path(), dialogos_);
  }
  void TearDown() override {
    trava_.reset();
    servidor_->Descongelar();
    janela_.reset();
    archive::FecharConexao("verificacao");
  }

  static QSqlDatabase Db() { return archive::AbrirConexao(config_, "verificacao"); }
  // Statements of this database's sessions running or waiting at the server, the
  // asking one left out (the lock holder sleeps).
  static qlonglong ConsultasNoServidor() {
    return Escalar(QSqlDatabase::database("verificacao", false),
                   "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                   "AND COMMAND <> 'Sleep' AND ID <> CONNECTION_ID()");
  }

  // The boxes and the status line, for a worker that ended when it should still wait.
  std::string OQueAJanelaDisse() {
    std::ostringstream texto;
    for (const Caixa& caixa : dialogos_.caixas) texto << caixa << '\n';
    texto << "situação: " << Controle<QLabel>("lblSituacao")->text().toStdString();
    return texto.str();
  }

  template <typename T>
  T* Controle(const char* nome) {
    T* controle = janela_->findChild<T*>(nome);
    EXPECT_NE(controle, nullptr) << nome;
    return controle;
  }

  static ServidorPrivado* servidor_;
  static archive::ConfiguracaoBanco config_;
  danfe::LayoutFalso layout_;  // a preview that opened by mistake must not block the test
  danfe::RegistroTemporario registro_{nfe::TvxTipoImpressao::tiRetrato, &layout_};
  QTemporaryDir executavel_;
  QTemporaryDir pasta_;
  DialogosGravados dialogos_;
  std::unique_ptr<TForm1> janela_;
  std::unique_ptr<TravaDeOutraSessao> trava_;
};

ServidorPrivado* EncerramentoJanela::servidor_ = nullptr;
archive::ConfiguracaoBanco EncerramentoJanela::config_;

TEST_P(EncerramentoJanela, TheWindowClosesWithinSecondsWhileAWorkerWaitsOnTheServer) {
  const auto& [trabalhador, espera] = GetParam();
  if (trabalhador.iniciarAntes) {
    ASSERT_EQ(Iniciar(*janela_), TForm1::Inicio::Pronto);
    janela_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela_.get()));
    ASSERT_TRUE(EsperarOcioso(*janela_));
  }
  if (espera == Espera::Trava) {
    trava_ = std::make_unique<TravaDeOutraSessao>(
        config_, std::vector<QString>{"LOCK TABLES CadXML WRITE"}, kLimiteTrava);
  } else {
    servidor_->Congelar();
  }

  trabalhador.provocar(*this);
  ASSERT_FALSE(HasFatalFailure());
  if (espera == Espera::Trava) {
    ASSERT_TRUE(QTest::qWaitFor([] { return ConsultasNoServidor() > 0; }, 30000));
  } else {
    QTest::qWait(1000);  // nothing to ask a frozen server: give the worker time to reach it
  }
  ASSERT_TRUE(trabalhador.esperando(*this)) << OQueAJanelaDisse();

  QElapsedTimer relogio;
  relogio.start();
  janela_.reset();
  const qint64 ms = relogio.elapsed();
  std::cout << "closed in " << ms << " ms\n";
  EXPECT_LT(ms, kMsParaFechar);

  if (espera == Espera::Trava) {
    // The server would keep the statement waiting for its lock long after the client
    // gave up on it.
    EXPECT_TRUE(QTest::qWaitFor([] { return ConsultasNoServidor() == 0; }, 5000))
        << ConsultasNoServidor() << " statement(s) left at the server";
  }
}

const CasoTrabalhador kTrabalhadores[] = {
    {"Search", true,
     [](EncerramentoJanela& t) { QTest::keyClicks(t.Controle<QLineEdit>("Edit1"), "1"); },
     [](EncerramentoJanela& t) { return t.janela_->BuscaPendente(); }},
    {"DoubleClick", true,
     [](EncerramentoJanela& t) {
       QTableView* grade = t.Controle<QTableView>("DBGrid1");
       const QPoint centro = grade->visualRect(grade->model()->index(0, 2)).center();
       QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centro);
       QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, centro);
     },
     [](EncerramentoJanela& t) { return t.layout_.chamadas.empty() && t.dialogos_.caixas.empty(); }},
    {"Import", true,
     [](EncerramentoJanela& t) {
       ASSERT_TRUE(QFile::copy(kNota, t.pasta_.path() + "/" + QFileInfo(kNota).fileName()));
       t.Controle<QLineEdit>("edtDiretorio")->setText(t.pasta_.path());
       QTest::mouseClick(t.Controle<QPushButton>("Button1"), Qt::LeftButton);
       QTest::mouseClick(t.Controle<QPushButton>("Button3"), Qt::LeftButton);
     },
     [](EncerramentoJanela& t) { return t.janela_->ImportacaoEmAndamento(); }},
    {"StartUp", false,
     [](EncerramentoJanela& t) { ASSERT_EQ(t.janela_->FormCreate(), TForm1::Inicio::Conectando); },
     [](EncerramentoJanela& t) {
       return t.janela_->EstadoInicio() == TForm1::Inicio::Conectando;
     }},
};

INSTANTIATE_TEST_SUITE_P(
    Trabalhadores, EncerramentoJanela,
    ::testing::Combine(::testing::ValuesIn(kTrabalhadores),
                       ::testing::Values(Espera::Trava, Espera::Congelado)),
    [](const ::testing::TestParamInfo<std::tuple<CasoTrabalhador, Espera>>& caso) {
      return std::string(std::get<0>(caso.param).nome) +
             (std::get<1>(caso.param) == Espera::Trava ? "BehindALock" : "OnAFrozenServer");
    });

}  // namespace
}  // namespace app::teste
