#include "danfe/quadro/quebra_linhas.h"

#include <algorithm>

#include "nfe/base/texto.h"
#include "nfe/formatacao/preenchimento.h"

namespace danfe {

std::size_t BuscaDireita(char32_t c, std::string_view texto) {
  // One fill character is the UTF-8 form of c.
  const std::size_t byte = texto.rfind(nfe::PreencherEsquerda({}, 1, c));
  if (byte == std::string_view::npos) return 0;
  return nfe::ContarCaracteres(texto.substr(0, byte)) + 1;
}

void InsereLinhas(std::string_view texto, int largura, std::vector<std::string>& memo) {
  if (largura < 1) return;
  const std::size_t w = static_cast<std::size_t>(largura);
  const std::size_t total = nfe::ContarCaracteres(texto);
  std::size_t posicao = 1;  // in characters, 1-based, as the rule is stated
  std::string_view resto = texto;
  // Each line takes at least one character, so this ends.
  while (!resto.empty()) {
    const std::string_view pedaco = nfe::PrimeirosCaracteres(resto, w);
    std::string_view linha = pedaco;
    if (const std::size_t pontoVirgula = pedaco.find(';'); pontoVirgula != std::string_view::npos) {
      linha = pedaco.substr(0, pontoVirgula + 1);
    } else if (const std::size_t branco = BuscaDireita(U' ', pedaco);
               branco != w && w < total - posicao && branco > 0) {
      linha = nfe::PrimeirosCaracteres(pedaco, branco);
    }
    posicao += nfe::ContarCaracteres(linha);
    resto.remove_prefix(linha.size());
    if (!linha.empty() && linha.front() == ' ') linha.remove_prefix(1);
    memo.emplace_back(linha);
  }
}

}  // namespace danfe
