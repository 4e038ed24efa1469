// What the NF-e component needs of a DANFE printer, and the two-sided link between
// them: each side points at the other, setting one side sets the other, and the side
// that dies first clears the survivor's pointer, so neither ever holds a dangling one.
#pragma once

#include "nfe/modelo/enumeracoes.h"

namespace nfe {

class TNFe;
class TVexaNFe;

class TVexaNFeDANFEClass {
 public:
  TVexaNFeDANFEClass() = default;
  TVexaNFeDANFEClass(const TVexaNFeDANFEClass&) = delete;
  TVexaNFeDANFEClass& operator=(const TVexaNFeDANFEClass&) = delete;
  // Clears the linked component's DANFE when it still points here.
  virtual ~TVexaNFeDANFEClass();

  // Prints nfe, or, when nfe is null, every invoice of the linked component's list
  // in order. Errors are EVexaNFeException; nothing is shown here.
  virtual void Imprimir(const TNFe* nfe) = 0;
  // The layout this printer produces; a new invoice takes it as its tpImp.
  virtual TvxTipoImpressao TipoDANFE() const = 0;

  TVexaNFe* VexaNFe() const { return FVexaNFe; }
  // Links this printer to vexa (null unlinks). The same value again does nothing;
  // otherwise the old component loses its DANFE when it still pointed here, and the
  // new one's DANFE becomes this printer (its own old printer is unlinked).
  void DefinirVexaNFe(TVexaNFe* vexa);

 private:
  friend class TVexaNFe;  // keeps its side of the link without calling back
  TVexaNFe* FVexaNFe = nullptr;
};

}  // namespace nfe
