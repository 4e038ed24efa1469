// The reader's fast roads must answer as the plain ones on any text, and on the text
// the readers are given once its comments, CDATA sections and references are resolved:
// the tag reader as the plain reader of the tests, operation by operation, and the
// items read from their trees as the items read by the tag reader's searches. A
// difference is a crash, with the difference printed, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "nfe/leitura/comparacao_leitores.h"
#include "nfe/xml/forma_lida.h"

namespace {

using namespace nfe;
using namespace nfe::comparacao;

[[noreturn]] void Divergiu(const char* o_que, const std::string& diferenca) {
  std::fprintf(stderr, "%s differ: %s\n", o_que, diferenca.c_str());
  __builtin_trap();
}

// The questions the invoice reader asks, on the names the text holds: groups at the
// first levels and in turn, fields of the kinds read, attributes and CNPJ-or-CPF.
void CompararComOLiteral(const std::string& texto) {
  const std::set<std::string> nomes = NomesDeElementos(texto);
  ParDeLeitores par;
  par.DefinirArquivo(texto);
  par.GrupoDoArquivo();
  for (const char* atributo : {"versao=", "Id=", "nItem="}) par.Atributo(atributo, "infNFe");
  par.Documento("");
  int vezes = 0;
  for (const std::string& nome : nomes) {
    if (++vezes > 24) break;  // the plain reader copies the text per question
    par.Extrair(1, nome, "", 1);
    par.Campo(TTipoCampo::tcTexto, nome, "");
    par.Campo(TTipoCampo::tcDecimal2, nome, "");
    par.Campo(TTipoCampo::tcDataHora, nome, "");
    par.Atributo("Id=", nome);
    par.Extrair(2, nome, "", 2);
    par.Campo(TTipoCampo::tcInteiro, nome, "");
    par.Documento(nome);
    par.GrupoDoNivel(1);
    par.Campo(TTipoCampo::tcTexto, nome, "");
  }
  // The deepest descent the invoice reader makes: an item's tax-reform groups.
  int nivel = 1;
  for (const char* grupo : {"det", "imposto", "IBSCBS", "gIBSCBS", "gIBSUF", "gDif"}) {
    par.Extrair(nivel++, grupo, "", 1);
    par.Campo(TTipoCampo::tcDecimal4, "pDif", "");
    par.Campo(TTipoCampo::tcTexto, "CST", "");
  }
  if (par.Falhou()) Divergiu("tag reader and plain reader", par.Diferenca());
}

void CompararItens(const std::string& texto) {
  for (const double versao : {3.10, 4.00}) {
    const LeituraDeItens arvores =
        LerItensDoDocumento(texto, LeituraItens::kAutomatica, versao, TvxTipoNFe::tnSaida);
    const LeituraDeItens buscas =
        LerItensDoDocumento(texto, LeituraItens::kPeloLeitor, versao, TvxTipoNFe::tnSaida);
    const std::string diferenca = DiferencaDeItens(arvores, buscas);
    if (!diferenca.empty()) Divergiu("items from trees and from searches", diferenca);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  CompararItens(texto);
  CompararComOLiteral(texto);
  // A text with comments, CDATA sections or character references reaches the readers
  // with them resolved (forma_lida.h): they must agree on that text too.
  if (PrecisaFormaLida(texto)) {
    const std::string lida = LerFormaLida(texto).texto;
    CompararItens(lida);
    CompararComOLiteral(lida);
  }
  return 0;
}
