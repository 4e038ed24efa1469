// The access key of an NF-e: 44 characters, [0-9]{6}[0-9A-Z]{12}[0-9]{26}. Positions
// 7 to 18 are the first twelve characters of the issuer's CNPJ, which may hold
// letters since July 2026; every other position is a digit. Everything that asks
// "is this an access key" asks this type, so the archive, the command line and the
// DANFE agree on what one is.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nfe {

// True for a text of exactly the key's form; says nothing of its check digit.
bool FormaDeChaveAcesso(std::string_view texto);

// The check digit of the key whose first 43 characters are `primeiros43`: modulo 11
// with the weights 2 to 9 from the right, each character valued at its ASCII code
// minus 48; a remainder below 2 gives '0'. Nothing when the text is not 43
// characters of the key's form.
std::optional<char> DigitoVerificadorChave(std::string_view primeiros43);

class ChaveAcesso {
 public:
  static constexpr std::size_t kTamanho = 44;

  // The key when the text is exactly one.
  static std::optional<ChaveAcesso> Ler(std::string_view texto);
  // The key a text begins with, as a file name does ("<key>-nfe.xml").
  static std::optional<ChaveAcesso> NoInicio(std::string_view texto);
  // The key as a person types or copies it: lower-case letters are taken as upper
  // case and blanks are dropped, so the grouped key printed on a DANFE
  // ("5225 07PC 3D31 ...") is the key too.
  static std::optional<ChaveAcesso> Digitada(std::string_view texto);
  // The key of an infNFe Id: "NFe" (in any letter case) and the key; an Id without
  // the prefix is taken as the key itself, and what follows the 44th character is
  // not looked at.
  static std::optional<ChaveAcesso> DoId(std::string_view id);

  std::string_view Texto() const { return {caracteres_.data(), caracteres_.size()}; }
  int UF() const;                       // positions 1-2
  int AnoMes() const;                   // positions 3-6, YYMM
  std::string_view CNPJEmitente() const { return Texto().substr(6, 14); }
  char DigitoVerificador() const { return caracteres_[kTamanho - 1]; }
  // Whether the last character is the check digit of the other 43.
  bool DigitoConfere() const;

  friend bool operator==(const ChaveAcesso&, const ChaveAcesso&) = default;

 private:
  ChaveAcesso() = default;
  std::array<char, kTamanho> caracteres_{};
};

}  // namespace nfe
