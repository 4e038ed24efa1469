#include "app/janela_principal.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/busca_assincrona.h"
#include "app/dialogos.h"
#include "app/filtros_grade.h"
#include "app/grade_indicador.h"
#include "app/importacao_assincrona.h"
#include "app/inicio_assincrono.h"
#include "app/leitura_xml_assincrona.h"
#include "app/rolagem_no_fim.h"
#include "app/tarefa_assincrona.h"
#include "app/trabalhos_selecao.h"
#include "app/trabalhador.h"
#include "app/validador_maiusculas.h"
#include "archive/conexao.h"
#include "archive/linha_nota.h"
#include "archive/listagem.h"
#include "archive/modelo_grade.h"
#include "danfe/componente/valores_janela.h"

namespace app {

namespace {

// The window's design: client area, and the heights of the controls stacked at the
// bottom (the hidden Memo1 keeps its strip, as in the design) and the list's width.
constexpr int kLarguraJanela = 1306;
constexpr int kAlturaJanela = 475;
constexpr int kAlturaMemo1 = 3;
constexpr int kAlturaGauge = 17;
constexpr int kAlturaGrade = 233;
// The filter row under the search edit takes its height from the grid's.
constexpr int kAlturaFiltros = 24;
constexpr int kLarguraLista = 912;

QFont Tahoma(bool negrito) {
  // Not installed on most Linux desktops: a narrow sans face of the same point size
  // stands in, so the designed widths still hold the captions.
  static const bool substituida = [] {
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    return true;
  }();
  (void)substituida;
  QFont fonte(QStringLiteral("Tahoma"));
  fonte.setPointSize(8);
  fonte.setBold(negrito);
  return fonte;
}

// Preparing a DANFE of hundreds of items takes a moment before the preview opens: the
// busy cursor shows until the preview's own event loop first runs, or until printing
// ends when it failed or had nothing to show.
class CursorAtePrevia {
 public:
  explicit CursorAtePrevia(QObject* contexto) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, contexto, [ocupado = ocupado_] { Liberar(*ocupado); });
  }
  ~CursorAtePrevia() { Liberar(*ocupado_); }
  CursorAtePrevia(const CursorAtePrevia&) = delete;
  CursorAtePrevia& operator=(const CursorAtePrevia&) = delete;

 private:
  static void Liberar(bool& ocupado) {
    if (!ocupado) return;
    ocupado = false;
    QGuiApplication::restoreOverrideCursor();
  }
  std::shared_ptr<bool> ocupado_ = std::make_shared<bool>(true);
};

QString NovoSufixoConexao() {
  static std::atomic<int> contador{0};
  return QString::number(++contador);
}

}  // namespace

TForm1::TForm1(OpcoesJanela opcoes, QWidget* parent) : QWidget(parent), opcoes_(std::move(opcoes)) {
  if (opcoes_.dialogos == nullptr) dialogosPadrao_ = std::make_unique<DialogosPadrao>();
  dialogos_ = opcoes_.dialogos != nullptr ? opcoes_.dialogos : dialogosPadrao_.get();
  const QString sufixo = NovoSufixoConexao();
  conexaoInicio_ = QStringLiteral("inicio_") + sufixo;
  conexaoBusca_ = QStringLiteral("busca_") + sufixo;
  conexaoImportacao_ = QStringLiteral("importacao_") + sufixo;
  conexaoXML_ = QStringLiteral("xml_") + sufixo;
  conexaoTarefa_ = QStringLiteral("tarefa_") + sufixo;
  danfe::AplicarValoresDaJanela(DANFe1);
  DANFe1.DefinirVexaNFe(&VexaNFe1);
  CriarControles();
}

TForm1::~TForm1() {
  // The workers first, all at once: their waits at the server end together instead of
  // one after another, and none holds the window past the deadline.
  Trabalhador::Encerrar({tarefa_ ? tarefa_->Trabalho() : nullptr,
                         leituraXML_ ? leituraXML_->Trabalho() : nullptr,
                         inicio_ ? inicio_->Trabalho() : nullptr,
                         importacao_ ? importacao_->Trabalho() : nullptr,
                         busca_ ? busca_->Trabalho() : nullptr});
  tarefa_.reset();
  leituraXML_.reset();
  inicio_.reset();
  importacao_.reset();
  busca_.reset();
  MostrarLeituraXML(false);
}

