#include "nfe/notas/danfe_interface.h"

#include "nfe/notas/componente_nfe.h"

namespace nfe {

TVexaNFeDANFEClass::~TVexaNFeDANFEClass() {
  if (FVexaNFe != nullptr && FVexaNFe->FDANFE == this) FVexaNFe->FDANFE = nullptr;
}

void TVexaNFeDANFEClass::DefinirVexaNFe(TVexaNFe* vexa) {
  if (vexa == FVexaNFe) return;
  if (FVexaNFe != nullptr && FVexaNFe->FDANFE == this) FVexaNFe->FDANFE = nullptr;
  FVexaNFe = vexa;
  // Stored first, so the other side's setter sees this link in place and stops.
  if (vexa != nullptr) vexa->DefinirDANFE(this);
}

}  // namespace nfe
