// What the component asks of a DANFE layout: the two entry points it calls once per
// invoice. A layout is the class-level side of a report form (the frame implements the
// entry points for every form class); the component never sees the forms themselves,
// only the list that keeps a batch's forms alive until its last invoice is printed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "danfe/componente/parametros_danfe.h"

namespace nfe {
class TNFe;
}

namespace danfe {

class TVexaNFeDANFeRL;

// A report form prepared for one invoice of a batch.
class FormularioDANFE {
 public:
  FormularioDANFE() = default;
  FormularioDANFE(const FormularioDANFE&) = delete;
  FormularioDANFE& operator=(const FormularioDANFE&) = delete;
  virtual ~FormularioDANFE() = default;
};

// The forms of one print request, in invoice order. Owned by the request, so every
// form is freed when it ends, by an error as much as by the last invoice.
using FormulariosDANFE = std::vector<std::unique_ptr<FormularioDANFE>>;

class LayoutDANFE {
 public:
  LayoutDANFE() = default;
  LayoutDANFE(const LayoutDANFE&) = delete;
  LayoutDANFE& operator=(const LayoutDANFE&) = delete;
  virtual ~LayoutDANFE() = default;

  // Prepares a form for nfe with the settings and appends it to formularios. When
  // ultimaNota is set, all forms of the list become one job, shown in the preview or
  // printed, and the list is emptied. nfe and dono must outlive the list's forms.
  virtual void ImprimirRelatorio(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                                 const ParametrosDANFE& parametros, bool ultimaNota,
                                 FormulariosDANFE& formularios) const = 0;
  // Writes the DANFE of nfe to arquivoPDF (parametros.MostrarPreview is off). Raises
  // EVexaNFeException when the file name is blank or its folder cannot be created.
  virtual void SalvarPDF(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                         const ParametrosDANFE& parametros,
                         const std::string& arquivoPDF) const = 0;
};

}  // namespace danfe