void TForm1::CriarControles() {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("QUELTRA"));
  setFont(Tahoma(false));
  move(0, 0);
  resize(kLarguraJanela, kAlturaJanela);

  auto rotulo = [this](const char* nome, const QString& texto, QRect posicao) {
    auto* label = new QLabel(texto, this);
    label->setObjectName(QString::fromLatin1(nome));
    label->setFont(Tahoma(true));
    // Labels size themselves to their caption, from the designed place.
    label->setGeometry(posicao);
    label->resize(std::max(posicao.width(), label->sizeHint().width()), posicao.height());
    return label;
  };
  // Every control's handler runs through the same error box.
  auto ligar = [this](auto* emissor, auto sinal, void (TForm1::*manipulador)()) {
    connect(emissor, sinal, this,
            [this, manipulador] { Tratar([this, manipulador] { (this->*manipulador)(); }); });
  };

  Label1 = rotulo("Label1", QStringLiteral("Diretório"), {8, 3, 50, 13});

  edtDiretorio = new QLineEdit(this);
  edtDiretorio->setObjectName(QStringLiteral("edtDiretorio"));
  edtDiretorio->setGeometry(8, 18, 353, 21);

  sbtnPathSalvar = new QToolButton(this);
  sbtnPathSalvar->setObjectName(QStringLiteral("sbtnPathSalvar"));
  sbtnPathSalvar->setGeometry(365, 15, 23, 24);
  sbtnPathSalvar->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
  // A speed button: clicked with the mouse, never focused.
  sbtnPathSalvar->setFocusPolicy(Qt::NoFocus);
  ligar(sbtnPathSalvar, &QToolButton::clicked, &TForm1::sbtnPathSalvarClick);

  chkSub = new QCheckBox(QStringLiteral("Incluir Subdiretórios"), this);
  chkSub->setObjectName(QStringLiteral("chkSub"));
  chkSub->setGeometry(8, 40, 97, 17);
  // Never cut the caption where the substituted face is wider than the designed one.
  chkSub->resize(std::max(chkSub->width(), chkSub->sizeHint().width()), chkSub->height());

  Button1 = new QPushButton(QStringLiteral("&Listar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(8, 59, 75, 25);
  ligar(Button1, &QPushButton::clicked, &TForm1::Button1Click);

  Button3 = new QPushButton(QStringLiteral("Importar"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setGeometry(89, 59, 75, 25);
  Button3->setEnabled(false);
  ligar(Button3, &QPushButton::clicked, &TForm1::Button3Click);

  Label2 = rotulo("Label2", QStringLiteral("Arquivos"), {346, 0, 50, 13});

  memLista = new QPlainTextEdit(this);
  memLista->setObjectName(QStringLiteral("memLista"));
  memLista->setTabChangesFocus(true);

  Label3 =
      rotulo("Label3", QStringLiteral("DIGITE O NÚMERO DA NOTA OU A CHAVE:"), {8, 180, 224, 13});

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(8, 195, 353, 21);
  Edit1->setValidator(new ValidadorMaiusculas(Edit1));
  ligar(Edit1, &QLineEdit::textChanged, &TForm1::Edit1Change);

  filtros_ = std::make_unique<FiltrosGrade>(this, [this] { Tratar([this] { FiltrosMudaram(); }); });

  // What is done with the selected rows; the grid's context menu offers the same.
  auto botao = [&](const char* nome, const QString& texto, int x, void (TForm1::*manipulador)()) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, 90, std::max(100, b->sizeHint().width()), 25);
    b->setEnabled(false);
    ligar(b, &QPushButton::clicked, manipulador);
    return b;
  };
  btnImprimirSelecao = botao("btnImprimirSelecao", QStringLiteral("Imprimir DANFE"), 8,
                             &TForm1::ImprimirSelecaoClick);
  btnExportarSelecao = botao("btnExportarSelecao", QStringLiteral("Exportar XML…"),
                             btnImprimirSelecao->geometry().right() + 5, &TForm1::ExportarSelecaoClick);
  btnVerificarSelecao = botao("btnVerificarSelecao", QStringLiteral("Verificar assinatura"),
                              btnExportarSelecao->geometry().right() + 5, &TForm1::VerificarSelecaoClick);

  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  modelo_ = new archive::ModeloGrade(
      [this](const archive::PedidoPagina& pedido) { PedirPagina(pedido); }, this);
  LigarIndicador(DBGrid1, modelo_);
  // A next page that failed is asked for again by the next scroll, even one that
  // does not move the scroll bar because it is at its end already.
  new RolagemNoFim(DBGrid1);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setTabKeyNavigation(false);  // Tab leaves the grid for the next control
  DBGrid1->setWordWrap(false);
  DBGrid1->setShowGrid(false);  // column lines only, drawn by the delegate
  DBGrid1->setItemDelegate(new DelegadoLinhasColuna(DBGrid1));
  ligar(DBGrid1, &QTableView::doubleClicked, &TForm1::DBGrid1DblClick);
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { AtualizarAcoesSelecao(); });
  // A new search empties the selection without a selectionChanged.
  connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { AtualizarAcoesSelecao(); });
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QPushButton* b : {btnImprimirSelecao, btnExportarSelecao, btnVerificarSelecao}) {
    auto* acao = new QAction(b->text(), DBGrid1);
    acao->setEnabled(false);
    connect(acao, &QAction::triggered, b, &QPushButton::click);
    DBGrid1->addAction(acao);
  }
  DBGrid1->installEventFilter(this);  // Enter on a row (eventFilter)
  QHeaderView* titulos = DBGrid1->horizontalHeader();
  titulos->setFont(Tahoma(false));
  titulos->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titulos->setSectionResizeMode(QHeaderView::Interactive);
  titulos->setHighlightSections(false);
  titulos->setStretchLastSection(true);  // a wider window's grid has no empty strip
  // A double click on a title prints the current row, as one on a cell does.
  ligar(titulos, &QHeaderView::sectionDoubleClicked, &TForm1::DBGrid1DblClick);
  const QFontMetrics medidas(Tahoma(false));
  QHeaderView* indicador = DBGrid1->verticalHeader();
  indicador->setSectionResizeMode(QHeaderView::Fixed);
  indicador->setDefaultSectionSize(medidas.height() + 5);
  indicador->setFixedWidth(12);
  indicador->setHighlightSections(false);
  // Widths as the columns' display widths in digits, never narrower than the title.
  const int digitos[] = {15, 10, 44, 10, 10, 20, 10};
  // Twelve characters of a key and of a CNPJ may be letters, most of them wider
  // than a digit: those columns are measured with the widest letter in those places.
  QChar letraLarga = u'A';
  for (char16_t letra = u'B'; letra <= u'Z'; ++letra) {
    if (medidas.horizontalAdvance(QChar(letra)) > medidas.horizontalAdvance(letraLarga))
      letraLarga = QChar(letra);
  }
  for (int coluna = 0; coluna < modelo_->columnCount(); ++coluna) {
    const QString titulo = modelo_->headerData(coluna, Qt::Horizontal).toString();
    QString amostra(digitos[coluna], u'0');
    if (coluna == archive::ModeloGrade::colChave) amostra.replace(6, 12, QString(12, letraLarga));
    if (coluna == archive::ModeloGrade::colCNPJ) amostra.replace(0, 12, QString(12, letraLarga));
    // Measured as one string: a single digit's advance is rounded, and 44 of those
    // come out short of the key.
    const int largura =
        std::max(medidas.horizontalAdvance(amostra), medidas.horizontalAdvance(titulo)) + 12;
    DBGrid1->setColumnWidth(coluna, largura);
  }

  Gauge1 = new QProgressBar(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  // A percentage drawn over a navy bar cannot be read: the bar alone shows progress.
  Gauge1->setTextVisible(false);
  Gauge1->setStyleSheet(
      QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                     "QProgressBar::chunk { background-color: navy; }"));

  Button2 = new QPushButton(QStringLiteral("Ler"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(8, 239, 75, 25);
  Button2->setVisible(false);
  ligar(Button2, &QPushButton::clicked, &TForm1::Button2Click);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setTabChangesFocus(true);
  Memo1->setVisible(false);

  // In the free space under the buttons: what start-up waits for (a migration of a
  // large table takes minutes).
  lblSituacao = new QLabel(this);
  lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
  lblSituacao->setFont(Tahoma(true));
  lblSituacao->setGeometry(8, 119, 353, 58);
  lblSituacao->setWordWrap(true);
  lblSituacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblSituacao->setVisible(false);

  // The grid lies over the hidden Ler button, as in the design.
  DBGrid1->raise();

  QWidget::setTabOrder(edtDiretorio, chkSub);
  QWidget::setTabOrder(chkSub, memLista);
  QWidget::setTabOrder(memLista, Button1);
  QWidget::setTabOrder(Button1, Button2);
  QWidget::setTabOrder(Button2, Memo1);
  QWidget::setTabOrder(Memo1, Button3);
  QWidget::setTabOrder(Button3, btnImprimirSelecao);
  QWidget::setTabOrder(btnImprimirSelecao, btnExportarSelecao);
  QWidget::setTabOrder(btnExportarSelecao, btnVerificarSelecao);
  QWidget::setTabOrder(btnVerificarSelecao, DBGrid1);
  QWidget::setTabOrder(DBGrid1, Edit1);
  filtros_->OrdemDeTab(Edit1);
}

void TForm1::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  // The controls aligned to the bottom stack upwards with their own heights. At the
  // designed size or smaller the list keeps its width at the right edge and fills the
  // height left above them; a larger window gives its extra height to the grid (the
  // archive is what the user came to see) and its extra width to the list.
  const int largura = width();
  int base = height();
  Memo1->setGeometry(0, base - kAlturaMemo1, largura, kAlturaMemo1);
  base -= kAlturaMemo1;
  Gauge1->setGeometry(0, base - kAlturaGauge, largura, kAlturaGauge);
  base -= kAlturaGauge;
  const int alturaGrade = kAlturaGrade - kAlturaFiltros + std::max(0, height() - kAlturaJanela);
  DBGrid1->setGeometry(0, base - alturaGrade, largura, alturaGrade);
  base -= alturaGrade;
  filtros_->Posicionar(8, base - kAlturaFiltros, 353, 21);
  const int larguraLista = kLarguraLista + std::max(0, largura - kLarguraJanela);
  memLista->setGeometry(largura - larguraLista, 0, larguraLista, std::max(base, 0));
}

