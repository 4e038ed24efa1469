// Reading of the invoice items (the det groups) into the model: product, its
// sub-groups, taxes and returned-goods data. One step of reading a whole invoice; it
// borrows the invoice reader's tag reader and hands it back with the text it found.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

class TLeitor;
class TNFe;
struct TICMS;

// Clears nfe.Det and fills it with every det element of leitor.Arquivo() that comes
// before the "<total" group, in document order. Prod.nItem is the item's position
// (1, 2, ...), not its attribute. aspas is the quote character of the document's
// attributes ('"' or '\''), chosen by the caller from the versao attribute.
// Version-dependent rows use nfe.infNFe.Versao(); the IPI default CST uses
// nfe.Ide.tpNF, so the ide group must have been read before.
//
// On return leitor.Arquivo() holds the text it held on entry; leitor.Grupo() and
// its levels are left as the last item's reading left them. When an exception
// escapes (an nItem that is not an integer, a bad date), Arquivo() holds the
// failing item's text and nfe.Det holds the items read so far.
//
// Items whose tags nest plainly are read from a tree of their tags instead of by the
// tag reader's searches, with the same result; returns whether they were.
// LeituraItens::kPeloLeitor reads every item by the searches (to compare the two).
enum class LeituraItens { kAutomatica, kPeloLeitor };
bool LerItens(TLeitor& leitor, TNFe& nfe, char aspas,
              LeituraItens leitura = LeituraItens::kAutomatica);

// Replaces the ICMS CST read from the XML by the model's finer value: 10 and 90 with a
// UFST are the shared-taxation forms (cstPart10, cstPart90); 41 with any ST amount
// retained or due at destination (vBCSTRet, vICMSSTRet, vBCSTDest, vICMSSTDest above
// zero) is cstRep41, and so is 60 as cstRep60 when versao is 4.0 or later. Any other
// CST is left as it is.
void AjustarCSTIcms(TICMS& icms, double versao);

// Cuts the items text (from the first "<det nItem=" up to the totals) into item
// texts, each from a "<det nItem=" through the first "</det>" after it, in one pass.
// The result is the same as repeatedly taking the text from the first "<det nItem="
// through the first "</det>" of what is left and removing it from there: so text
// between items stays in front of the next one, and a stray "</det>" before the next
// item ends the cutting.
class CortadorItens {
 public:
  // itens must stay alive and unchanged while the cutter is used.
  explicit CortadorItens(std::string_view itens);

  // The next item text, or the empty text when no item is left (and from then on).
  // The view lives until the next call or the end of itens, whichever comes first.
  std::string_view Proximo();

 private:
  std::string_view resto_;   // the part of itens not yet looked at
  std::string prefixo_;      // text left between items, in front of resto_
  std::string itemMontado_;  // an item whose start tag began inside prefixo_
  bool fim_ = false;
};

}  // namespace nfe
