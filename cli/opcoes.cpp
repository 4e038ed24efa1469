/*
 * Matches a command's arguments against the options it declared and delivers each value through
 * the pointer or callback recorded with the option. Sinal, Valor, Lista and Argumentos just store
 * declarations in opcoes_ and argumentos_, so they must run before Ler, which looks names up with
 * Procurar and ends at the first mistake through Falhar. Destinations are written as the walk
 * advances, so after a false result the earlier ones keep what they received.
 */
#include "cli/opcoes.h"

#include <cstdio>
#include <utility>

#include "nfe/base/escape_controles.h"

namespace cli {

LeitorDeOpcoes::LeitorDeOpcoes(const char* comando) : comando_(comando) {}

void LeitorDeOpcoes::Sinal(std::string_view nome, bool& destino) {
  opcoes_.push_back({std::string(nome), Tipo::Sinal, &destino, {}, nullptr});
}

void LeitorDeOpcoes::Valor(std::string_view nome, LerArgumento ler) {
  opcoes_.push_back({std::string(nome), Tipo::Valor, nullptr, std::move(ler), nullptr});
}

void LeitorDeOpcoes::Lista(std::string_view nome, std::vector<std::string>& destino) {
  opcoes_.push_back({std::string(nome), Tipo::Lista, nullptr, {}, &destino});
}

void LeitorDeOpcoes::Argumentos(LerArgumento ler) { argumentos_ = std::move(ler); }

const LeitorDeOpcoes::Opcao* LeitorDeOpcoes::Procurar(std::string_view nome) const {
  // The first declaration of a name wins. The pointer returned leads into opcoes_, so it holds
  // only while no further option is declared.
  for (const Opcao& opcao : opcoes_)
    if (opcao.nome == nome) return &opcao;
  return nullptr;
}

bool LeitorDeOpcoes::Falhar(std::string_view texto) const {
  // The precision bounds the print because a string_view need not end in a null character.
  std::fprintf(stderr, "queltra-cli: %s: %.*s\n", comando_, static_cast<int>(texto.size()),
               texto.data());
  return false;
}

bool LeitorDeOpcoes::Ler(int argc, char** argv) const {
  const Opcao* lista = nullptr;  // the list the arguments that are no option go to
  bool soArgumentos = false;     // after "--"
  for (int i = 0; i < argc; ++i) {
    const std::string argumento = argv[i];
    const bool ehOpcao = !soArgumentos && argumento.size() > 1 && argumento[0] == '-';
    if (!ehOpcao) {
      if (lista != nullptr) {
        // An open list comes before argumentos_, even after "--": "--chave A -- -B" puts both A
        // and -B in the list.
        lista->lista->push_back(argumento);
        continue;
      }
      if (!argumentos_) return Falhar("argumento inesperado: " + nfe::EscaparControles(argumento));
      if (const std::string erro = argumentos_(argumento); !erro.empty()) return Falhar(erro);
      continue;
    }
    if (argumento == "--") {
      soArgumentos = true;
      continue;
    }
    // "--nome=valor": the value may then start with "--" itself.
    const std::size_t igual = argumento.starts_with("--") ? argumento.find('=') : std::string::npos;
    // Without '=' igual is npos and substr keeps the whole argument; "--de=2024-01-05" leaves
    // "--de".
    const std::string nome = argumento.substr(0, igual);
    const Opcao* opcao = Procurar(nome);
    if (opcao == nullptr) return Falhar("opção desconhecida: " + nfe::EscaparControles(nome));
    if (opcao->tipo == Tipo::Sinal) {
      if (igual != std::string::npos) return Falhar(nome + " não leva valor");
      *opcao->sinal = true;
      continue;
    }
    std::string valor;
    const bool temValor = igual != std::string::npos;
    if (temValor) {
      valor = argumento.substr(igual + 1);
    } else if (opcao->tipo == Tipo::Valor) {
      // An option right after is a value forgotten, not a value.
      if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
        return Falhar("falta o valor de " + nome);
      // Advancing i consumes the value, so the loop does not read it again as an argument. A
      // single dash passes the test above, so "-5" can be a value.
      valor = argv[++i];
    }
    if (opcao->tipo == Tipo::Lista) {
      lista = opcao;
      if (temValor) lista->lista->push_back(valor);
      continue;
    }
    if (const std::string motivo = opcao->ler(valor); !motivo.empty())
      return Falhar("valor inválido para " + nome + ": " + nfe::EscaparControles(valor) + " (" +
                    motivo + ")");
  }
  // Its values may come after other options, but they must come.
  if (lista != nullptr && lista->lista->empty()) return Falhar("falta o valor de " + lista->nome);
  return true;
}

}  // namespace cli
