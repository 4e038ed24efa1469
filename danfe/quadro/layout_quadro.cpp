/*
 * Turns invoices into printed batches or single PDF files. Both ways start in CriarFormulario,
 * which makes a form and hands it the invoice and settings. Printing then spreads over several
 * calls: the forms pile up in the caller's list until the last invoice sends them through
 * ImprimirLote as one job. A PDF uses one local form and leaves that list alone. Either way the
 * field reduction is set before motor::Prepare, and the warnings are collected after it, because
 * preparing is what lays out the form.
 */
#include "danfe/quadro/layout_quadro.h"

#include <optional>
#include <vector>

#include "danfe/motor/preparation.h"
#include "danfe/quadro/destino_pdf.h"
#include "danfe/quadro/informacoes_pdf.h"
#include "nfe/base/chave_acesso.h"
#include "nfe/base/erros.h"

namespace danfe {
namespace {

// Units taken from left-aligned value boxes: Qt's PDF text runs a little wider than
// the printer's, so the boxes leave it room there.
constexpr int kReducaoPapel = 0;
constexpr int kReducaoPDF = 10;

// The output is built on the first call, so even a layout constructed during static initialisation
// finds it ready. Layouts made without an output of their own share this one.
motor::PrintOutput& SaidaPadrao() {
  static motor::QtPrintOutput saida;
  return saida;
}

// Frees the batch's forms when the last invoice's handling ends, by return or by
// exception: the job needed them all alive until then, and nobody needs them after.
class LiberarFormularios {
 public:
  // Keeps a reference to the caller's list, so the list must outlive this object.
  explicit LiberarFormularios(FormulariosDANFE& formularios) : formularios_(formularios) {}
  ~LiberarFormularios() { formularios_.clear(); }
  // A copy would empty the list when it ended, while the job might still be using the forms.
  LiberarFormularios(const LiberarFormularios&) = delete;
  LiberarFormularios& operator=(const LiberarFormularios&) = delete;

 private:
  FormulariosDANFE& formularios_;
};

// Hands the form's warnings and those of its pages in the job to the component.
void AnotarAvisos(const TfrlDANFeRL& formulario, const motor::PreparedDocument& documento, int relatorio) {
  // The form's own warnings come first, then those of its pages that are not among them yet, so a
  // text found in both is reported once.
  QStringList avisos = formulario.Avisos;
  for (const QString& aviso : documento.Warnings(relatorio))
    if (!avisos.contains(aviso)) avisos.append(aviso);
  // An invoice without a valid key is still named by its Id as it reads.
  const std::string& id = formulario.NFe().infNFe.ID;
  const std::optional<nfe::ChaveAcesso> lida = nfe::ChaveAcesso::DoId(id);
  const std::string chave = lida ? std::string(lida->Texto()) : id;
  for (const QString& aviso : avisos) formulario.Dono().AnotarAviso(chave, aviso.toStdString());
}

}  // namespace

LayoutQuadro::LayoutQuadro(Fabrica fabrica, motor::PrintOutput* saida)
    : fabrica_(std::move(fabrica)), saida_(saida != nullptr ? saida : &SaidaPadrao()) {}

std::unique_ptr<TfrlDANFeRL> LayoutQuadro::CriarFormulario(TVexaNFeDANFeRL& dono,
                                                           const nfe::TNFe& nfe,
                                                           const ParametrosDANFE& parametros) const {
  std::unique_ptr<TfrlDANFeRL> formulario = fabrica_(dono);
  // The form has its invoice before any caller goes on, since AnotarAvisos later reads the invoice
  // back from the form.
  formulario->Receber(nfe, parametros);
  return formulario;
}

void LayoutQuadro::ImprimirRelatorio(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                     const ParametrosDANFE& parametros, bool ultimaNota,
                                     FormulariosDANFE& formularios) const {
  // Armed before the form is made, so a failure in CriarFormulario on the last invoice also
  // empties the list. With three invoices, calls one and two just append, and call three appends,
  // prints three forms and clears them.
  std::optional<LiberarFormularios> liberar;
  if (ultimaNota) liberar.emplace(formularios);
  std::unique_ptr<TfrlDANFeRL> formulario = CriarFormulario(dono, nfe, parametros);
  formulario->DefinirReducaoLarguraCampos(kReducaoPapel);
  formularios.push_back(std::move(formulario));
  if (ultimaNota) ImprimirLote(formularios, parametros);
}

// The settings are those passed with the last invoice, and they decide printer, copies and preview
// for the whole batch.
void LayoutQuadro::ImprimirLote(const FormulariosDANFE& formularios,
                                const ParametrosDANFE& parametros) const {
  std::vector<motor::Report*> relatorios;
  // Runs parallel to relatorios: entry i of both comes from the same form, which lets i serve as
  // the report index in AnotarAvisos.
  std::vector<const TfrlDANFeRL*> doLote;
  bool acimaDasJanelas = false;
  for (const std::unique_ptr<FormularioDANFE>& item : formularios) {
    auto* formulario = dynamic_cast<TfrlDANFeRL*>(item.get());
    // Thrown while the list is still being gathered, so a mixed batch prints nothing at all.
    if (formulario == nullptr) {
      throw nfe::EVexaNFeException("Formulário de DANFE de outro tipo no mesmo lote");
    }
    relatorios.push_back(&formulario->RLNFe);
    doLote.push_back(formulario);
    // One form that asks for it is enough to keep the preview of the whole batch on top.
    acimaDasJanelas = acimaDasJanelas || formulario->PreviewAcimaDasJanelas;
  }
  if (relatorios.empty()) return;
  const motor::PreparedDocument documento = motor::Prepare(relatorios);
  // Must follow Prepare: a form can add to its Avisos while it is being prepared, as the portrait
  // form does for a logo it cannot load.
  for (size_t i = 0; i < doLote.size(); ++i) AnotarAvisos(*doLote[i], documento, static_cast<int>(i));

  motor::PrintSettings impressao;
  impressao.printerName = QString::fromStdString(parametros.Impressora);
  impressao.copies = motor::EffectiveCopies(parametros.NumCopias);
  impressao.showPrintDialog = !parametros.MostrarPreview && parametros.Impressora.empty();
  impressao.previewTitle = QStringLiteral("DANFe");
  impressao.previewOnTop = acimaDasJanelas;
  if (parametros.MostrarPreview) {
    saida_->Preview(documento, impressao);
  } else {
    saida_->Print(documento, impressao);
  }
}

void LayoutQuadro::SalvarPDF(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                             const ParametrosDANFE& parametros,
                             const std::string& arquivoPDF) const {
  const std::unique_ptr<TfrlDANFeRL> formulario = CriarFormulario(dono, nfe, parametros);
  // Settled before the pages are prepared, so a failure here costs no layout work.
  const std::string destino = PrepararDestinoPDF(arquivoPDF);
  formulario->DefinirReducaoLarguraCampos(kReducaoPDF);
  const motor::PreparedDocument documento = motor::Prepare(formulario->RLNFe);
  AnotarAvisos(*formulario, documento, 0);
  motor::WritePdfFile(documento, InformacoesPDF(nfe), QString::fromStdString(destino));
}

}  // namespace danfe