bool TForm1::eventFilter(QObject* objeto, QEvent* evento) {
  // Enter on a grid row prints it, as a double click does.
  if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      DBGrid1DblClick();
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void TForm1::closeEvent(QCloseEvent* evento) {
  GuardarPreferencias();
  QWidget::closeEvent(evento);
}

void TForm1::RestaurarPreferencias() {
  if (opcoes_.arquivoPreferencias.isEmpty()) return;
  const QSettings preferencias(opcoes_.arquivoPreferencias, QSettings::IniFormat);
  // A screen that is gone since leaves the window where Qt can show it.
  restoreGeometry(preferencias.value(QStringLiteral("janela/geometria")).toByteArray());
  DBGrid1->horizontalHeader()->restoreState(preferencias.value(QStringLiteral("grade/colunas")).toByteArray());
}

void TForm1::GuardarPreferencias() const {
  if (opcoes_.arquivoPreferencias.isEmpty()) return;
  QSettings preferencias(opcoes_.arquivoPreferencias, QSettings::IniFormat);
  preferencias.setValue(QStringLiteral("janela/geometria"), saveGeometry());
  preferencias.setValue(QStringLiteral("grade/colunas"), DBGrid1->horizontalHeader()->saveState());
}

QString TForm1::LegendaComData() const {
  const QDateTime quando = QFileInfo(opcoes_.arquivoExecutavel).lastModified();
  // Brazilian whatever the machine's locale, as every date the program prints.
  return QStringLiteral("QUELTRA " QUELTRA_VERSAO " - ATUALIZADO EM ") +
         quando.toString(QStringLiteral("dd/MM/yyyy - HH:mm:ss"));
}

TForm1::Inicio TForm1::FormCreate() {
  estadoInicio_ = Inicio::Pronto;
  Tratar([&] {
    setWindowTitle(LegendaComData());
    RestaurarPreferencias();
    archive::ConfiguracaoBanco config;
    try {
      config = archive::CarregarConfiguracao(opcoes_.pastaExecutavel);
    } catch (const archive::ErroConfiguracao& erro) {
      dialogos_->Mensagem(this, Icone::Erro, QString::fromUtf8(erro.what()));
      estadoInicio_ = Inicio::Encerrar;
      return;
    }
    estadoInicio_ = Inicio::Conectando;
    MostrarSituacao(QStringLiteral("Conectando ao banco de dados…"), true);
    // Tries each password in turn, then creates, checks or migrates the table.
    inicio_ = std::make_unique<InicioAssincrono>(
        this, config, conexaoInicio_,
        [this] {
          MostrarSituacao(
              QStringLiteral("Atualizando a tabela CadXML para esta versão do programa. Em "
                             "arquivos grandes isto leva alguns minutos; a busca e a "
                             "importação ficam disponíveis ao final."),
              true);
        },
        [this](std::int64_t feitas, std::int64_t total) {
          // Filling the search columns of an old archive reads every invoice once.
          MostrarSituacao(QStringLiteral("Atualizando a tabela CadXML para esta versão do "
                                         "programa: %L1 de %L2 notas lidas. A busca e a "
                                         "importação ficam disponíveis ao final.")
                              .arg(feitas)
                              .arg(total),
                          true);
          const int escala = total > 1'000'000'000 ? 1000 : 1;  // the gauge counts in int
          Gauge1->setRange(0, static_cast<int>(std::max<std::int64_t>(total / escala, 1)));
          Gauge1->setValue(static_cast<int>(feitas / escala));
        },
        [this, config](const std::optional<QString>& erroConexao) {
          if (!erroConexao) config_ = config;
          ConcluirInicio(erroConexao);
        });
  });
  return estadoInicio_;
}

void TForm1::ConcluirInicio(const std::optional<QString>& erroConexao) {
  MostrarSituacao(QString(), false);
  if (erroConexao) {
    estadoInicio_ = Inicio::Encerrar;
    dialogos_->Mensagem(this, Icone::Aviso, *erroConexao);
    Q_EMIT encerrar();
    return;
  }
  estadoInicio_ = Inicio::Pronto;
  Tratar([this] {
    GarantirTrabalhadores();
    // What the user picked or listed meanwhile stays.
    if (edtDiretorio->text().isEmpty()) {
      edtDiretorio->setText(QString::fromStdString(archive::PastaReserva()));
    }
    // What the user typed while the window connected is searched at once.
    BuscarNaGrade(buscaDigitada_ ? archive::Filtro(Edit1->text()) : std::nullopt);
  });
}

void TForm1::MostrarSituacao(const QString& texto, bool ocupado) {
  lblSituacao->setText(texto);
  lblSituacao->setVisible(!texto.isEmpty());
  // The gauge turns into a busy bar; it is left as designed (empty) afterwards.
  Gauge1->setRange(0, ocupado ? 0 : 100);
  Gauge1->setValue(0);
}

void TForm1::GarantirTrabalhadores() {
  if (estadoInicio_ == Inicio::Conectando) {
    throw std::runtime_error(
        "Aguarde: a conexão com o banco de dados ainda está sendo preparada.");
  }
  if (!config_) throw std::runtime_error("Não há conexão com o banco de dados.");
  if (!busca_) {
    busca_ = std::make_unique<BuscaAssincrona>(
        this, *config_, conexaoBusca_,
        [this](const archive::PedidoPagina& pedido, archive::PaginaGrade pagina) {
          modelo_->AplicarPagina(pedido, std::move(pagina));
        },
        [this](const archive::PedidoPagina& pedido, const QString& erro) {
          if (!modelo_->Vigente(pedido)) return;
          // The request stays open while the box is: the view, still at the end of
          // the rows, would ask again at once and stack a box on the box.
          dialogos_->Erro(this, erro);
          // A failed search leaves the grid empty until a later search succeeds; a
          // failed next page keeps the rows shown, and the next scroll asks again.
          modelo_->FalharPagina(pedido);
        });
  }
  if (!importacao_) {
    importacao_ = std::make_unique<ImportacaoAssincrona>(this, *config_, conexaoImportacao_);
  }
  if (!tarefa_) {
    tarefa_ = std::make_unique<TarefaAssincrona>(
        this, *config_, conexaoTarefa_,
        [this](std::int64_t feitas, std::int64_t total) {
          // An import running meanwhile keeps the gauge.
          if (ImportacaoEmAndamento()) return;
          const int escala = total > 1'000'000'000 ? 1000 : 1;  // the gauge counts in int
          Gauge1->setRange(0, static_cast<int>(std::max<std::int64_t>(total / escala, 1)));
          Gauge1->setValue(static_cast<int>(feitas / escala));
        },
        [this](const QString& erro) {
          MostrarResultado(QString());
          AtualizarAcoesSelecao();
          dialogos_->Erro(this, erro);
        });
  }
  if (!leituraXML_) {
    leituraXML_ = std::make_unique<LeituraXMLAssincrona>(
        this, *config_, conexaoXML_,
        [this](const std::optional<QByteArray>& xml) {
          MostrarLeituraXML(false);
          ImprimirXML(xml);
        },
        [this](const QString& erro) {
          MostrarLeituraXML(false);
          dialogos_->Erro(this, erro);
        });
  }
}

void TForm1::DBGrid1DblClick() {
  // Called from the grid's signal: an error becomes the error box, never an exception
  // through the event loop.
  Tratar([&] {
    if (modelo_->rowCount() == 0) return;
    const QModelIndex atual = DBGrid1->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    GarantirTrabalhadores();
    leituraXML_->Pedir(modelo_->CodXML(linha));
    MostrarLeituraXML(true);
  });
}

void TForm1::MostrarLeituraXML(bool lendo) {
  // The cursor of the whole program: pushed once however many rows are asked for, and
  // taken back whatever ends the read (the answer, an error, the window closing).
  if (lendo == lendoXML_) return;
  lendoXML_ = lendo;
  if (lendo) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void TForm1::ImprimirXML(const std::optional<QByteArray>& xml) {
  Tratar([&] {
    if (!xml) return;  // the row was deleted meanwhile
    const CursorAtePrevia cursor(this);
    VexaNFe1.Notas.Clear();
    if (!VexaNFe1.Notas.CarregarDeTexto(
            std::string_view(xml->constData(), static_cast<std::size_t>(xml->size())))) {
      return;  // a stored text without an invoice shows nothing
    }
    VexaNFe1.Notas.Imprimir();
    MostrarAvisosDANFE();
  });
}

void TForm1::MostrarAvisosDANFE() {
  const auto& avisos = DANFe1.Avisos();
  if (avisos.empty()) {
    // Only the last DANFE's warnings stand; a start-up message is left alone.
    if (avisosDanfeVisiveis_) MostrarSituacao(QString(), false);
    avisosDanfeVisiveis_ = false;
    return;
  }
  QStringList textos;
  for (const auto& aviso : avisos) textos.append(QString::fromStdString(aviso.texto));
  const QString chave = QString::fromStdString(avisos.front().chave);
  MostrarSituacao(QStringLiteral("DANFE %1 impresso com avisos: %2").arg(chave, textos.join(QStringLiteral("; "))),
                  false);
  lblSituacao->setToolTip(textos.join(QLatin1Char('\n')));
  avisosDanfeVisiveis_ = true;
}

void TForm1::PedirPagina(const archive::PedidoPagina& pedido) {
  if (busca_) {
    busca_->Pedir(pedido);
    return;
  }
  // Called from inside the model: answer later, not while it is asking.
  QMetaObject::invokeMethod(
      this,
      [this, pedido] {
        if (!modelo_->Vigente(pedido)) return;
        dialogos_->Erro(this, QStringLiteral("Não há conexão com o banco de dados."));
        modelo_->FalharPagina(pedido);
      },
      Qt::QueuedConnection);
}

bool TForm1::BuscaPendente() const { return modelo_->Pendente(); }

bool TForm1::ImportacaoEmAndamento() const { return importacao_ && importacao_->EmAndamento(); }

std::vector<std::string> TForm1::LinhasDaLista() const {
  std::vector<std::string> linhas;
  const QString texto = memLista->toPlainText();
  if (texto.isEmpty()) return linhas;
  QStringList partes = texto.split(QLatin1Char('\n'));
  // A line break after the last path does not make another line.
  if (partes.back().isEmpty()) partes.removeLast();
  linhas.reserve(static_cast<std::size_t>(partes.size()));
  for (const QString& parte : partes) linhas.push_back(parte.toStdString());
  return linhas;
}

void TForm1::sbtnPathSalvarClick() {
  const QString inicio = edtDiretorio->text().isEmpty()
                             ? QString::fromStdString(opcoes_.pastaExecutavel)
                             : edtDiretorio->text();
  if (const std::optional<QString> pasta = dialogos_->EscolherPasta(this, inicio)) {
    edtDiretorio->setText(*pasta);
  }
  Button1->setEnabled(true);
}

void TForm1::Button1Click() {
  // The import walks the list as it stood when it began: listing waits for its end.
  if (ImportacaoEmAndamento()) return;
  memLista->clear();
  Button3->setEnabled(true);
  Button1->setEnabled(false);
  archive::Listagem listagem =
      archive::ListarArquivos(edtDiretorio->text().toStdString(), chkSub->isChecked());
  QStringList linhas;
  for (const std::string& caminho : listagem.arquivos) linhas.append(QString::fromStdString(caminho));
  memLista->setPlainText(linhas.join(QLatin1Char('\n')));
  problemasListagem_ = std::move(listagem.problemas);
  pastaListadaInvalida_ = listagem.pastaInvalida;
}

QStringList TForm1::LinhasDosProblemasListagem() const {
  QStringList linhas;
  for (const archive::ProblemaListagem& problema : problemasListagem_)
    linhas << QString::fromStdString(problema.caminho + ": " + problema.motivo);
  return linhas;
}

void TForm1::Button2Click() {
  Memo1->clear();
  QStringList chaves;
  for (const std::string& linha : LinhasDaLista()) {
    chaves.append(QString::fromStdString(archive::NomeDoArquivo(linha)).left(44));
  }
  Memo1->setPlainText(chaves.join(QLatin1Char('\n')));
}

void TForm1::Button3Click() {
  if (ImportacaoEmAndamento()) return;
  // Before any control changes: pressed while the start-up still runs, the window
  // stays as it was, Importar included, and the gauge keeps showing the start-up.
  GarantirTrabalhadores();
  Button1->setEnabled(true);
  Button3->setEnabled(false);
  std::vector<std::string> arquivos = LinhasDaLista();
  if (arquivos.empty() && pastaListadaInvalida_) {
    // The list is empty because the folder could not be listed: nothing to import,
    // and no success to announce.
    dialogos_->Mensagem(this, Icone::Aviso,
                        LinhasDosProblemasListagem().join(QLatin1Char('\n')) +
                            QStringLiteral(".\nNenhum arquivo foi importado."));
    return;
  }
  const int total = static_cast<int>(arquivos.size());
  // A range of 0 to 0 would turn the bar into a busy indicator; an empty list shows
  // an empty bar instead.
  Gauge1->setRange(0, std::max(total, 1));
  Gauge1->setValue(0);
  memLista->setReadOnly(true);
  importacao_->Iniciar(
      std::move(arquivos), [this](int feitos, int) { Gauge1->setValue(feitos); },
      [this](const archive::ResultadoImportacao& resultado) { ConcluirImportacao(resultado); });
}

void TForm1::ConcluirImportacao(const archive::ResultadoImportacao& resultado) {
  memLista->setReadOnly(false);
  if (resultado.cancelada) return;
  if (!resultado.conexaoPerdida.empty()) {
    // No file is to blame: the rows stored stay, and importing the same list again
    // stores the rest.
    dialogos_->Erro(this, QString::fromStdString(resultado.conexaoPerdida) +
                              QStringLiteral("\n%1 antes da interrupção.")
                                  .arg(QString::fromStdString(archive::ResumoImportados(resultado))));
    return;
  }
  if (!resultado.falhas.empty()) {
    // Rows of the files before the failing one stay; the list stays for another try.
    // A file the server can never take did not stop the import: the others are
    // stored, and the grid shows them.
    QStringList linhas = LinhasDosProblemasListagem();
    bool interrompida = false;
    for (const archive::FalhaImportacao& falha : resultado.falhas) {
      linhas << QString::fromStdString(falha.arquivo + ": " + falha.motivo);
      interrompida = interrompida || falha.interrompe;
    }
    if (!interrompida) {
      Tratar([this] { BuscarNaGrade(modelo_->FiltroAtual()); });
      linhas << QString::fromStdString(archive::ResumoImportados(resultado)) + QLatin1Char('.');
    }
    dialogos_->Erro(this, linhas.join(QLatin1Char('\n')));
    return;
  }
  Tratar([this, importados = QString::fromStdString(archive::ResumoImportados(resultado))] {
    BuscarNaGrade(modelo_->FiltroAtual());
    memLista->clear();
    pastaListadaInvalida_ = false;
    if (problemasListagem_.empty()) {
      dialogos_->Mensagem(this, Icone::Informacao,
                          QStringLiteral("Importação concluída com sucesso: %1.").arg(importados));
      return;
    }
    // Every listed file is stored, but the listing left some out: they are named.
    QStringList linhas = LinhasDosProblemasListagem();
    problemasListagem_.clear();
    linhas << importados + QLatin1Char('.');
    dialogos_->Mensagem(this, Icone::Aviso, linhas.join(QLatin1Char('\n')));
  });
}

void TForm1::Edit1Change() {
  buscaDigitada_ = true;
  // Searched once connected (ConcluirInicio).
  if (estadoInicio_ == Inicio::Conectando) return;
  BuscarNaGrade(Edit1->text());
}

void TForm1::BuscarNaGrade(const archive::Filtro& filtro) {
  GarantirTrabalhadores();
  modelo_->Buscar(filtro, filtros_->Criterios());
}

void TForm1::FiltrosMudaram() {
  // Searched once connected (ConcluirInicio).
  if (estadoInicio_ == Inicio::Conectando) return;
  BuscarNaGrade(buscaDigitada_ ? archive::Filtro(Edit1->text()) : std::nullopt);
}

std::vector<int> TForm1::LinhasSelecionadas() const {
  std::vector<int> linhas;
  for (const QModelIndex& indice : DBGrid1->selectionModel()->selectedRows()) {
    linhas.push_back(indice.row());
  }
  std::sort(linhas.begin(), linhas.end());
  return linhas;
}

bool TForm1::TarefaEmAndamento() const { return tarefa_ && tarefa_->EmAndamento(); }

void TForm1::AtualizarAcoesSelecao() {
  const bool pode = DBGrid1->selectionModel()->hasSelection() && !TarefaEmAndamento();
  for (QPushButton* b : {btnImprimirSelecao, btnExportarSelecao, btnVerificarSelecao}) {
    b->setEnabled(pode);
  }
  for (QAction* acao : DBGrid1->actions()) acao->setEnabled(pode);
}

void TForm1::MostrarResultado(const QString& texto) {
  lblSituacao->setText(texto);
  lblSituacao->setToolTip(QString());
  lblSituacao->setVisible(!texto.isEmpty());
  avisosDanfeVisiveis_ = false;
}

void TForm1::IniciarTarefa(const QString& texto, TarefaAssincrona::Corpo corpo) {
  MostrarResultado(texto);
  if (!ImportacaoEmAndamento()) {
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
  }
  tarefa_->Iniciar(
      [this, corpo = std::move(corpo)](QSqlDatabase db, const TarefaAssincrona::Avancar& avancar,
                                       const std::atomic<bool>& parar) -> std::function<void()> {
        std::function<void()> concluir = corpo(std::move(db), avancar, parar);
        // Run from the event loop: an error of the result's handling ends in the error box.
        return [this, concluir = std::move(concluir)] {
          AtualizarAcoesSelecao();
          if (concluir) Tratar(concluir);
        };
      });
  AtualizarAcoesSelecao();
}

void TForm1::ImprimirSelecaoClick() {
  // Called from a button and the grid's menu: an error becomes the error box, never an
  // exception through the event loop.
  Tratar([&] {
    const std::vector<int> linhas = LinhasSelecionadas();
    if (linhas.empty() || TarefaEmAndamento()) return;
    GarantirTrabalhadores();
    std::vector<std::int64_t> codigos;
    QStringList chaves;
    for (const int linha : linhas) {
      codigos.push_back(modelo_->CodXML(linha));
      chaves << modelo_->Chave(linha).toString();
    }
    IniciarTarefa(QStringLiteral("Lendo %L1 nota(s) para imprimir…").arg(codigos.size()),
                  [this, codigos, chaves](QSqlDatabase db, const TarefaAssincrona::Avancar& avancar,
                                          const std::atomic<bool>& parar) -> std::function<void()> {
                    auto xmls = std::make_shared<std::vector<QByteArray>>(
                        LerXMLsDaSelecao(std::move(db), codigos, avancar, parar));
                    return [this, xmls, chaves] { ImprimirXMLs(*xmls, chaves); };
                  });
  });
}

void TForm1::ImprimirXMLs(const std::vector<QByteArray>& xmls, const QStringList& chaves) {
  MostrarResultado(QString());
  Tratar([&] {
    const CursorAtePrevia cursor(this);
    VexaNFe1.Notas.Clear();
    QStringList falhas;
    for (std::size_t i = 0; i < xmls.size(); ++i) {
      const QByteArray& xml = xmls[i];
      if (xml.isNull()) continue;  // deleted meanwhile
      const int antes = VexaNFe1.Notas.Count();
      QString falha;
      try {
        VexaNFe1.Notas.CarregarDeTexto(
            std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())));
        if (VexaNFe1.Notas.Count() == antes) falha = QStringLiteral("o XML guardado não tem NF-e");
      } catch (const std::exception& erro) {
        // A row that cannot be read stays out; the others are still printed.
        while (VexaNFe1.Notas.Count() > antes) VexaNFe1.Notas.Delete(VexaNFe1.Notas.Count() - 1);
        falha = QString::fromUtf8(erro.what());
      }
      if (!falha.isEmpty())
        falhas << chaves.value(static_cast<qsizetype>(i)) + QStringLiteral(": ") + falha;
    }
    // One job for them all: one preview, each invoice's pages numbered from its own
    // first page.
    if (VexaNFe1.Notas.Count() > 0) DANFe1.Imprimir(nullptr);
    MostrarAvisosDANFE();
    if (!falhas.isEmpty()) {
      dialogos_->Erro(
          this, QStringLiteral("%1 nota(s) não puderam ser lidas e ficaram fora da impressão:\n%2")
                    .arg(falhas.size())
                    .arg(falhas.join(QLatin1Char('\n'))));
    }
  });
}

