#include "nfe/notas/componente_nfe.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nfe/base/cnpj.h"
#include "nfe/base/data_hora.h"
#include "nfe/modelo/modelo.h"
#include "nfe/formatacao/preenchimento.h"
#include "nfe/modelo/tabelas_codigo.h"
#include "nfe/base/texto.h"

namespace nfe {

namespace {

// Centavos of a four-decimal amount, rounded to the nearest integer, ties to even.
std::int64_t Centavos(cur valor) {
  const std::int64_t escalado = valor.Escalado();
  std::int64_t centavos = escalado / 100;
  const std::int64_t resto = escalado % 100;  // same sign as escalado
  if (std::llabs(resto) > 50 || (std::llabs(resto) == 50 && centavos % 2 != 0)) {
    centavos += escalado < 0 ? -1 : 1;
  }
  return centavos;
}

// Modulus 11 with the contingency weights; 0 unless all 35 characters are digits or,
// in the recipient's CNPJ of 2026, upper-case letters, which count as the CNPJ's own
// check digits count them (ASCII code minus 48).
char DigitoVerificador(const std::string& dados) {
  static constexpr std::string_view kPesos = "43298765432987654329876543298765432";
  if (dados.size() != kPesos.size() ||
      ApenasCaracteresDeIdentificador(dados).size() != dados.size())
    return '0';
  int soma = 0;
  for (std::size_t i = 0; i < dados.size(); ++i)
    soma += ValorNoModulo11(dados[i]) * (kPesos[i] - '0');
  const int resto = soma % 11;
  return resto <= 1 ? '0' : static_cast<char>('0' + (11 - resto));
}

}  // namespace

TVexaNFe::~TVexaNFe() {
  if (FDANFE != nullptr && FDANFE->FVexaNFe == this) FDANFE->FVexaNFe = nullptr;
}

void TVexaNFe::DefinirDANFE(TVexaNFeDANFEClass* danfe) {
  if (danfe == FDANFE) return;
  if (FDANFE != nullptr && FDANFE->FVexaNFe == this) FDANFE->FVexaNFe = nullptr;
  FDANFE = danfe;
  // Stored first, so the other side's setter sees this link in place and stops.
  if (danfe != nullptr) danfe->DefinirVexaNFe(this);
}

std::string TVexaNFe::DadosContingencia(const TNFe& nfe) const {
  const bool exterior = nfe.Dest.EnderDest.UF == "EX";
  std::string dados;
  if (exterior) {
    dados = "99";
  } else {
    const std::int32_t cMun =
        nfe.Ide.tpNF == TvxTipoNFe::tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
    dados = std::to_string(cMun).substr(0, 2);
  }

  switch (nfe.Ide.tpEmis) {
    case TvxTipoEmissao::teContingencia:
    case TvxTipoEmissao::teFSDA:
    case TvxTipoEmissao::teSVCAN:
    case TvxTipoEmissao::teSVCRS:
      dados += EnumeradoParaCodigo(nfe.Ide.tpEmis);
      break;
    default:
      dados += '0';
  }

  dados += exterior ? std::string(14, '0') : PreencherEsquerda(Aparar(nfe.Dest.CNPJCPF), 14, U'0');

  char valor[32];
  std::snprintf(valor, sizeof valor, "%014" PRId64, Centavos(nfe.Total.ICMSTot.vNF));
  const std::string_view texto = valor;
  dados += texto.substr(texto.size() - 14);

  dados += nfe.Total.ICMSTot.vICMS != cur() ? '1' : '2';
  dados += nfe.Total.ICMSTot.vST != cur() ? '1' : '2';

  char dia[8];
  std::snprintf(dia, sizeof dia, "%02d", DecodificarDataHora(nfe.Ide.dEmi).dia);
  dados += dia;

  dados += DigitoVerificador(dados);
  return dados;
}

}  // namespace nfe
