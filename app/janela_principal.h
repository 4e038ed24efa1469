// The archive's single window: picks and lists a folder of invoice files, imports them
// into CadXML, and shows the stored invoices in a grid that a search edit filters as
// the user types. It wires controls to archive/ and shows messages; it holds no SQL.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/configuracao.h"
#include "archive/importador.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace archive {
class ModeloGrade;
}

namespace app {

class BuscaAssincrona;
class Dialogos;
class ImportacaoAssincrona;

struct OpcoesJanela {
  // Where sys.txt, banco.txt and queltra.ini are looked for first.
  std::string pastaExecutavel;
  // The file whose modification time the caption shows.
  QString arquivoExecutavel;
  // Boxes and folder picker; the window uses real ones when null. Must outlive it.
  Dialogos* dialogos = nullptr;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  enum class Inicio { Pronto, Encerrar };

  // Builds every control; nothing is read or connected until FormCreate.
  explicit TForm1(OpcoesJanela opcoes, QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up: caption, configuration, connection, table, folder edit, list and grid.
  // Encerrar after the configuration or connection box: the program is to end.
  // Any other error shows the error box, skips the remaining steps and returns Pronto.
  Inicio FormCreate();

  // The handlers, each run through the window's error box.
  void sbtnPathSalvarClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Edit1Change();

  bool ImportacaoEmAndamento() const;
  // True while the grid waits for the answer of a search or refresh.
  bool BuscaPendente() const { return bilheteRespondido_ < bilheteEnviado_; }

 protected:
  void resizeEvent(QResizeEvent* evento) override;

 private:
  // Runs a handler; an error that escapes it ends the handler in the error box and
  // leaves the window usable.
  template <typename Acao>
  void Tratar(Acao&& acao);

  void CriarControles();
  QString LegendaComData() const;
  std::vector<std::string> LinhasDaLista() const;
  void BuscarNaGrade(const archive::Filtro& filtro);
  void ConcluirImportacao(const archive::ResultadoImportacao& resultado);
  void GarantirTrabalhadores();

  OpcoesJanela opcoes_;
  std::unique_ptr<Dialogos> dialogosPadrao_;
  Dialogos* dialogos_ = nullptr;
  QString conexaoJanela_;  // this window's own connection names
  QString conexaoBusca_;
  QString conexaoImportacao_;
  std::optional<archive::ConfiguracaoBanco> config_;
  archive::ModeloGrade* modelo_ = nullptr;
  std::uint64_t bilheteEnviado_ = 0;
  std::uint64_t bilheteRespondido_ = 0;

  QLabel* Label1 = nullptr;
  QLineEdit* edtDiretorio = nullptr;
  QToolButton* sbtnPathSalvar = nullptr;
  QCheckBox* chkSub = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* memLista = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QTableView* DBGrid1 = nullptr;
  QProgressBar* Gauge1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  // Declared last: destroyed first, so their threads stop before the controls go.
  std::unique_ptr<BuscaAssincrona> busca_;
  std::unique_ptr<ImportacaoAssincrona> importacao_;
};

}  // namespace app
