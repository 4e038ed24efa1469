// Character encodings at the edges: the bytes of a file are decoded to UTF-8 once, as
// XML says to decide their encoding, and the XML that is stored carries a declaration
// that tells the truth. Windows-1252 is the only other encoding invoices use.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

enum class Codificacao { UTF8, Windows1252 };

// The encoding of a file's bytes: a UTF-8 byte-order mark means UTF-8; otherwise the
// encoding the XML declaration names (either quote, any case, blanks around "=");
// no declaration means UTF-8. "UTF-8" (or "UTF8", "US-ASCII") bytes that are not valid
// UTF-8 are Windows-1252. "ISO-8859-1", "Latin1" and "Windows-1252" are Windows-1252.
// Raises EVexaNFeException naming the encoding for any other declared encoding and
// for UTF-16/UTF-32 byte-order marks.
Codificacao DetectarCodificacao(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool UTF8Valido(std::string_view bytes);

// True when the first 50 characters, lower-cased, contain encoding="utf-8" exactly
// (double quotes, no blanks). Only a hint for callers that split files; decoding
// decisions use DetectarCodificacao.
bool DeclaraUTF8(std::string_view texto);

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become U+0081 etc., so nothing is lost.
std::string AnsiParaUTF8(std::string_view ansi);

// UTF-8 to Windows-1252; a character with no Windows-1252 form becomes "?". Text that
// is not valid UTF-8 (taken to be Windows-1252 already) comes back unchanged. Only
// for text that must leave the system as Windows-1252.
std::string UTF8ParaAnsi(std::string_view utf8);

// The bytes of a file as UTF-8 text: decoded as DetectarCodificacao says, with the
// byte-order mark and the XML declaration (the first processing instruction, when
// its target is "xml") removed; what followed the declaration stays.
std::string NormalizarParaNativo(std::string_view bytes);
// The same as a view: of bytes itself when nothing but a leading byte-order mark and
// declaration has to go (the usual UTF-8 file), else of apoio, which receives the text.
std::string_view NormalizarParaNativo(std::string_view bytes, std::string& apoio);

// The 38-character declaration <?xml version="1.0" encoding="UTF-8"?> followed by the
// UTF-8 text without a declaration (or byte-order mark) of its own. A text that
// already starts with exactly that declaration comes back unchanged.
std::string NormalizarParaUTF8(std::string_view utf8);
// NormalizarParaUTF8 of a text the caller knows holds no "<?" anywhere, so that no
// declaration is searched for: the fixed declaration, then the text without its BOM.
std::string NormalizarParaUTF8SemInstrucoes(std::string_view utf8);

}  // namespace nfe
