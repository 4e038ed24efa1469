#include "danfe/quadro/layout_quadro.h"

#include <optional>
#include <vector>

#include "danfe/motor/preparation.h"
#include "danfe/quadro/destino_pdf.h"
#include "danfe/quadro/informacoes_pdf.h"
#include "nfe/base/erros.h"

namespace danfe {
namespace {

// Units taken from left-aligned value boxes: Qt's PDF text runs a little wider than
// the printer's, so the boxes leave it room there.
constexpr int kReducaoPapel = 0;
constexpr int kReducaoPDF = 10;

motor::PrintOutput& SaidaPadrao() {
  static motor::QtPrintOutput saida;
  return saida;
}

// Frees the batch's forms when the last invoice's handling ends, by return or by
// exception: the job needed them all alive until then, and nobody needs them after.
class LiberarFormularios {
 public:
  explicit LiberarFormularios(FormulariosDANFE& formularios) : formularios_(formularios) {}
  ~LiberarFormularios() { formularios_.clear(); }
  LiberarFormularios(const LiberarFormularios&) = delete;
  LiberarFormularios& operator=(const LiberarFormularios&) = delete;

 private:
  FormulariosDANFE& formularios_;
};

}  // namespace

LayoutQuadro::LayoutQuadro(Fabrica fabrica, motor::PrintOutput* saida)
    : fabrica_(std::move(fabrica)), saida_(saida != nullptr ? saida : &SaidaPadrao()) {}

std::unique_ptr<TfrlDANFeRL> LayoutQuadro::CriarFormulario(TVexaNFeDANFeRL& dono,
                                                           const nfe::TNFe& nfe,
                                                           const ParametrosDANFE& parametros) const {
  std::unique_ptr<TfrlDANFeRL> formulario = fabrica_(dono);
  formulario->Receber(nfe, parametros);
  return formulario;
}

void LayoutQuadro::ImprimirRelatorio(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                     const ParametrosDANFE& parametros, bool ultimaNota,
                                     FormulariosDANFE& formularios) const {
  std::optional<LiberarFormularios> liberar;
  if (ultimaNota) liberar.emplace(formularios);
  std::unique_ptr<TfrlDANFeRL> formulario = CriarFormulario(dono, nfe, parametros);
  formulario->DefinirReducaoLarguraCampos(kReducaoPapel);
  formularios.push_back(std::move(formulario));
  if (ultimaNota) ImprimirLote(formularios, parametros);
}

void LayoutQuadro::ImprimirLote(const FormulariosDANFE& formularios,
                                const ParametrosDANFE& parametros) const {
  std::vector<motor::Report*> relatorios;
  bool acimaDasJanelas = false;
  for (const std::unique_ptr<FormularioDANFE>& item : formularios) {
    auto* formulario = dynamic_cast<TfrlDANFeRL*>(item.get());
    if (formulario == nullptr) {
      throw nfe::EVexaNFeException("Formulário de DANFE de outro tipo no mesmo lote");
    }
    relatorios.push_back(&formulario->RLNFe);
    acimaDasJanelas = acimaDasJanelas || formulario->PreviewAcimaDasJanelas;
  }
  if (relatorios.empty()) return;
  const motor::PreparedDocument documento = motor::Prepare(relatorios);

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
  const std::string destino = PrepararDestinoPDF(arquivoPDF);
  formulario->DefinirReducaoLarguraCampos(kReducaoPDF);
  const motor::PreparedDocument documento = motor::Prepare(formulario->RLNFe);
  motor::WritePdfFile(documento, InformacoesPDF(nfe), QString::fromStdString(destino));
}

}  // namespace danfe
