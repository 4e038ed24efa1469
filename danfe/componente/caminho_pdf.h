// Folder and file names of the DANFE's PDF files. Folders are kept with a trailing
// separator so a file name can be appended directly; the separator is the system's own
// ("/" here, "\" on Windows).
#pragma once

#include <string>
#include <string_view>

namespace danfe {

// The text trimmed of blanks and, when not empty, ending in a path separator (one is
// added only when it has none).
std::string ComBarraFinal(std::string_view pasta);

// The folder of the running program, with a trailing separator.
std::string PastaDoPrograma();

// The name of an invoice's PDF file: its infNFe ID without the first "NFe" (in any
// letter case), followed by "-nfe.pdf". The ID comes from the invoice, so one that
// holds a path separator or a control character is refused with EVexaNFeException
// rather than allowed to point the file outside its folder.
std::string NomeArquivoPDF(std::string_view id);

}  // namespace danfe
