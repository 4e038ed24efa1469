// A layout that draws nothing: it records what the component hands it, keeps a form
// per invoice the way the frame does, and can be told to fail on a given call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "danfe/componente/componente_danfe.h"
#include "danfe/componente/layout_danfe.h"
#include "danfe/componente/registro_layouts.h"
#include "nfe/base/erros.h"
#include "nfe/modelo/modelo.h"

namespace danfe {

struct Chamada {
  const TVexaNFeDANFeRL* dono = nullptr;
  const nfe::TNFe* nfe = nullptr;
  ParametrosDANFE parametros;
  bool ultimaNota = false;
  const FormulariosDANFE* formularios = nullptr;
  std::size_t formulariosAntes = 0;  // forms already in the list when called
  std::string arquivoPDF;            // SalvarPDF only
};

class LayoutFalso : public LayoutDANFE {
 public:
  // Counts the forms alive, so a test sees every one freed.
  class Formulario : public FormularioDANFE {
   public:
    explicit Formulario(int& vivos) : vivos_(vivos) { ++vivos_; }
    ~Formulario() override { --vivos_; }

   private:
    int& vivos_;
  };

  void ImprimirRelatorio(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe,
                         const ParametrosDANFE& parametros, bool ultimaNota,
                         FormulariosDANFE& formularios) const override {
    chamadas.push_back({&dono, &nfe, parametros, ultimaNota, &formularios, formularios.size(), {}});
    formularios.push_back(std::make_unique<Formulario>(vivos));
    for (const std::string& aviso : avisos) dono.AnotarAviso(nfe.infNFe.ID.substr(3), aviso);
    if (static_cast<int>(chamadas.size()) == falharNaChamada) {
      throw nfe::EVexaNFeException("falha do layout");
    }
    if (ultimaNota) formularios.clear();
  }

  void SalvarPDF(TVexaNFeDANFeRL& dono, const nfe::TNFe& nfe, const ParametrosDANFE& parametros,
                 const std::string& arquivoPDF) const override {
    chamadas.push_back({&dono, &nfe, parametros, false, nullptr, 0, arquivoPDF});
  }

  mutable std::vector<Chamada> chamadas;
  mutable int vivos = 0;
  int falharNaChamada = 0;  // 1-based; 0 never fails
  std::vector<std::string> avisos;  // what each print says it changed
};

// Registers a layout for a kind for the life of a test, then puts back what was there.
class RegistroTemporario {
 public:
  RegistroTemporario(nfe::TvxTipoImpressao tipo, const LayoutDANFE* layout)
      : tipo_(tipo), anterior_(RegistrarLayoutDANFE(tipo, layout)) {}
  ~RegistroTemporario() { RegistrarLayoutDANFE(tipo_, anterior_); }
  RegistroTemporario(const RegistroTemporario&) = delete;
  RegistroTemporario& operator=(const RegistroTemporario&) = delete;

 private:
  nfe::TvxTipoImpressao tipo_;
  const LayoutDANFE* anterior_;
};

}  // namespace danfe
