#include "archive/linha_nota.h"

#include <stdexcept>
#include <string_view>

#include "nfe/base/chave_acesso.h"

namespace archive {

namespace {

// The key's characters are single bytes in UTF-8, so its 44 bytes are 44 characters
// too; any other character ends the key early and the name is refused.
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
  const std::optional<nfe::ChaveAcesso> chave = nfe::ChaveAcesso::NoInicio(nome);
  if (!chave) {
    throw std::invalid_argument(
        "O nome do arquivo não começa com uma chave de acesso de 44 "
        "caracteres: " +
        caminho);
  }
  const std::string_view texto = chave->Texto();
  ColunasChave colunas;
  colunas.chave = std::string(texto);
  colunas.uf = chave->UF();
  colunas.anoMes = chave->AnoMes();
  colunas.cnpj = std::string(chave->CNPJEmitente().substr(0, 13));
  colunas.numNota = Numero(texto.substr(26, 8));
  return colunas;
}

}  // namespace archive
