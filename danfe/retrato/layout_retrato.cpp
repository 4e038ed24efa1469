#include "danfe/retrato/layout_retrato.h"

#include "danfe/retrato/textos_retrato.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "danfe/componente/registro_layouts.h"
#include "danfe/motor/pdf_export.h"
#include "danfe/motor/preparation.h"
#include "danfe/motor/print_output.h"
#include "nfe/base/erros.h"
#include "nfe/base/texto.h"

namespace danfe {

namespace {

class LayoutRetrato : public LayoutDANFE {
 public:
  void ImprimirRelatorio(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe, const ParametrosDANFE& parametros,
                         bool ultimaNota, FormulariosDANFE& formularios) const override {
    formularios.push_back(CriarFormularioRetrato(dono, nfe, parametros, 0));
    if (!ultimaNota) return;
    try {
      std::vector<motor::Report*> relatorios;
      for (const auto& formulario : formularios)
        relatorios.push_back(&static_cast<TfrlDANFeRLRetrato&>(*formulario).Relatorio());
      const motor::PreparedDocument documento = motor::Prepare(relatorios);
      motor::PrintSettings ajustes;
      ajustes.printerName = Q(parametros.Impressora);
      ajustes.copies = motor::EffectiveCopies(parametros.NumCopias);
      ajustes.showPrintDialog = !parametros.MostrarPreview && parametros.Impressora.empty();
      ajustes.jobName = relatorios.front()->title;
      motor::QtPrintOutput saida;
      if (parametros.MostrarPreview) saida.Preview(documento, ajustes);
      else saida.Print(documento, ajustes);
    } catch (...) {
      formularios.clear();
      throw;
    }
    formularios.clear();
  }

  void SalvarPDF(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe, const ParametrosDANFE& parametros,
                 const std::string& arquivoPDF) const override {
    if (nfe::Aparar(arquivoPDF).empty())
      throw nfe::EVexaNFeException("Erro ao gerar PDF. Arquivo não informado");
    const QFileInfo arquivo(Q(arquivoPDF));
    if (!QDir().mkpath(arquivo.absolutePath()))
      throw nfe::EVexaNFeException("Erro ao gerar PDF. Diretório: " + arquivo.absolutePath().toStdString() +
                                   " não pode ser criado");
    auto formulario = CriarFormularioRetrato(dono, nfe, parametros, 10);
    const motor::PreparedDocument documento = motor::Prepare(formulario->Relatorio());
    motor::PdfInfo info;
    info.title = QStringLiteral("DANFE - Nota fiscal nº ") + QString::number(nfe.Ide.nNF);
    motor::WritePdfFile(documento, info, arquivo.absoluteFilePath());
  }
};

}  // namespace

std::unique_ptr<TfrlDANFeRLRetrato> CriarFormularioRetrato(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                                           const ParametrosDANFE& parametros,
                                                           int reducaoLarguraCampos) {
  auto formulario = std::make_unique<TfrlDANFeRLRetrato>(dono);
  formulario->Receber(nfe, parametros);
  formulario->DefinirReducaoLarguraCampos(reducaoLarguraCampos);
  return formulario;
}

void RegistrarLayoutRetrato() {
  static const LayoutRetrato layout;
  RegistrarLayoutDANFE(nfe::TvxTipoImpressao::tiRetrato, &layout);
}

}  // namespace danfe
