// The text the invoice reader reads, made from an invoice as XML defines it: the
// signature's canonical form drops comments, turns CDATA sections into their text and
// character references into their characters, so whatever those forms hide or spell
// out a signed invoice is read the same as its canonical form, which is what was
// signed. The reader's own searches know none of these forms; they are resolved here,
// once per invoice, before anything else reads it. Invoices hold none of them: a scan
// that finds neither "<!" nor "&#" leaves the text alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nfe {

// Whether the text holds "<!" or "&#", the only places FormaLida changes anything.
bool PrecisaFormaLida(std::string_view xml);

// A character reference FormaLida left as written, inside a free text.
struct ReferenciaMantida {
  std::string elemento;    // the element whose text holds it, as written (no prefix)
  std::string referencia;  // "&#233;", as written
  std::string caractere;   // what XML reads it as ("é"), UTF-8
  std::size_t posicao = 0;  // where it starts in the text given
};

struct FormaLida {
  std::string texto;
  // The references of free texts that the reader shows as written although XML reads
  // them as their characters: the places where a signed invoice still reads
  // differently from its canonical form.
  std::vector<ReferenciaMantida> mantidas;
};

// The text with every comment removed, every CDATA section replaced by its text
// (its "<", ">" and "&" written as "&#x3C;", "&#x3E;" and "&#x26;", references that
// neither the whole-document entity decoding nor a tag search takes for markup and
// that the text fields decode), and every character reference outside the free texts
// (in numbers, dates, codes, keys, CNPJ/CPF and every attribute) replaced by its
// character; a reference to "<", ">", "&", '"' or "'" becomes the same hexadecimal
// one, since the character itself would be markup. In a free text (names, addresses,
// descriptions, observations: see TextoLivre) references stay as written, for the
// text fields' own decoding: hexadecimal ones and "&#39;" are decoded there, other
// decimal ones are kept, and those are listed in mantidas. A comment or CDATA section
// without its end, and a reference that is malformed or names no character, stay as
// written.
FormaLida LerFormaLida(std::string_view xml);

// Whether an element (its local name, any letter case) holds free text, whose
// references keep the text fields' decoding rules: every name starting with "x"
// followed by a letter (xNome, xProd, xMotivo...) and natOp, nro, infCpl, infAdFisco,
// infAdProd, email, esp, marca, uCom, uTrib, descANP and descr.
bool TextoLivre(std::string_view elemento);

}  // namespace nfe
