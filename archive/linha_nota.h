// One row of CadXML as cut from an invoice file's name: the 44-character access key
// (nfe::ChaveAcesso: letters in the issuer's CNPJ since 2026) and the columns taken
// from it (state, year-month, 13 characters of the CNPJ, the last eight digits of
// the invoice number).
#pragma once

#include <cstdint>
#include <string>

namespace archive {

struct ColunasChave {
  std::string chave;  // the first 44 characters of the file name
  int uf = 0;         // characters 1-2
  int anoMes = 0;     // characters 3-6 (YYMM)
  std::string cnpj;   // characters 7-19, letters kept (the last CNPJ digit is not stored)
  int numNota = 0;    // characters 27-34
};

// Cuts the columns from the name part of `caminho` (after the last '/' or '\\').
// Raises std::invalid_argument, with a message naming the file, when the name does not
// start with an access key.
ColunasChave CortarColunas(const std::string& caminho);

// The name part of a path: what follows the last '/' or '\\'.
std::string NomeDoArquivo(const std::string& caminho);

}  // namespace archive