void TForm1::VerificarSelecaoClick() {
  Tratar([&] {
    const std::vector<int> linhas = LinhasSelecionadas();
    if (linhas.empty() || TarefaEmAndamento()) return;
    GarantirTrabalhadores();
    std::vector<LinhaSelecionada> selecao;
    for (const int linha : linhas) {
      selecao.push_back({modelo_->CodXML(linha), modelo_->Chave(linha).toString()});
    }
    IniciarTarefa(
        QStringLiteral("Verificando a assinatura de %L1 nota(s)…").arg(selecao.size()),
        [this, selecao](QSqlDatabase db, const TarefaAssincrona::Avancar& avancar,
                        const std::atomic<bool>& parar) -> std::function<void()> {
          auto resultado = std::make_shared<VerificacaoDaSelecao>(
              VerificarSelecao(std::move(db), selecao, avancar, parar));
          return [this, resultado] {
            const VerificacaoDaSelecao& r = *resultado;
            QString resumo =
                QStringLiteral("Assinaturas: %L1 válida(s), %L2 inválida(s), %L3 sem assinatura")
                    .arg(r.validas)
                    .arg(r.invalidas)
                    .arg(r.semAssinatura);
            if (r.naoVerificadas > 0)
              resumo += QStringLiteral(", %L1 não verificada(s)").arg(r.naoVerificadas);
            resumo += QStringLiteral(". A cadeia do certificado não é verificada.");
            MostrarResultado(resumo);
            dialogos_->Relatorio(this, QStringLiteral("Verificação de assinatura"),
                                 resumo + QStringLiteral("\n\n") + r.relatorio);
          };
        });
  });
}

}  // namespace app
