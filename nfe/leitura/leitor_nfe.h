// Reader of one NF-e XML text into the document model: the invoice's header groups,
// totals, transport, billing, payment, additional data, signature, QR code and
// protocol, in a fixed order; the items are read by LerItens as one of its steps.
// It searches text rather than parsing a tree, so it needs no schema and accepts a
// bare NFe as well as a processed invoice (nfeProc with protNFe).
#pragma once

#include "nfe/leitura/leitor_tags.h"

namespace nfe {

class TNFe;

// Fills the model it points at (not owned) and owns its tag reader. One thread at a time.
class TNFeR {
 public:
  // nfe must outlive the reader; it is filled, never owned.
  explicit TNFeR(TNFe& nfe) : NFe(nfe) {}
  TNFeR(const TNFeR&) = delete;
  TNFeR& operator=(const TNFeR&) = delete;

  // Fills NFe from Leitor.Arquivo(), which the caller sets to the invoice text with
  // its entities already decoded. Returns true. Raises std::runtime_error "Não
  // encontrei o atributo: Id" or "... versao" before reading anything when infNFe
  // lacks a usable Id or versao; conversion errors of bad dates, numbers or
  // character references abort the reading and leave NFe filled up to that point.
  // Groups absent from the text leave what NFe held, so the model should be fresh.
  bool LerNFe();

  TLeitor Leitor;
  TNFe& NFe;
};

}  // namespace nfe
