// The CNPJ since July 2026: twelve characters of [0-9A-Z] (the root and the branch)
// followed by two check digits. Numeric CNPJs are the special case in which the
// twelve are digits, and their check digits come out as they always did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nfe {

// A character an identifier of the national registry may hold: a digit or an
// upper-case ASCII letter.
constexpr bool CaractereDeIdentificador(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The value a character takes in the modulo-11 sums: its ASCII code minus 48, so
// digits keep their value and 'A' is 17 ... 'Z' is 42.
constexpr int ValorNoModulo11(char c) { return static_cast<unsigned char>(c) - '0'; }

// The digits and upper-case letters of the text, every other character dropped: what
// the printed forms keep of a CNPJ or a key. Lower case is not a CNPJ's letter (the
// registry issues upper case only), so "sem dígitos" keeps nothing, as it always did.
std::string ApenasCaracteresDeIdentificador(std::string_view texto);

// True for 14 characters of the form [0-9A-Z]{12}[0-9]{2}; says nothing of the check
// digits.
bool FormaDeCNPJ(std::string_view texto);

// The two check digits of the CNPJ whose first twelve characters are `base`; nothing
// when `base` is not twelve characters of [0-9A-Z].
std::optional<std::string> DigitosVerificadoresCNPJ(std::string_view base);

// True for a CNPJ of the right form whose check digits are right.
bool CNPJValido(std::string_view cnpj);

}  // namespace nfe
