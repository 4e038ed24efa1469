// The operating system's errors in the program's language: the C library names them
// in English whatever the user reads.
#pragma once

#include <string>
#include <system_error>

namespace cli {

// "arquivo não encontrado", "permissão negada", ...; an error without a Portuguese
// text here keeps the system's text after its number.
std::string MensagemDoSistema(const std::error_code& erro);

}  // namespace cli
