/*
 * Turns loosely written identifiers into their printed forms: each routine first filters or trims
 * its input, then settles its length, and finally places the characters in a layout. The fixed
 * layouts go through Encaixar, which needs an exact count, so the padding or cutting must come
 * before it. Telephones pick a layout by how many digits remain and pass it to
 * AplicarMascaraNumerica, which does its own filling and cutting. Nothing is kept between calls.
 */
#include "nfe/formatacao/mascaras.h"

#include <cstddef>

#include "nfe/base/cnpj.h"
#include "nfe/base/texto.h"
#include "nfe/formatacao/preenchimento.h"

namespace nfe {
namespace {

// Copies `digitos` into the places of `forma` marked with '#'; `digitos` has
// exactly as many characters as there are marks.
std::string Encaixar(std::string_view digitos, std::string_view forma) {
  std::string saida;
  saida.reserve(forma.size());
  std::size_t proximo = 0;
  for (char c : forma) saida += (c == '#') ? digitos[proximo++] : c;
  return saida;
}

}  // namespace

// Filtering comes before padding, so punctuation never counts towards the 11: "123" becomes
// "00000000123" and prints "000.000.001-23".
std::string MascaraCPF(std::string_view texto) {
  return Encaixar(PreencherEsquerda(ApenasDigitos(texto), 11, U'0'), "###.###.###-##");
}

std::string MascaraCNPJ(std::string_view texto) {
  return Encaixar(PreencherEsquerda(ApenasCaracteresDeIdentificador(texto), 14, U'0'),
                  "##.###.###/####-##");
}

bool DocumentoMascaravel(std::string_view texto) {
  const std::string caracteres = ApenasCaracteresDeIdentificador(texto);
  // A CPF never holds a letter.
  const bool temLetra = caracteres.find_first_not_of("0123456789") != std::string::npos;
  return caracteres.empty() || caracteres.size() == 14 || (caracteres.size() == 11 && !temLetra);
}

std::string MascaraCNPJCPF(std::string_view texto) {
  const std::string caracteres = ApenasCaracteresDeIdentificador(texto);
  // DocumentoMascaravel also accepts an empty text, so without this return it would reach
  // MascaraCPF and print as zeros.
  if (caracteres.empty()) return {};
  if (!DocumentoMascaravel(caracteres)) return std::string(Aparar(texto));
  // Only lengths 14 and 11 get this far, so neither form pads or cuts here.
  return caracteres.size() == 14 ? MascaraCNPJ(caracteres) : MascaraCPF(caracteres);
}

std::string MascaraCEP(std::string_view texto) {
  std::string digitos = ApenasDigitos(texto);
  // Runs before the test for five, so "1310" becomes "01310" and then prints "01310-000"; a text
  // without digits gives "00000-000".
  if (digitos.size() < 5) digitos = PreencherEsquerda(digitos, 5, U'0');
  if (digitos.size() == 5) {
    digitos = PreencherDireita(digitos, 8, U'0');
  } else {
    digitos = PreencherEsquerda(digitos, 8, U'0');
  }
  return Encaixar(digitos, "#####-###");
}

std::string MascaraCEPNumero(std::int32_t cep) { return MascaraCEP(std::to_string(cep)); }

std::string MascaraTelefone(std::string_view telefone, std::string_view dddPadrao) {
  std::string digitos = ApenasDigitos(telefone);
  // Noted before the zeros are stripped, since the 0800 layout below depends on it: "08001234567"
  // is reduced to ten digits and prints "0800-123-4567".
  const bool comecaComZero = !digitos.empty() && digitos.front() == '0';
  digitos = RemoverZerosEsquerda(digitos);
  if (digitos.empty() || digitos == "0") return {};

  std::size_t n = digitos.size();
  if (n <= 9 && TextoPreenchido(dddPadrao)) {
    digitos.insert(0, PrimeirosCaracteres(dddPadrao, 2));
    n += 2;
  }
  // Drops a trunk zero after the first two digits: "55011987654321" becomes "5511987654321". The
  // count is taken again because the layout depends on it, here giving "+55(11)98765-4321".
  if (n > 12) {
    digitos = digitos.substr(0, 2) + RemoverZerosEsquerda(std::string_view(digitos).substr(2));
    n = digitos.size();
  }

  std::string_view mascara;
  if (n <= 8) {
    mascara = "****-****";
  } else if (n == 9) {
    mascara = "*****-****";
  } else if (n == 10) {
    // 0800 and 0300 numbers: dialled with a leading zero that the filling rule of
    // AplicarMascaraNumerica brings back.
    mascara =
        (comecaComZero && digitos.compare(1, 2, "00") == 0) ? "****-***-****" : "(**)****-****";
  } else if (n == 11) {
    mascara = "(**)*****-****";
  } else if (n == 12) {
    mascara = "+**(**)****-****";
  } else {
    mascara = "+**(**)*****-****";
  }
  return AplicarMascaraNumerica(digitos, mascara);
}

std::string AplicarMascaraNumerica(std::string_view digitos, std::string_view mascara) {
  digitos = Aparar(digitos);
  std::size_t lugares = 0;
  for (char c : mascara) lugares += (c == '*');

  // Keep the last `lugares` characters of the digits, zero-filling on the left.
  const std::size_t caracteres = ContarCaracteres(digitos);
  std::string fonte;
  if (caracteres < lugares) {
    fonte.assign(lugares - caracteres, '0');
  } else {
    // The surplus is measured in characters but removed in bytes, so a multi-byte character is not
    // split.
    digitos.remove_prefix(PrimeirosCaracteres(digitos, caracteres - lugares).size());
  }
  fonte += digitos;

  std::string saida;
  saida.reserve(mascara.size() + fonte.size());
  std::size_t pos = 0;
  for (char c : mascara) {
    if (c != '*') {
      saida += c;
      continue;
    }
    // One whole character of the source, however many bytes it has.
    std::size_t fim = pos + 1;
    while (fim < fonte.size() && (static_cast<unsigned char>(fonte[fim]) & 0xC0) == 0x80) ++fim;
    saida.append(fonte, pos, fim - pos);
    pos = fim;
  }
  return saida;
}

std::string AgruparChaveAcesso(std::string_view texto) {
  // An Id's prefix is not part of the key, and its capitals would now be kept.
  if (texto.size() >= 3 && (texto[0] == 'N' || texto[0] == 'n') &&
      (texto[1] == 'F' || texto[1] == 'f') && (texto[2] == 'e' || texto[2] == 'E'))
    texto.remove_prefix(3);
  const std::string digitos = ApenasCaracteresDeIdentificador(texto);
  std::string saida;
  saida.reserve(digitos.size() + digitos.size() / 4);
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    // Testing i > 0 avoids a leading blank, and adding the blank before a digit avoids a trailing
    // one: 44 characters give 11 groups and 10 blanks.
    if (i > 0 && i % 4 == 0) saida += ' ';
    saida += digitos[i];
  }
  return saida;
}

}  // namespace nfe
