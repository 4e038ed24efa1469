// The NF-e component's invoice list: splits an NF-e file or text into its invoices,
// one item per invoice, each with its document model filled by the reader and its
// normalised XML text, which is what the archive stores.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/notas/configuracoes_nfe.h"
#include "nfe/leitura/leitor_nfe.h"
#include "nfe/modelo/modelo.h"

namespace nfe {

class TVexaNFe;

// One loaded invoice. Not copyable: its reader points at its own model. Owns its model,
// reader and stored text; points at its component's settings, which outlive it.
// Threads: one thread at a time per invoice; invoices of different lists are independent.
class NotaFiscal {
 public:
  explicit NotaFiscal(const TConfiguracoesNFe& configuracoes) : configuracoes_(&configuracoes) {}
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  // Stores texto as TextoXML (UTF-8 with the fixed UTF-8 declaration in front, unless
  // it already opens with one); TextoXMLAssinado is the same text when it holds an
  // unprefixed Signature element, and empty otherwise.
  void DefinirTextoXML(std::string_view texto);
  // DefinirTextoXML(texto), then fills NFe from texto with its entities decoded.
  // Returns true; the reader's errors propagate, leaving NFe partly filled.
  bool LerTextoXML(std::string_view texto);

  const std::string& TextoXML() const { return textoXML_; }
  const std::string& TextoXMLAssinado() const;
  const TConfiguracoesNFe& Configuracoes() const { return *configuracoes_; }

  TNFe NFe;
  TNFeR NFeR{NFe};            // declared after NFe: built after it, destroyed before it
  std::string TextoAlertas;   // alerts of regeneration, which loading never runs
  std::string ArquivoOrigem;  // the file the invoice came from; empty for a text

 private:
  friend class TNotasFiscais;
  // LerTextoXML for a piece of a text the list has split, which knows whether the piece
  // holds any "<?" that DefinirTextoXML would look for, and whether it holds no "<!"
  // (a comment or CDATA section, which the reader's text is made without: forma_lida.h).
  bool LerTextoXML(std::string_view texto, bool semInstrucoes, bool semMarcacao);

  const TConfiguracoesNFe* configuracoes_;  // the owner component's, not owned
  std::string textoXML_;
  bool assinado_ = false;  // TextoXML serves as TextoXMLAssinado too, not a second copy
};

// Owns its invoices; points at its owner component. One thread at a time.
class TNotasFiscais {
 public:
  // dono is the component whose settings and DANFE the items use. Raises
  // EVexaNFeException "AOwner deve ser do tipo TVexaNFe" when it is null.
  explicit TNotasFiscais(TVexaNFe* dono);
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  // Appends an item whose model is preset from the owner's settings (model, version,
  // environment, emission type, the DANFE's layout) and as an outgoing cash invoice
  // with Brazilian addresses; reading then overwrites what the XML supplies.
  NotaFiscal& Add();
  // Item i, from 0; raises EListError outside 0..Count()-1.
  NotaFiscal& Items(int i);
  const NotaFiscal& Items(int i) const;
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }
  // Removes item i, from 0 (one that failed to load, say); raises EListError outside
  // 0..Count()-1.
  void Delete(int i);

  // Reads the whole file and appends its invoices (see CarregarDeTexto), marking
  // each added item with ArquivoOrigem = arquivo. A file that cannot be read raises
  // std::system_error and leaves the list unchanged. Returns false when the list is
  // still empty afterwards.
  bool CarregarDeArquivo(const std::string& arquivo, bool regerar = false);
  // Decodes texto from its encoding into UTF-8, drops its XML declaration and splits
  // it after each "</nfeProc>", else "</procNFe>", else "</NFe>" (exact case), one
  // item per piece, while "</NFe>" remains. Returns Count() > 0, counting items held
  // before the call. A reader error propagates; the failing item stays in the list.
  // Regeneration from the model is not available: regerar = true raises
  // EVexaNFeException before anything is loaded.
  bool CarregarDeTexto(std::string_view texto, bool regerar = false);

  // Raises EVexaNFeException "Componente DANFE não associado." when the owner has no
  // DANFE printer.
  void ConferirDANFE() const;
  // Prints every item, in order, through the owner's DANFE printer.
  void Imprimir();

  TVexaNFe& Dono() const { return *dono_; }

 private:
  TVexaNFe* dono_;
  std::vector<std::unique_ptr<NotaFiscal>> itens_;
};

}  // namespace nfe
