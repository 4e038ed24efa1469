// The frame's entry points with a small form (a header with the invoice number and the
// page field, one tall band per item) and an output that records the jobs it is given
// instead of showing or printing them. The invoices reach the frame through the
// component, as they do in the program.
#include "danfe/quadro/layout_quadro.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "danfe/componente/caminho_pdf.h"
#include "danfe/componente/componente_danfe.h"
#include "danfe/componente/layout_falso.h"
#include "danfe/motor/motor_teste.h"
#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/notas/componente_nfe.h"

namespace danfe {
namespace {

using motor::teste::Textos;

// The frame creates and destroys the forms itself, so a test never holds one. What it needs to
// know or steer therefore sits in static members: how many forms are alive, whether preparing
// should fail, and the width reduction seen at each preparation.
class FormularioTeste : public TfrlDANFeRL {
 public:
  explicit FormularioTeste(TVexaNFeDANFeRL& dono) : TfrlDANFeRL(dono) {
    ++vivos;
    motor::Band& cabecalho = RLNFe.AddBand(motor::BandKind::PageHeader, 40);
    // Added before the other labels, so it is the first text of a page; SaidaGravada::Paginas
    // reads the invoice number from there. Its text waits for beforePrepare, since no invoice is
    // known during construction.
    numero_ = cabecalho.Add<motor::Label>(QRectF(0, 0, 300, 16), QString());
    cabecalho.Add<motor::Label>(QRectF(400, 0, 200, 16), QStringLiteral("FL. {page}/{pages}"));
    motor::SubDetail& itens = RLNFe.AddSubDetail();
    itens.AddBand(400);  // two items a page
    // Records count from zero and end at the first false. NFe() is asked at each call because the
    // invoice arrives after the constructor has run.
    itens.onRecord = [this](int registro) { return registro < NFe().Det.Count(); };
    // The throw comes before anything is recorded, so a failed preparation adds nothing to
    // reducoesVistas.
    RLNFe.beforePrepare = [this](motor::Report&) {
      if (falharAoPreparar) throw std::runtime_error("falha ao preparar");
      reducoesVistas.push_back(ReducaoLarguraCampos());
      numero_->text = QStringLiteral("NF %1").arg(NFe().Ide.nNF);
    };
  }
  ~FormularioTeste() override { --vivos; }

  static inline int vivos = 0;
  static inline bool falharAoPreparar = false;
  static inline std::vector<int> reducoesVistas;

 private:
  motor::Label* numero_;
};

// One call to the output, reduced to what the tests compare.
struct Job {
  QStringList paginas;  // each page's first text and its number: "NF 1 1/2"
  motor::PrintSettings impressao;
  bool previa;
};

// Takes the page texts and settings out of the document during the call, so the tests can compare
// them after the frame has freed its forms.
class SaidaGravada : public motor::PrintOutput {
 public:
  void Preview(const motor::PreparedDocument& documento, const motor::PrintSettings& s) override {
    jobs.push_back({Paginas(documento), s, true});
  }
  bool Print(const motor::PreparedDocument& documento, const motor::PrintSettings& s) override {
    jobs.push_back({Paginas(documento), s, false});
    return true;
  }

  std::vector<Job> jobs;

 private:
  // For each page joins its first text with its number and count. value(0) yields an empty string
  // on a page without text, so such a page shows up as a mismatch instead of stopping the run.
  static QStringList Paginas(const motor::PreparedDocument& documento) {
    QStringList paginas;
    for (const motor::PreparedPage& pagina : documento.pages) {
      paginas.append(QStringLiteral("%1 %2/%3")
                         .arg(Textos(pagina).value(0))
                         .arg(pagina.pageNumber)
                         .arg(pagina.pageCount));
    }
    return paginas;
  }
};

class Quadro : public ::testing::Test {
 protected:
  // The static members outlive each test, so a failure flag or a recorded value would otherwise
  // leak into the next one.
  void SetUp() override {
    FormularioTeste::vivos = 0;
    FormularioTeste::falharAoPreparar = false;
    FormularioTeste::reducoesVistas.clear();
    danfe.DefinirVexaNFe(&vexa);
  }
  // Runs while the fixture's members still exist, so the forms must have been freed by the call
  // under test and not merely by the fixture's destruction.
  void TearDown() override { EXPECT_EQ(FormularioTeste::vivos, 0) << "a form was not freed"; }

  // The ID is "NFe" and 44 digits: 25 fixed, ten carrying nNF, nine fixed. It differs per invoice,
  // which gives each PDF its own name. The returned reference points into the component's list,
  // and one test still reads it after adding a second invoice.
  nfe::TNFe& Nota(int nNF, int itens) {
    nfe::TNFe& nota = vexa.Notas.Add().NFe;
    nota.Ide.nNF = nNF;
    nota.infNFe.ID = "NFe3518031122233300018155001" + std::to_string(1000000000 + nNF) + "100000123";
    for (int i = 0; i < itens; ++i) nota.Det.Add();
    return nota;
  }

