/*
 * Recognises access keys, takes them apart and computes their check digit. NoInicio, Digitada and
 * DoId only prepare the text and then hand it to Ler, which alone fills a key and only after the
 * form test. A ChaveAcesso therefore has the right form, and its accessors convert digits without
 * testing them again. A wrong check digit does not stop a key from being made; callers ask
 * DigitoConfere for that.
 */
#include "nfe/base/chave_acesso.h"

#include <algorithm>
#include <string>

#include "nfe/base/cnpj.h"

namespace nfe {

namespace {

constexpr bool Digito(char c) { return c >= '0' && c <= '9'; }

// Positions 7 to 18 (indices 6 to 17) take letters; all others are digits.
constexpr bool AceitaLetra(std::size_t indice) { return indice >= 6 && indice < 18; }

// Tests characters by position but not the length, so that it serves both 43 and 44 characters;
// callers check the size first.
bool FormaDosPrimeiros(std::string_view texto) {
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (!(AceitaLetra(i) ? CaractereDeIdentificador(c) : Digito(c))) return false;
  }
  return true;
}

int Numero(std::string_view digitos) {
  int n = 0;
  for (char c : digitos) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

bool FormaDeChaveAcesso(std::string_view texto) {
  return texto.size() == ChaveAcesso::kTamanho && FormaDosPrimeiros(texto);
}

std::optional<char> DigitoVerificadorChave(std::string_view primeiros43) {
  if (primeiros43.size() != ChaveAcesso::kTamanho - 1 || !FormaDosPrimeiros(primeiros43))
    return std::nullopt;
  int soma = 0;
  int peso = 2;
  // The weights start at 2 on the last character and return to 2 after 9, so the first of the 43
  // gets 4.
  for (auto c = primeiros43.rbegin(); c != primeiros43.rend(); ++c) {
    soma += ValorNoModulo11(*c) * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  // A remainder of 5 gives '6'. Remainders 0 and 1 would give 11 and 10, which do not fit one
  // character, hence the '0'.
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

std::optional<ChaveAcesso> ChaveAcesso::Ler(std::string_view texto) {
  if (!FormaDeChaveAcesso(texto)) return std::nullopt;
  ChaveAcesso chave;
  std::copy(texto.begin(), texto.end(), chave.caracteres_.begin());
  return chave;
}

std::optional<ChaveAcesso> ChaveAcesso::NoInicio(std::string_view texto) {
  return Ler(texto.substr(0, std::min(texto.size(), kTamanho)));
}

std::optional<ChaveAcesso> ChaveAcesso::Digitada(std::string_view texto) {
  std::string limpa;
  limpa.reserve(texto.size());
  for (char c : texto) {
    // Only spaces and tabs are dropped; a dot or hyphen stays in the text and makes Ler refuse it.
    if (c == ' ' || c == '\t') continue;
    limpa += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return Ler(limpa);
}

std::optional<ChaveAcesso> ChaveAcesso::DoId(std::string_view id) {
  // Removing the prefix cannot damage a bare key, because a key begins with a digit and never with
  // a letter.
  if (id.size() >= 3 && (id[0] == 'N' || id[0] == 'n') && (id[1] == 'F' || id[1] == 'f') &&
      (id[2] == 'e' || id[2] == 'E'))
    id.remove_prefix(3);
  return NoInicio(id);
}

int ChaveAcesso::UF() const { return Numero(Texto().substr(0, 2)); }

int ChaveAcesso::AnoMes() const { return Numero(Texto().substr(2, 4)); }

bool ChaveAcesso::DigitoConfere() const {
  return DigitoVerificadorChave(Texto().substr(0, kTamanho - 1)) == DigitoVerificador();
}

}  // namespace nfe
