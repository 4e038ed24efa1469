// The NF-e component: its settings, its invoice list and its link to a DANFE printer.
// Everything the archive does with an invoice file goes through it: empty the list,
// load a file or a stored text, print the list, read the first invoice's XML text.
#pragma once

#include <string>
#include <string_view>

#include "nfe/notas/configuracoes_nfe.h"
#include "nfe/notas/danfe_interface.h"
#include "nfe/notas/notas_fiscais.h"

namespace nfe {

class TNFe;

// Owns its settings and its invoice list; points at its linked DANFE printer (see
// danfe_interface.h for the two-sided link). One thread at a time: a program that loads
// on several threads gives each its own component.
class TVexaNFe {
 public:
  TVexaNFe() = default;
  TVexaNFe(const TVexaNFe&) = delete;
  TVexaNFe& operator=(const TVexaNFe&) = delete;
  // Clears the linked printer's VexaNFe when it still points here.
  ~TVexaNFe();

  static constexpr std::string_view About() { return "VexaNFe Ver: 2.0.0a"; }

  TVexaNFeDANFEClass* DANFE() const { return FDANFE; }
  // Links the printer (null unlinks). The same value again does nothing; otherwise
  // the old printer's back link is cleared when it pointed here, and the new
  // printer's VexaNFe becomes this component (its old component is unlinked).
  void DefinirDANFE(TVexaNFeDANFEClass* danfe);

  // The 36 characters printed and bar-coded on the DANFE of a contingency emission:
  // state, emission type, recipient CNPJ/CPF (letters kept: a CNPJ of 2026), value in
  // centavos, ICMS and ICMS ST flags, day of issue and a modulus-11 check digit (0
  // when a piece holds anything but digits and upper-case letters).
  std::string DadosContingencia(const TNFe& nfe) const;

  TConfiguracoesNFe Configuracoes;
  TNotasFiscais Notas{this};

 private:
  friend class TVexaNFeDANFEClass;  // keeps its side of the link without calling back
  TVexaNFeDANFEClass* FDANFE = nullptr;
};

}  // namespace nfe