  // The declaration order matters. The layout keeps the address of saida and the registration that
  // of layout, so each is built after what it points to and destroyed before it.
  SaidaGravada saida;
  LayoutQuadro layout = LayoutDoFormulario<FormularioTeste>(&saida);
  RegistroTemporario registro{nfe::TvxTipoImpressao::tiRetrato, &layout};
  nfe::TVexaNFe vexa;
  TVexaNFeDANFeRL danfe;
};

// A null invoice means all those in the component. At two items a page, three items give pages 1/2
// and 2/2, one item gives 1/1, and an invoice without items still prints its header page.
TEST_F(Quadro, ABatchIsOneJobInListOrderNumberedPerInvoice) {
  Nota(1, 3);
  Nota(2, 1);
  Nota(3, 0);
  danfe.Imprimir(nullptr);
  ASSERT_EQ(saida.jobs.size(), 1u);
  EXPECT_TRUE(saida.jobs[0].previa);
  EXPECT_EQ(saida.jobs[0].paginas,
            QStringList({"NF 1 1/2", "NF 1 2/2", "NF 2 1/1", "NF 3 1/1"}));
  EXPECT_EQ(saida.jobs[0].impressao.previewTitle, "DANFe");
}

// The first three settings go into the component; the last three are what the output must receive.
struct CasoSaida {
  const char* nome;
  bool mostrarPreview;
  const char* impressora;
  int numCopias;
  bool previa;
  bool dialogo;
  int copias;
};

// Quadro is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Saida : public Quadro, public ::testing::WithParamInterface<CasoSaida> {};

TEST_P(Saida, PreviewPrinterDialogAndCopies) {
  const CasoSaida& caso = GetParam();
  danfe.MostrarPreview = caso.mostrarPreview;
  danfe.Impressora = caso.impressora;
  danfe.NumCopias = caso.numCopias;
  danfe.Imprimir(&Nota(7, 1));
  ASSERT_EQ(saida.jobs.size(), 1u);
  EXPECT_EQ(saida.jobs[0].previa, caso.previa);
  EXPECT_EQ(saida.jobs[0].impressao.showPrintDialog, caso.dialogo);
  EXPECT_EQ(saida.jobs[0].impressao.printerName, QString(caso.impressora));
  EXPECT_EQ(saida.jobs[0].impressao.copies, caso.copias);
}

// The dialog appears only when there is neither a preview nor a printer name. A preview wins over
// a named printer, yet the name is still passed on. Copies below one, such as 0 or -3, become 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, Saida,
    ::testing::Values(CasoSaida{"PreviewWithoutDialog", true, "", 1, true, false, 1},
                      CasoSaida{"NoPrinterNamedAsksTheUser", false, "", 1, false, true, 1},
                      CasoSaida{"NamedPrinterPrintsDirectly", false, "Laser", 2, false, false, 2},
                      CasoSaida{"NoCopiesIsOne", false, "Laser", 0, false, false, 1},
                      CasoSaida{"NegativeCopiesIsOne", false, "Laser", -3, false, false, 1},
                      CasoSaida{"PreviewWithAPrinterName", true, "Laser", 0, true, false, 1}),
    [](const ::testing::TestParamInfo<CasoSaida>& caso) { return std::string(caso.param.nome); });

// The flag is shared by the forms, so the first one to be prepared throws. The exception has to
// reach the caller, and no job may go out for part of the batch.
TEST_F(Quadro, AFailingLastInvoiceFreesEveryFormOfTheBatch) {
  Nota(1, 1);
  Nota(2, 1);
  FormularioTeste::falharAoPreparar = true;
  EXPECT_THROW(danfe.Imprimir(nullptr), std::runtime_error);
  EXPECT_TRUE(saida.jobs.empty());
  // TearDown checks that no form is left alive.
}

// The same invoice goes through both routes, print first and PDF second, so the recorded
// reductions 0 and 10 come from the route alone.
TEST_F(Quadro, ValueBoxesAreNarrowedOnlyInAPDF) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  nfe::TNFe& nota = Nota(1, 1);
  danfe.Imprimir(&nota);
  danfe.DefinirPathPDF(pasta.path().toStdString());
  danfe.ImprimirDANFEPDF(&nota);
  EXPECT_EQ(FormularioTeste::reducoesVistas, std::vector<int>({0, 10}));
}

