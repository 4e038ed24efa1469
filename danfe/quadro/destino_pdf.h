// Where a DANFE's PDF file goes: the checks made before anything is drawn, so that a
// missing name or a folder that cannot exist fails with a message and writes nothing.
#pragma once

#include <string>
#include <string_view>

namespace danfe {

// The path to write arquivoPDF to. Raises EVexaNFeException "Erro ao gerar PDF.
// Arquivo não informado" when it is blank. A bare file name goes into the program's
// folder; otherwise its folder is created with every missing parent, and when it
// still does not exist EVexaNFeException "Erro ao gerar PDF. Diretório: <folder> não
// pode ser criado" is raised.
std::string PrepararDestinoPDF(std::string_view arquivoPDF);

}  // namespace danfe
