/*
 * Sorts arguments into files, keys or a search, then checks that just one source was used. The
 * caller's index is shared by reference, so an option that takes a value moves it forward. Key
 * reading, once begun, lasts for the object's life.
 */
#include "cli/argumentos_notas.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace cli {

bool ArgumentosDeNotas::Valor(int& i, std::string& destino) const {
  if (i + 1 >= argc_) {
    std::fprintf(stderr, "queltra-cli: %s: %s pede um valor\n", comando_, argv_[i]);
    return false;
  }
  // Taken even if it starts with a dash: "--busca --pdf" searches for "--pdf".
  destino = argv_[++i];
  return true;
}

bool ArgumentosDeNotas::Valor(int& i, std::optional<std::string>& destino) const {
  std::string texto;
  if (!Valor(i, texto)) return false;
  destino = std::move(texto);
  return true;
}

bool ArgumentosDeNotas::Nota(int& i, NotasPedidas& notas) {
  const std::string_view argumento = argv_[i];
  if (argumento == "--chave") {
    lendoChaves_ = true;
  } else if (argumento == "--busca") {
    return Valor(i, notas.busca);
  } else if (argumento == "--" && !lendoChaves_) {
    // Leaves i at argc_, ending the caller's walk.
    for (++i; i < argc_; ++i) notas.arquivos.emplace_back(argv_[i]);
  } else if (argumento.starts_with("-")) {
    std::fprintf(stderr, "queltra-cli: %s: opção desconhecida: %s\n", comando_, argv_[i]);
    return false;
  } else if (lendoChaves_) {
    notas.chaves.emplace_back(argumento);
  } else {
    notas.arquivos.emplace_back(argumento);
  }
  return true;
}

bool ArgumentosDeNotas::UmaFonte(const NotasPedidas& notas) const {
  // Two files count as one source; a file plus a key gives 2 and fails.
  const int fontes = (notas.arquivos.empty() ? 0 : 1) + (notas.chaves.empty() ? 0 : 1) + (notas.busca ? 1 : 0);
  if (fontes == 1) return true;
  std::fprintf(stderr, "queltra-cli: %s: dê arquivos, --chave CHAVE... ou --busca TEXTO (um só)\n", comando_);
  return false;
}

}  // namespace cli
