// What a command prints on stderr for an error that ended its work with the archive.
#pragma once

#include <exception>
#include <string>

namespace cli {

// The error's text with control characters escaped, so a path read from the files or
// the environment cannot move the terminal. The configuration error keeps its lines:
// only the paths it lists are escaped.
std::string TextoDoErro(const std::exception& erro);

}  // namespace cli
