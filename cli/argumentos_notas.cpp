/*
 * Reads and checks the choice of invoices for commands that accept files, keys or a search.
 */
#include "cli/argumentos_notas.h"

#include "cli/valores_opcoes.h"

namespace cli {

// The reader keeps references into notas, so notas must outlive the parsing.
void DeclararNotas(LeitorDeOpcoes& leitor, NotasPedidas& notas) {
  leitor.Lista("--chave", notas.chaves);
  leitor.Valor("--busca", Texto(notas.busca));
  leitor.Argumentos([&notas](const std::string& arquivo) {
    notas.arquivos.push_back(arquivo);
    return std::string();
  });
}

bool UmaFonte(const LeitorDeOpcoes& leitor, const NotasPedidas& notas) {
  // Counts kinds, not items: ten files are one source. An empty --busca text still counts, because
  // the optional is set.
  const int fontes = (notas.arquivos.empty() ? 0 : 1) + (notas.chaves.empty() ? 0 : 1) + (notas.busca ? 1 : 0);
  return fontes == 1 || leitor.Falhar("dê arquivos, --chave CHAVE... ou --busca TEXTO (um só)");
}

}  // namespace cli
