/*
 * Implements the printer's half of the link with the component, plus print operations that only
 * throw until a derived class overrides them. Relinking and destruction write the component's
 * private pointer directly, and only linking to a new component calls its setter.
 */
#include "nfe/notas/danfe_interface.h"

#include "nfe/base/erros.h"
#include "nfe/notas/componente_nfe.h"

namespace nfe {

TVexaNFeDANFEClass::~TVexaNFeDANFEClass() {
  if (FVexaNFe != nullptr && FVexaNFe->FDANFE == this) FVexaNFe->FDANFE = nullptr;
}

void TVexaNFeDANFEClass::DefinirVexaNFe(TVexaNFe* vexa) {
  if (vexa == FVexaNFe) return;
  // Must run before FVexaNFe is overwritten, the only path here to the old component. Moving from
  // A to B clears A's pointer, stores B, then B's setter drops its own old printer and calls back
  // here, where the equality test ends the recursion.
  if (FVexaNFe != nullptr && FVexaNFe->FDANFE == this) FVexaNFe->FDANFE = nullptr;
  FVexaNFe = vexa;
  // Stored first, so the other side's setter sees this link in place and stops.
  if (vexa != nullptr) vexa->DefinirDANFE(this);
}

void TVexaNFeDANFEClass::NaoImplementado(const char* operacao) const {
  // NomeClasse is virtual, so the message names the derived printer when it overrides that method.
  throw EVexaNFeException(std::string(operacao) + " não implementado em: " + NomeClasse());
}

void TVexaNFeDANFEClass::Imprimir(const TNFe*) { NaoImplementado("Imprimir"); }
void TVexaNFeDANFEClass::ImprimirCancelado(const TNFe*) { NaoImplementado("ImprimirCancelado"); }
void TVexaNFeDANFEClass::ImprimirResumido(const TNFe*) { NaoImplementado("ImprimirResumido"); }
void TVexaNFeDANFEClass::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TVexaNFeDANFEClass::ImprimirDANFEResumidoPDF(const TNFe*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TVexaNFeDANFEClass::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TVexaNFeDANFEClass::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TVexaNFeDANFEClass::ImprimirINUTILIZACAO(const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAO");
}
void TVexaNFeDANFEClass::ImprimirINUTILIZACAOPDF(const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}

}  // namespace nfe
