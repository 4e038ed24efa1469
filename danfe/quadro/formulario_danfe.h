// The report form every DANFE layout derives from. A form lives for one invoice of one
// print request: it holds the invoice (not owned), a private copy of the settings it
// was handed, the limits of the additional-data boxes and its report, whose bands the
// layout adds when it is built and fills in the report's events. So what a layout
// changes while filling one invoice never carries over to the next.
#pragma once

#include <string>

#include "danfe/componente/componente_danfe.h"
#include "danfe/componente/layout_danfe.h"
#include "danfe/componente/parametros_danfe.h"
#include "danfe/motor/report.h"
#include "nfe/modelo/modelo.h"

namespace danfe {

// Layout kinds whose additional-data limits AjustarLimitesDadosAdicionais knows.
enum class TLimitesDadosAdicionais { Retrato = 1, Paisagem = 2 };

class TfrlDANFeRL : public FormularioDANFE {
 public:
  // dono is the component that asked for the print; it must outlive the form.
  explicit TfrlDANFeRL(TVexaNFeDANFeRL& dono) : dono_(&dono) { RLNFe.title = QStringLiteral("DANFe"); }

  // Takes the invoice (which must outlive the form) and a copy of the settings.
  void Receber(const nfe::TNFe& nfe, const ParametrosDANFE& parametros) {
    nfe_ = &nfe;
    parametros_ = parametros;
  }

  TVexaNFeDANFeRL& Dono() const { return *dono_; }
  // The invoice being printed; only after Receber.
  const nfe::TNFe& NFe() const { return *nfe_; }
  const ParametrosDANFE& Parametros() const { return parametros_; }

  // Portrait: 10 lines of 81 characters, and 129 characters a line after the items;
  // landscape: 12 lines of 142, and 204. Any other kind (an int cast to the enum)
  // leaves them as they are.
  void AjustarLimitesDadosAdicionais(TLimitesDadosAdicionais tipo);
  int MaxLinhasInfAd() const { return FMaxLinhasInfAd; }
  int CaracteresLinhaInfAd() const { return FCaracteresLinhaInfAd; }
  int CaracteresLinhaContinuacao() const { return FCaracteresLinhaContinuacao; }

  // Units taken from the width of left-aligned value boxes: 0 on paper and in the
  // preview, 10 in a PDF, whose text runs a little wider.
  int ReducaoLarguraCampos() const { return FReducaoLarguraCampos; }
  void DefinirReducaoLarguraCampos(int unidades) { FReducaoLarguraCampos = unidades; }

  // The text helpers with this form's settings and invoice.
  std::string QuebraLinha() const;
  double ManterDesPro(double desconto, double valorBruto) const;
  std::string ManterInfAdFisco() const;
  std::string ManterInfCompl() const;
  std::string ManterInfContr() const;
  std::string ManterObsFisco() const;
  std::string ManterProcreferenciado() const;

  motor::Report RLNFe;  // A4 portrait, the layout's bands
  // What filling the form changed or left out, for the user (drawing adds its own).
  QStringList Avisos;
  bool PreviewAcimaDasJanelas = false;  // keep the preview window above the others

 protected:
  int FMaxLinhasInfAd = 0;              // lines of the first page's additional-data box
  int FCaracteresLinhaInfAd = 0;        // characters a line of that box
  int FCaracteresLinhaContinuacao = 0;  // characters a line of the box after the items
  int FReducaoLarguraCampos = 0;

 private:
  TVexaNFeDANFeRL* dono_;
  const nfe::TNFe* nfe_ = nullptr;
  ParametrosDANFE parametros_;
};

}  // namespace danfe
