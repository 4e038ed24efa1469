// Outside text (a file name, a stored key, a certificate's holder) printed on a line of
// its own kind: a line break or a tab inside it would end the line or a column and make
// it read as another line, an "erro:" or a row that was never there.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

// `texto` with each control character (below U+0020, and DEL) written visibly: "\n",
// "\r" and "\t" as such, any other as "\xHH". Everything else, a backslash and bytes
// that are no UTF-8 included, is kept as it is: a Windows path stays readable, and a
// name that already holds "\n" as two characters reads like one holding a line break
// (the aim is that no line is forged, not that the name can be rebuilt).
std::string EscaparControles(std::string_view texto);

}  // namespace nfe
