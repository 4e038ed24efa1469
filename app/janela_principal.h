// The archive's single window: picks and lists a folder of invoice files, imports them
// into CadXML, and shows the stored invoices in a grid that a search edit filters as
// the user types. It wires controls to archive/ and shows messages; it holds no SQL.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogos.h"
#include "app/tarefa_assincrona.h"
#include "archive/busca.h"
#include "archive/configuracao.h"
#include "archive/importador.h"
#include "archive/listagem.h"
#include "archive/modelo_grade.h"
#include "danfe/componente/componente_danfe.h"
#include "nfe/notas/componente_nfe.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace app {

class BuscaAssincrona;
class FiltrosGrade;
class ImportacaoAssincrona;
class InicioAssincrono;
class LeituraXMLAssincrona;

struct OpcoesJanela {
  // Where sys.txt, banco.txt and queltra.ini are looked for first.
  std::string pastaExecutavel;
  // The file whose modification time the caption shows.
  QString arquivoExecutavel;
  // Boxes and folder picker; the window uses real ones when null. Must outlive it.
  Dialogos* dialogos = nullptr;
  // The file the window keeps its size, position and column widths in between runs
  // (in the user's configuration folder); empty: they are not kept.
  QString arquivoPreferencias;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  enum class Inicio { Conectando, Pronto, Encerrar };

  // Builds every control; nothing is read or connected until FormCreate.
  explicit TForm1(OpcoesJanela opcoes, QWidget* parent = nullptr);
  // Stops the workers first, all together (Trabalhador::Encerrar): what waits at the
  // server, a migration included, is ended there, and a worker stuck on a server that
  // does not answer is left behind; the window goes within about two seconds.
  ~TForm1() override;

  // Start-up: caption and configuration here; connection and table on a worker, while
  // the status line says what the window waits for; then folder edit, list and grid.
  // Returns Encerrar after the configuration box (the program is to end), else
  // Conectando, or Pronto when a configuration error ended the start-up (shown in the
  // error box, the remaining steps skipped). EstadoInicio() follows the worker.
  Inicio FormCreate();
  Inicio EstadoInicio() const { return estadoInicio_; }

  // The handlers, each run through the window's error box.
  void sbtnPathSalvarClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Edit1Change();
  // Prints the grid's current row (the first when none is current): its stored XML is
  // read on a worker, then loaded into VexaNFe1 and shown in the DANFE preview.
  void DBGrid1DblClick();
  // The selected rows (Ctrl and Shift as usual), in grid order: their DANFEs as one
  // preview job, their XML written to a folder or zip, their signatures checked. Each
  // reads and writes on a worker, the gauge showing how far it got.
  void ImprimirSelecaoClick();
  void ExportarSelecaoClick();
  void VerificarSelecaoClick();

  bool ImportacaoEmAndamento() const;
  // True while the grid waits for the answer of a search, refresh or next page.
  bool BuscaPendente() const;
  // True from a selection action's start until its result is shown.
  bool TarefaEmAndamento() const;

 Q_SIGNALS:
  // The connection box was closed: the program is to end.
  void encerrar();

 protected:
  void resizeEvent(QResizeEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Runs a handler; an error that escapes it ends the handler in the error box and
  // leaves the window usable.
  template <typename Acao>
  void Tratar(Acao&& acao);

  void CriarControles();
  QString LegendaComData() const;
  // Size, position and column widths as the user left them (arquivoPreferencias).
  void RestaurarPreferencias();
  void GuardarPreferencias() const;
  std::vector<std::string> LinhasDaLista() const;
  // Searches `filtro` among the rows the filter row selects.
  void BuscarNaGrade(const archive::Filtro& filtro);
  void FiltrosMudaram();
  std::vector<int> LinhasSelecionadas() const;
  void AtualizarAcoesSelecao();
  // Runs `corpo` on the selection worker, saying `texto` in the status line.
  void IniciarTarefa(const QString& texto, TarefaAssincrona::Corpo corpo);
  // Prints the invoices of `xmls` (the rows of `chaves`) as one job; a null entry (a
  // deleted row) is skipped, one that holds no readable invoice is reported.
  void ImprimirXMLs(const std::vector<QByteArray>& xmls, const QStringList& chaves);
  void PedirPagina(const archive::PedidoPagina& pedido);
  void ConcluirInicio(const std::optional<QString>& erroConexao);
  void ConcluirImportacao(const archive::ResultadoImportacao& resultado);
  // "caminho: motivo" for each problem of the last listing.
  QStringList LinhasDosProblemasListagem() const;
  void GarantirTrabalhadores();
  void MostrarSituacao(const QString& texto, bool ocupado);
  // The status line alone, the gauge left as the last task left it.
  void MostrarResultado(const QString& texto);
  void ImprimirXML(const std::optional<QByteArray>& xml);
  // Says in the status line what the last DANFE changed or left out (after its preview).
  void MostrarAvisosDANFE();
  // The busy cursor while a double click's XML is read.
  void MostrarLeituraXML(bool lendo);

  OpcoesJanela opcoes_;
  std::unique_ptr<Dialogos> dialogosPadrao_;
  Dialogos* dialogos_ = nullptr;
  QString conexaoInicio_;  // this window's own connection names
  QString conexaoBusca_;
  QString conexaoImportacao_;
  QString conexaoXML_;
  QString conexaoTarefa_;
  Inicio estadoInicio_ = Inicio::Pronto;
  std::optional<archive::ConfiguracaoBanco> config_;  // set once connected
  archive::ModeloGrade* modelo_ = nullptr;
  bool buscaDigitada_ = false;  // the user typed in the search edit
  bool lendoXML_ = false;       // the busy cursor is pushed for a double click's read

  // The invoice list the double click fills and its DANFE printer, linked both ways.
  nfe::TVexaNFe VexaNFe1;
  danfe::TVexaNFeDANFeRL DANFe1;

  QLabel* Label1 = nullptr;
  QLineEdit* edtDiretorio = nullptr;
  QToolButton* sbtnPathSalvar = nullptr;
  QCheckBox* chkSub = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* memLista = nullptr;
  // What the last listing could not take, said when its list is imported: a folder
  // that is not there is not an empty one, and a FIFO left out is no success either.
  std::vector<archive::ProblemaListagem> problemasListagem_;
  bool pastaListadaInvalida_ = false;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  std::unique_ptr<FiltrosGrade> filtros_;
  QPushButton* btnImprimirSelecao = nullptr;
  QPushButton* btnExportarSelecao = nullptr;
  QPushButton* btnVerificarSelecao = nullptr;
  QString pastaExportacao_;  // where the last export went, offered for the next
  QTableView* DBGrid1 = nullptr;
  QProgressBar* Gauge1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* lblSituacao = nullptr;  // what the window waits for at start-up, or what the
                                  // last DANFE had to change to print
  bool avisosDanfeVisiveis_ = false;

  // Declared last: destroyed first, so their threads stop before the controls go.
  std::unique_ptr<BuscaAssincrona> busca_;
  std::unique_ptr<ImportacaoAssincrona> importacao_;
  std::unique_ptr<InicioAssincrono> inicio_;
  std::unique_ptr<LeituraXMLAssincrona> leituraXML_;
  std::unique_ptr<TarefaAssincrona> tarefa_;
};

template <typename Acao>
void TForm1::Tratar(Acao&& acao) {
  try {
    acao();
  } catch (const std::exception& erro) {
    dialogos_->Erro(this, QString::fromUtf8(erro.what()));
  } catch (...) {
    dialogos_->Erro(this, QStringLiteral("Erro inesperado."));
  }
}

}  // namespace app
