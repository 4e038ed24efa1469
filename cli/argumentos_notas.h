// The arguments of the commands that take their invoices as files, as stored keys or
// as a search of the archive (danfe, verificar): `ARQUIVO...`, `--chave CHAVE...` or
// `--busca TEXTO`, among the command's own options, with one way of reading them and
// the same messages for the same mistakes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

// Where the invoices come from: one of the three, once the arguments are read.
struct NotasPedidas {
  std::vector<std::string> arquivos;
  std::vector<std::string> chaves;
  std::optional<std::string> busca;
};

// Reads argv[0..argc) as the command's loop walks it with an index i. Messages say
// "queltra-cli: COMANDO: ..." on stderr; every false return has said one.
class ArgumentosDeNotas {
 public:
  // `comando` must outlive it (a literal).
  ArgumentosDeNotas(const char* comando, int argc, char** argv) : comando_(comando), argc_(argc), argv_(argv) {}

  // The value of option argv[i]: the next argument, and i moves onto it. False when
  // there is none.
  bool Valor(int& i, std::string& destino) const;
  bool Valor(int& i, std::optional<std::string>& destino) const;
  // argv[i], which no option of the command took: `--chave` (every argument after it
  // that does not start with '-' is a key), `--busca TEXTO`, `--` (every argument after
  // it is a file, unless keys are being read), a key or a file. False for an unknown
  // option or a missing value.
  bool Nota(int& i, NotasPedidas& notas);
  // False unless the invoices come from exactly one of files, keys and a search.
  bool UmaFonte(const NotasPedidas& notas) const;

 private:
  const char* comando_;
  int argc_;
  char** argv_;
  bool lendoChaves_ = false;
};

}  // namespace cli
