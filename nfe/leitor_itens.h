// Reading of the invoice items (the det groups) into the model: product, its
// sub-groups, taxes and returned-goods data. One step of reading a whole invoice; it
// borrows the invoice reader's tag reader and hands it back with the text it found.
#pragma once

namespace nfe {

class TLeitor;
class TNFe;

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
void LerItens(TLeitor& leitor, TNFe& nfe, char aspas);

}  // namespace nfe
