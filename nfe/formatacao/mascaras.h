// Printed forms of Brazilian identifiers: CPF, CNPJ, CEP, telephone numbers and the
// 44-character access key. The CNPJ and key forms keep digits and upper-case letters
// (since July 2026 a CNPJ's first twelve characters may be letters), the others only
// digits. No routine fails: text without those characters gives the empty text
// or the all-zero form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nfe {

// "ddd.ddd.ddd-dd" from the digits of the text, padded on the left with zeros to 11
// or cut to their first 11.
std::string MascaraCPF(std::string_view texto);

// "cc.ccc.ccc/cccc-cc" from the digits and upper-case letters of the text,
// padded on the left with zeros to 14 or cut to their first 14: "PC3D315K000193"
// gives "PC.3D3.15K/0001-93".
std::string MascaraCNPJ(std::string_view texto);

// Chosen by length, not by "all digits": the CNPJ form when the text has exactly 14
// digits and upper-case letters, the CPF form when it has exactly 11 digits and no
// letter, the empty text when it has none of them. Any other count is no CNPJ nor CPF:
// the text comes back as written (trimmed), since padding or cutting it would print a
// well-formed number the document does not hold (DocumentoMascaravel tells them apart).
std::string MascaraCNPJCPF(std::string_view texto);

// Whether MascaraCNPJCPF gives the text a CNPJ or CPF form (or it is empty): false for a
// number of another length, which prints as written.
bool DocumentoMascaravel(std::string_view texto);

// "ddddd-ddd" from the digits of the text. Five digits (after padding a shorter text
// on the left with zeros) are the old CEP without its suffix and get "000" on the
// right; other counts are padded on the left with zeros to 8 or cut to their first 8.
std::string MascaraCEP(std::string_view texto);

// MascaraCEP of the decimal digits of the number: the model keeps the CEP as an
// integer, which loses its leading zero (1310100 gives "01310-100").
std::string MascaraCEPNumero(std::int32_t cep);

// The telephone in one of the forms "****-****", "*****-****", "(**)****-****",
// "(**)*****-****", "****-***-****" (0800 numbers), "+**(**)****-****" and
// "+**(**)*****-****", chosen by its count of significant digits; the empty text when
// it has no digit other than zeros. A number of nine digits or fewer takes the first
// two characters of `dddPadrao` in front when that is not empty.
std::string MascaraTelefone(std::string_view telefone, std::string_view dddPadrao = {});

// The mask with each "*" replaced by a character of `digitos` (trimmed of blanks and
// control characters), filled from the right: once the characters run out the
// remaining "*" take "0", and characters beyond the count of "*" are dropped from
// the left. Other mask characters are copied.
std::string AplicarMascaraNumerica(std::string_view digitos, std::string_view mascara);

// The digits and upper-case letters of the text in groups of four from the
// left, joined by single blanks; the last group may be shorter. A key of 2026 prints
// with its letters: "5225 07PC 3D31 5K00 0193 ...". An infNFe Id's "NFe" prefix is
// left out.
std::string AgruparChaveAcesso(std::string_view texto);

}  // namespace nfe
