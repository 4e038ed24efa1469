// Finding invoice files: every file whose name ends in "nfe.xml" (any letter case),
// optionally in every sub-folder at any depth, depth first in the order the file
// system returns the entries.
#pragma once

#include <string>
#include <vector>

namespace archive {

// Full paths formed as folder + separator + name, the folder text used exactly as
// given. Folders are never listed, whatever their name. A folder that is missing or
// cannot be read yields nothing and no error. Each folder is entered once, so a
// link that points back up the tree does not loop.
std::vector<std::string> ListarArquivos(const std::string& pasta, bool incluirSubpastas);

// True when `nome` ends in "nfe.xml" compared without regard to ASCII case.
bool NomeDeNotaFiscal(const std::string& nome);

}  // namespace archive
