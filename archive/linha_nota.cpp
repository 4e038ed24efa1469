#include "archive/linha_nota.h"

#include <stdexcept>
#include <string_view>

namespace archive {

namespace {

constexpr int kDigitosChave = 44;

// Digits are single bytes in UTF-8, so 44 leading digits are 44 characters too; any
// other character ends the key early and the name is refused.
int Numero(std::string_view digitos) {
  int n = 0;
  for (char c : digitos) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

std::string NomeDoArquivo(const std::string& caminho) {
  const auto barra = caminho.find_last_of("/\\");
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

ColunasChave CortarColunas(const std::string& caminho) {
  const std::string nome = NomeDoArquivo(caminho);
  bool valida = nome.size() >= kDigitosChave;
  for (int i = 0; valida && i < kDigitosChave; ++i) {
    valida = nome[static_cast<std::size_t>(i)] >= '0' && nome[static_cast<std::size_t>(i)] <= '9';
  }
  if (!valida) {
    throw std::invalid_argument(
        "O nome do arquivo não começa com uma chave de acesso de 44 "
        "dígitos: " +
        caminho);
  }
  const std::string_view n(nome);
  ColunasChave colunas;
  colunas.chave = nome.substr(0, kDigitosChave);
  colunas.uf = Numero(n.substr(0, 2));
  colunas.anoMes = Numero(n.substr(2, 4));
  colunas.cnpj = nome.substr(6, 13);
  colunas.numNota = Numero(n.substr(26, 8));
  return colunas;
}

}  // namespace archive
