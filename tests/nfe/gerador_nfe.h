// Builds invoices of any number of items from a real one, so that benchmarks can
// measure how reading cost grows with the item count on realistic bytes, and tests
// can print invoices long enough to run over many pages.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bench {

inline std::string LerArquivoInteiro(const std::string& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) throw std::runtime_error("cannot open " + caminho);
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  return conteudo.str();
}

// The modelo's text up to its first item, one item, and the text after its last item.
// Items are numbered afresh from 1 in the invoice returned.
class GeradorNFe {
 public:
  explicit GeradorNFe(const std::string& modelo) {
    const auto inicio = modelo.find("<det nItem=");
    const auto fimPrimeiro = modelo.find("</det>", inicio);
    const auto fimUltimo = modelo.rfind("</det>");
    if (inicio == std::string::npos || fimPrimeiro == std::string::npos) {
      throw std::runtime_error("the model invoice has no det group");
    }
    cabecalho_ = modelo.substr(0, inicio);
    const auto corpoInicio = modelo.find('>', inicio) + 1;
    item_ = modelo.substr(corpoInicio, fimPrimeiro - corpoInicio);
    rodape_ = modelo.substr(fimUltimo + 6);
  }

  std::string ComItens(int quantidade) const {
    std::string texto = cabecalho_;
    texto.reserve(cabecalho_.size() + rodape_.size() +
                  static_cast<std::size_t>(quantidade) * (item_.size() + 32));
    for (int i = 1; i <= quantidade; ++i) {
      texto += "<det nItem=\"";
      texto += std::to_string(i);
      texto += "\">";
      texto += item_;
      texto += "</det>\n";
    }
    texto += rodape_;
    return texto;
  }

 private:
  std::string cabecalho_;
  std::string item_;
  std::string rodape_;
};

}  // namespace bench
