// Strict conversions of text to numbers, and the conversion errors the core raises.
// The messages are fixed texts that users see and tests compare, so every raiser of
// a conversion error goes through the functions here.
#pragma once

#include <cstdint>
#include <string_view>

namespace nfe {

// Whole text as a 32-bit signed integer: optional leading blanks, optional sign,
// decimal digits and nothing else. Raises EConvertError
// "'<text>' is not a valid integer value" for anything else or a value out of range.
std::int32_t TextoParaInteiro(std::string_view texto);

// Raise EConvertError "'<texto>' is not a valid integer value".
[[noreturn]] void ErroInteiroInvalido(std::string_view texto);

// Raise EConvertError "'<texto>' is not a valid floating point value".
[[noreturn]] void ErroDecimalInvalido(std::string_view texto);

// Raise EConvertError "Could not convert variant of type (<de>) into type (<para>)",
// the failure of a strict conversion of a tagged value (type names such as
// "String", "Integer", "Double", "Date", "Currency").
[[noreturn]] void ErroConversaoValor(std::string_view de, std::string_view para);

}  // namespace nfe