// Runs a poppler tool and returns what it printed.
QString Rodar(const QString& programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  // A tool that is missing, runs past a minute or crashes is reported here. The empty result then
  // also fails the caller's own checks.
  if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << programa.toStdString() << " did not run";
    return {};
  }
  return QString::fromUtf8(processo.readAllStandardOutput());
}

// pdfinfo prints one "Name:   value" per line. The multiline option makes ^ and $ match at each
// line, so a name inside another field's value is not taken. An absent field gives an empty
// string.
QString CampoInfo(const QString& saida, const QString& campo) {
  const auto achado = QRegularExpression(QStringLiteral("^") + campo + QStringLiteral(":\\s*(.*)$"),
                                         QRegularExpression::MultilineOption)
                          .match(saida);
  return achado.hasMatch() ? achado.captured(1).trimmed() : QString();
}

TEST_F(Quadro, APDFPerInvoiceInAFolderMadeWithItsParents) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  nfe::TNFe& nota = Nota(1234, 3);
  nota.Ide.dEmi = nfe::CombinarDataHora(nfe::CodificarData(2018, 3, 2), nfe::CodificarHora(14, 5, 9));
  nota.Dest.xNome = "JOSÉ DA SILVA";
  nota.Dest.CNPJCPF = "12345678909";
  nota.Total.ICMSTot.vNF = 1234567.5;
  Nota(5, 1);
  // Neither a nor b exists yet, so both levels have to be created.
  danfe.DefinirPathPDF(pasta.path().toStdString() + "/a/b");
  danfe.ImprimirDANFEPDF(nullptr);

  const std::string primeiro = pasta.path().toStdString() + "/a/b/" +
                               NomeArquivoPDF(nota.infNFe.ID);
  ASSERT_TRUE(std::filesystem::exists(primeiro));
  EXPECT_TRUE(std::filesystem::exists(danfe.ArquivoPDF()));  // the second invoice's
  EXPECT_NE(danfe.ArquivoPDF(), primeiro);

  const QString info = Rodar(QStringLiteral("pdfinfo"), {QString::fromStdString(primeiro)});
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Title")), "DANFE - Nota fiscal nº 000.001.234");
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Keywords")),
            "Número:000.001.234; Data de emissão: 02/03/2018; Destinatário: JOSÉ DA SILVA; "
            "CNPJ: 12345678909; Valor total: 1.234.567,50");
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Author")), "QUELTRA");
  EXPECT_TRUE(CampoInfo(info, QStringLiteral("Creator")).contains("QUELTRA"));
  // Three items at two a page.
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Pages")), "2");
  const QString texto = Rodar(QStringLiteral("pdftotext"), {QString::fromStdString(primeiro), "-"});
  EXPECT_TRUE(texto.contains("NF 1234")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("FL. 2/2")) << texto.toStdString();
  EXPECT_TRUE(saida.jobs.empty());  // nothing previewed or printed
}

TEST_F(Quadro, ABareFileNameGoesIntoTheProgramsFolder) {
  // The program's folder is shared, unlike a temporary one, so the process id keeps parallel runs
  // apart and the file is removed by hand below.
  const std::string nome = "queltra-quadro-teste-" + std::to_string(::getpid()) + ".pdf";
  const std::string esperado = PastaDoPrograma() + nome;
  layout.SalvarPDF(danfe, Nota(9, 1), danfe.Parametros(), nome);
  EXPECT_TRUE(std::filesystem::exists(esperado));
  std::filesystem::remove(esperado);
}

TEST_F(Quadro, PDFDestinationErrorsWriteNothing) {
  nfe::TNFe& nota = Nota(9, 1);
  try {
    // A name made only of blanks counts as no name.
    layout.SalvarPDF(danfe, nota, danfe.Parametros(), "   ");
    ADD_FAILURE() << "no error";
  } catch (const nfe::EVexaNFeException& e) {
    EXPECT_STREQ(e.what(), "Erro ao gerar PDF. Arquivo não informado");
  }

  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const std::string arquivo = pasta.path().toStdString() + "/arquivo";
  // The temporary stream closes at the end of this statement, so the file exists before the next
  // call. No folder can be made below a plain file, whatever the user's rights, which makes the
  // failure dependable.
  std::ofstream(arquivo) << "x";  // a file where a folder should be
  try {
    layout.SalvarPDF(danfe, nota, danfe.Parametros(), arquivo + "/sub/danfe.pdf");
    ADD_FAILURE() << "no error";
  } catch (const nfe::EVexaNFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao gerar PDF. Diretório: " + arquivo + "/sub não pode ser criado");
  }
  EXPECT_TRUE(FormularioTeste::reducoesVistas.empty());  // nothing was prepared
}

}  // namespace
}  // namespace danfe
