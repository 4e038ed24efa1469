// The operating system's errors in the program's language: the C library names them
// in English whatever the user reads. Every layer that reads or writes files (the
// command line, the export engine, the PDF writer) says them through this one table.
#pragma once

#include <string>
#include <system_error>

namespace nfe {

// "arquivo não encontrado", "permissão negada", "sem espaço no disco", ...; an error
// without a Portuguese text here keeps the system's text after its number.
std::string MensagemDoSistema(const std::error_code& erro);

}  // namespace nfe
