// The arguments of the commands that take their invoices as files, as stored keys or
// as a search of the archive (danfe, verificar): `ARQUIVO...`, `--chave CHAVE...` or
// `--busca TEXTO`, among the command's own options, with one way of reading them and
// the same messages for the same mistakes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/opcoes.h"

namespace cli {

// Where the invoices come from: one of the three, once the arguments are read.
struct NotasPedidas {
  std::vector<std::string> arquivos;
  std::vector<std::string> chaves;
  std::optional<std::string> busca;
};

// Declares `--chave` and `--busca` on `leitor`, and its other arguments as files
// (after `--chave`, keys), all kept in `notas`.
void DeclararNotas(LeitorDeOpcoes& leitor, NotasPedidas& notas);

// False, said through `leitor`, unless the invoices come from exactly one of files,
// keys and a search.
bool UmaFonte(const LeitorDeOpcoes& leitor, const NotasPedidas& notas);

}  // namespace cli
