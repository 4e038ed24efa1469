// XML lexical helpers on UTF-8 text: the XML declaration, character entities of a
// whole document and of one field value, and the test for a signed document. They
// work on bytes; every marker they look for is ASCII.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

// A field value with the five basic entities decoded ("&amp;" first, so "&amp;lt;"
// gives "<"), every "&#x...;" reference replaced by its character, and blanks and
// control characters trimmed from both ends. Other named entities and decimal
// references other than "&#39;" stay as they are. A reference without ";" runs to
// the end of the text. Raises EConvertError "'$<digits>' is not a valid integer
// value" when the digits of a reference are not hexadecimal or name no Unicode
// character.
std::string DecodificarTextoCampo(std::string_view valor);

// Whether the text holds an '&', the only place where decoding a field changes more
// than its ends. Fields are short: a loop costs less than a call for them.
inline bool TemReferencia(std::string_view texto) {
  if (texto.size() > 32) return texto.find('&') != std::string_view::npos;
  bool tem = false;
  for (const char c : texto) tem |= c == '&';
  return tem;
}

// The UTF-8 form of the code point the hexadecimal digits name ("E1" gives "á",
// "20AC" gives "€", "A" a line feed); no digits give the empty text. Raises
// EConvertError "'$<digits>' is not a valid integer value" for digits that are not
// hexadecimal or a value that is no Unicode scalar value.
std::string HexParaTexto(std::string_view digitos);

// Appends the UTF-8 form of a Unicode scalar value.
void AcrescentarCaractereUTF8(std::string& saida, char32_t c);

// decodificar: "&amp;", "&lt;", "&gt;", "&quot;", "&#39;", the accented-letter entities
// of Portuguese ("&aacute;" ... "&Ccedil;") and "&apos;" become their UTF-8
// characters, with the result that replacing each entity everywhere, one entity
// after the other in that order, would give (so "&amp;lt;" gives "<"). Other numeric
// references stay. Not decodificar: "&", "<", ">", '"' and "'" are escaped as
// "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;". The text is UTF-8 either way, so
// origemUTF8 changes nothing; it stays for the callers that say where text came from.
std::string ConverterEntidadesXML(std::string_view texto, bool decodificar, bool origemUTF8);
// ConverterEntidadesXML(texto, true, ...) for the tag reader, telling on the way
// whether the text holds a "&#" (which the decoding meets anyway, at every "&"). An
// entity that stands for "<" or ">" ("&lt;", "&amp;gt;") becomes "&#x3C;" or "&#x3E;"
// instead, which the text fields decode (DecodificarTextoCampo): an escaped tag in a
// text stays text, and is never found as the tag it spells.
std::string DecodificarEntidadesDocumento(std::string_view texto, bool& temReferencia);

// The first processing instruction: from the first "<?" to the first "?>" after it,
// both included; the empty text when either is missing. Any instruction counts.
std::string ObterDeclaracaoXML(std::string_view xml);

// The text without the span ObterDeclaracaoXML finds (blanks after it stay).
std::string RemoverDeclaracaoXML(std::string_view xml);

// Where the span ObterDeclaracaoXML finds lies, when it is the XML declaration (its
// target is "xml" in any case): [inicio, fim). Both npos otherwise.
struct PosicaoDeclaracao {
  std::size_t inicio = std::string_view::npos;
  std::size_t fim = std::string_view::npos;
  bool Encontrada() const { return inicio != std::string_view::npos; }
};
PosicaoDeclaracao LocalizarDeclaracaoXML(std::string_view xml);

// True when the text contains "<signature" in any letter case; a prefixed element
// ("<ds:Signature") does not count.
bool ContemAssinatura(std::string_view xml);

}  // namespace nfe
