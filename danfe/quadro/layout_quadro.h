// The entry points of a DANFE form class: how one invoice at a time becomes a form,
// how the forms of a batch become one preview or print job, and how one form becomes
// a PDF file. A layout registers a LayoutQuadro that makes its own forms.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "danfe/componente/layout_danfe.h"
#include "danfe/motor/print_output.h"
#include "danfe/quadro/formulario_danfe.h"

namespace danfe {

class LayoutQuadro : public LayoutDANFE {
 public:
  using Fabrica = std::function<std::unique_ptr<TfrlDANFeRL>(TVexaNFeDANFeRL& dono)>;

  // fabrica makes a form of the layout's class. saida shows and prints the jobs (not
  // owned; it must outlive the layout); null means the real preview and printers.
  explicit LayoutQuadro(Fabrica fabrica, motor::PrintOutput* saida = nullptr);

  // Makes a form for nfe with the settings and appends it to formularios. On the last
  // invoice, prepares every form of the list as one job (pages numbered from 1 for
  // each invoice), previews it (MostrarPreview) or prints it (NumCopias copies, below
  // 1 one; on the printer named by Impressora, compared without regard to case, or on
  // the current one when no name matches; the print dialog only when there is neither
  // preview nor a printer name), then frees every form, also when any of it fails.
  void ImprimirRelatorio(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                         const ParametrosDANFE& parametros, bool ultimaNota,
                         FormulariosDANFE& formularios) const override;

  // Makes a form for nfe and writes its pages to arquivoPDF (PrepararDestinoPDF) with
  // the document information of InformacoesPDF. The form is freed in every case.
  void SalvarPDF(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe, const ParametrosDANFE& parametros,
                 const std::string& arquivoPDF) const override;

 private:
  std::unique_ptr<TfrlDANFeRL> CriarFormulario(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                               const ParametrosDANFE& parametros) const;
  // Prepares the forms as one job and shows or prints it.
  void ImprimirLote(const FormulariosDANFE& formularios, const ParametrosDANFE& parametros) const;

  Fabrica fabrica_;
  motor::PrintOutput* saida_;
};

// The LayoutQuadro of form class Formulario (built from the owner component).
template <typename Formulario>
LayoutQuadro LayoutDoFormulario(motor::PrintOutput* saida = nullptr) {
  return LayoutQuadro(
      [](TVexaNFeDANFeRL& dono) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<Formulario>(dono);
      },
      saida);
}

}  // namespace danfe
