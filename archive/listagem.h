// Finding invoice files: every file whose name ends in "nfe.xml" (any letter case),
// optionally in every sub-folder at any depth, depth first in the order the file
// system returns the entries.
#pragma once

#include <string>
#include <vector>

namespace archive {

// Something the listing met and could not list: a folder it could not read, or an
// entry with an invoice's name that is not a regular file (a FIFO, a socket, a
// device, a link to nothing). Such an entry is never opened: a FIFO with no writer
// blocks whoever opens it to read.
struct ProblemaListagem {
  std::string caminho;  // formed like the listed paths
  std::string motivo;   // "não é um arquivo comum (é um FIFO)", "a pasta não existe"
};

struct Listagem {
  std::vector<std::string> arquivos;
  std::vector<ProblemaListagem> problemas;  // in the order met
  // The folder given could not be listed at all (missing, not a folder, unreadable):
  // `arquivos` is empty and the first problem says why.
  bool pastaInvalida = false;
};

// Full paths formed as folder + separator + name, the folder text used exactly as
// given. Folders are never listed, whatever their name. Each folder is entered once,
// so a link that points back up the tree does not loop.
Listagem ListarArquivos(const std::string& pasta, bool incluirSubpastas);

// True when `nome` ends in "nfe.xml" compared without regard to ASCII case.
bool NomeDeNotaFiscal(const std::string& nome);

}  // namespace archive
