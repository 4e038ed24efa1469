// How every command of queltra-cli reads its arguments: each declares its flags,
// its options that take a value and what it does with the other arguments, and one
// reader walks argv the same way for all, with the same words for the same mistakes.
//
//   --nome            a flag
//   --nome VALOR      an option's value, the next argument, or --nome=VALOR; a next
//                     argument starting with "--" is taken for a forgotten value
//   --nome V1 V2...   a list (--chave): every later argument that is no option is
//                     one of its values
//   --                every argument after it is no option, whatever it starts with
//
// An argument starting with '-' that the command does not declare is an unknown
// option (a lone "-" is not an option). Each mistake is said on stderr as
// "queltra-cli: COMANDO: ..." and is a usage error.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Reads one value of an option or one argument of the command: returns "" when it
// took it, otherwise why it is not valid ("o mês vai de 01 a 12").
using LerArgumento = std::function<std::string(const std::string& valor)>;

class LeitorDeOpcoes {
 public:
  // `comando` names the command in messages; it must outlive the reader (a literal).
  explicit LeitorDeOpcoes(const char* comando);

  void Sinal(std::string_view nome, bool& destino);
  void Valor(std::string_view nome, LerArgumento ler);
  // From this option on, the arguments that are no option are its values; given
  // without any, "falta o valor de --nome".
  void Lista(std::string_view nome, std::vector<std::string>& destino);
  // What the arguments that are no option's are (before any list): each handed to
  // `ler`, whose answer, when not empty, is the whole message. Without it, any such
  // argument is "argumento inesperado".
  void Argumentos(LerArgumento ler);

  // Reads argv[0..argc); false after saying the first mistake.
  bool Ler(int argc, char** argv) const;

  // Says a mistake of the command's own ("dê --pasta PASTA ou --zip ARQUIVO (um só)")
  // the way Ler says its own; returns false.
  bool Falhar(std::string_view texto) const;

 private:
  enum class Tipo { Sinal, Valor, Lista };
  struct Opcao {
    std::string nome;
    Tipo tipo;
    bool* sinal = nullptr;
    LerArgumento ler;
    std::vector<std::string>* lista = nullptr;
  };
  const Opcao* Procurar(std::string_view nome) const;

  const char* comando_;
  std::vector<Opcao> opcoes_;
  LerArgumento argumentos_;
};

}  // namespace cli
