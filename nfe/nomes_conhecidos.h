// The tag names the invoice readers ask for, each once, in upper case, each with a
// fixed number. A document's tags are filed under these numbers when it is indexed,
// and a name written in the code carries its number from compile time, so reading a
// field looks nothing up by name. Any other name still works, through a per-document
// table; a name missing here only costs that lookup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "nfe/espalho_nome.h"

namespace nfe::nomes_conhecidos {

// Sorted, upper case, no repeats (checked at compile time below).
// clang-format off
inline constexpr std::string_view kNomes[] = {
    "AAMM", "ADI", "ANOFAB", "ANOMOD", "ARMA", "AUTXML", "AVULSA", "BALSA", "CAGREG", "CANA",
    "CARD", "CAUT", "CBENEF", "CCOR", "CCORDENATRAN", "CDV", "CEAN", "CEANTRIB", "CENQ", "CEP",
    "CEST", "CEXPORTADOR", "CFABRICANTE", "CFOP", "CHASSI", "CHNFE", "CIDE", "CILIN", "CLENQ",
    "CLISTSERV", "CMOD", "CMT", "CMUN", "CMUNFG", "CNAE", "CNF", "CNPJ", "CNPJFAB", "CNPJPROD",
    "COBR", "CODIF", "COFINS", "COFINSST", "COMB", "COMPRA", "CONDVEIC", "CPAIS", "CPROD",
    "CPRODANP", "CPRODANVISA", "CREGTRIB", "CRT", "CSELO", "CSERVICO", "CSITTRIB", "CSOSN", "CST",
    "CSTAT", "CUF", "DCOMPET", "DDESEMB", "DDI", "DEDUC", "DEMI", "DESCANP", "DESCR", "DEST",
    "DET", "DETEXPORT", "DETPAG", "DFAB", "DHCONT", "DHEMI", "DHRECBTO", "DHSAIENT", "DI", "DIA",
    "DIGESTVALUE", "DIGVAL", "DIST", "DPAG", "DSAIENT", "DUP", "DVAL", "DVENC", "EMAIL", "EMIT",
    "ENCERRANTE", "ENDERDEST", "ENDEREMIT", "ENTREGA", "ESP", "ESPVEIC", "EXPORTA", "EXPORTIND",
    "EXTIPI", "FAT", "FINNFE", "FONE", "FORDIA", "HSAIENT", "ICMS", "ICMSCOMB", "ICMSCONS",
    "ICMSINTER", "ICMSTOT", "ICMSUFDEST", "IDDEST", "IDE", "IDESTRANGEIRO", "IE", "IEST", "II",
    "IM", "IMPOSTO", "IMPOSTODEVOL", "INDESCALA", "INDFINAL", "INDIEDEST", "INDINCENTIVO",
    "INDISS", "INDPAG", "INDPRES", "INDPROC", "INDTOT", "INFADFISCO", "INFADIC", "INFADPROD",
    "INFCPL", "INFNFE", "INFNFESUPL", "IPI", "IPINT", "IPITRIB", "ISSQN", "ISSQNTOT", "ISUF",
    "LACRES", "LOTA", "MARCA", "MATR", "MED", "MOD", "MODBC", "MODBCST", "MODFRETE", "MOTDESICMS",
    "NADICAO", "NATOP", "NBICO", "NBOMBA", "NCANO", "NCM", "NCOO", "NDAR", "NDI", "NDRAW", "NDUP",
    "NECF", "NFAT", "NFCI", "NFREF", "NITEMPED", "NLACRE", "NLOTE", "NMOTOR", "NNF", "NPROC",
    "NPROCESSO", "NPROT", "NRE", "NRECOPI", "NRO", "NSEQADIC", "NSERIE", "NTANQUE", "NVE", "NVOL",
    "OBSCONT", "OBSFISCO", "ORIG", "OUTRAS", "PAG", "PBCOP", "PCOFINS", "PCREDSN", "PDEVOL",
    "PDIF", "PESOB", "PESOL", "PFCP", "PFCPST", "PFCPSTRET", "PFCPUFDEST", "PGLP", "PGNI", "PGNN",
    "PICMS", "PICMSINTER", "PICMSINTERPART", "PICMSRET", "PICMSST", "PICMSUFDEST", "PIPI", "PIS",
    "PISST", "PLACA", "PMVAST", "POT", "PPIS", "PREDBC", "PREDBCST", "PROCEMI", "PROCREF", "PROD",
    "PROTNFE", "PST", "QBCPROD", "QCOM", "QEXPORT", "QLOTE", "QMIXGN", "QRCODE", "QSELO", "QTDE",
    "QTEMP", "QTOTANT", "QTOTGER", "QTOTMES", "QTRIB", "QUNID", "QVOL", "RASTRO", "REBOQUE",
    "REF", "REFCTE", "REFNF", "REFNFE", "REFNFP", "REPEMI", "RETIRADA", "RETTRANSP", "RETTRIB",
    "RNTC", "SAFRA", "SERIE", "SIGNATUREVALUE", "TBAND", "TOTAL", "TPAG", "TPAMB", "TPARMA",
    "TPCOMB", "TPEMIS", "TPIMP", "TPINTEGRA", "TPINTERMEDIO", "TPNF", "TPOP", "TPPINT", "TPREST",
    "TPVEIC", "TPVIATRANSP", "TRANSP", "TRANSPORTA", "UCOM", "UF", "UFCONS", "UFDESEMB",
    "UFEMBARQ", "UFSAIDAPAIS", "UFST", "UFTERCEIRO", "URLCHAVE", "UTRIB", "VAFRMM", "VAGAO",
    "VALIQ", "VALIQPROD", "VBC", "VBCFCP", "VBCFCPST", "VBCFCPSTRET", "VBCFCPUFDEST", "VBCICMS",
    "VBCICMSST", "VBCICMSSTCONS", "VBCICMSSTDEST", "VBCIRRF", "VBCRET", "VBCRETPREV", "VBCST",
    "VBCSTDEST", "VBCSTRET", "VBCUFDEST", "VCIDE", "VCOFINS", "VCREDICMSSN", "VDAR", "VDED",
    "VDEDUCAO", "VDESC", "VDESCCOND", "VDESCDI", "VDESCINCOND", "VDESPADU", "VDUP", "VEICPROD",
    "VEICTRANSP", "VENCFIN", "VENCINI", "VERAPLIC", "VERPROC", "VFCP", "VFCPST", "VFCPSTRET",
    "VFCPUFDEST", "VFOR", "VFRETE", "VICMS", "VICMSDESON", "VICMSDIF", "VICMSOP", "VICMSRET",
    "VICMSST", "VICMSSTCONS", "VICMSSTDEST", "VICMSSTRET", "VICMSUFDEST", "VICMSUFREMET", "VII",
    "VIN", "VIOF", "VIPI", "VIPIDEVOL", "VIRRF", "VISS", "VISSQN", "VISSRET", "VLIQ", "VLIQFOR",
    "VNF", "VOL", "VORIG", "VOUTRO", "VPAG", "VPART", "VPIS", "VPMC", "VPROD", "VRETCOFINS",
    "VRETCSLL", "VRETPIS", "VRETPREV", "VSEG", "VSERV", "VST", "VTOTDED", "VTOTTRIB", "VTROCO",
    "VUNCOM", "VUNID", "VUNTRIB", "X509CERTIFICATE", "XAGENTE", "XBAIRRO", "XCAMPO", "XCONT",
    "XCOR", "XCPL", "XDED", "XENDER", "XFANT", "XJUST", "XLGR", "XLOCDESEMB", "XLOCDESPACHO",
    "XLOCEMBARQ", "XLOCEXPORTA", "XMOTIVO", "XMUN", "XNEMP", "XNOME", "XORGAO", "XPAIS", "XPED",
    "XPROD", "XTEXTO",
};
// clang-format on

inline constexpr int kQuantidade = static_cast<int>(std::size(kNomes));

constexpr char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The number of a name (any case), or -1 when it is not listed. Meant for compile
// time: a binary search.
constexpr int Numero(std::string_view nome) {
  int baixo = 0, alto = kQuantidade;
  while (baixo < alto) {
    const int meio = (baixo + alto) / 2;
    const std::string_view n = kNomes[meio];
    int c = 0;
    for (std::size_t i = 0; i < n.size() && i < nome.size() && c == 0; ++i) {
      const char a = Maiuscula(nome[i]);
      c = a < n[i] ? -1 : a > n[i] ? 1 : 0;
    }
    if (c == 0) c = nome.size() < n.size() ? -1 : nome.size() > n.size() ? 1 : 0;
    if (c == 0) return meio;
    if (c < 0) {
      alto = meio;
    } else {
      baixo = meio + 1;
    }
  }
  return -1;
}

namespace detalhe {

constexpr bool Ordenados() {
  for (int i = 0; i < kQuantidade; ++i) {
    for (const char c : kNomes[i]) {
      if (c >= 'a' && c <= 'z') return false;
    }
    if (i > 0 && !(kNomes[i - 1] < kNomes[i])) return false;
  }
  return true;
}
static_assert(Ordenados(), "the names must be upper case, sorted and listed once");

inline constexpr std::size_t kCasas = 1024;
static_assert(kCasas >= 2 * std::size(kNomes));

// One slot holds all a probe looks at, so that it costs a single load.
struct Casa {
  std::uint32_t espalho = 0;
  std::int16_t numero = -1;  // -1 when free
  std::uint16_t tamanho = 0;
};
using Tabela = std::array<Casa, kCasas>;

constexpr Tabela Montar() {
  Tabela t{};
  for (int i = 0; i < kQuantidade; ++i) {
    const std::uint32_t e = EspalhoNome::De(kNomes[i]);
    std::size_t c = e & (kCasas - 1);
    while (t[c].numero >= 0) c = (c + 1) & (kCasas - 1);
    t[c] = Casa{e, static_cast<std::int16_t>(i), static_cast<std::uint16_t>(kNomes[i].size())};
  }
  return t;
}

inline constexpr Tabela kTabela = Montar();

// The names again, each folded as EspalhoNome folds (bit 5 of every byte cleared) and
// followed by at least eight zero bytes, so that a name is compared a word at a time.
inline constexpr std::size_t kPasso = 8;
constexpr std::size_t BytesGuardados() {
  std::size_t total = 0;
  for (const std::string_view n : kNomes) total += (n.size() / kPasso + 2) * kPasso;
  return total;
}
struct Guardados {
  std::array<unsigned char, BytesGuardados()> bytes{};
  std::array<std::uint32_t, std::size(kNomes)> inicio{};
};
constexpr Guardados MontarGuardados() {
  Guardados g;
  std::size_t em = 0;
  for (std::size_t i = 0; i < std::size(kNomes); ++i) {
    g.inicio[i] = static_cast<std::uint32_t>(em);
    for (std::size_t j = 0; j < kNomes[i].size(); ++j) {
      g.bytes[em + j] =
          static_cast<unsigned char>(static_cast<unsigned char>(kNomes[i][j]) & 0xDFu);
    }
    em += (kNomes[i].size() / kPasso + 2) * kPasso;
  }
  return g;
}
inline constexpr Guardados kGuardados = MontarGuardados();

// Whether the n bytes at nome, of which eight more can be read, are listed name i in
// any case: equal once bit 5 is cleared, and holding no byte below 0x20 (the only
// bytes that clearing bit 5 could confuse with a name's letters and digits).
inline bool IguaisGuardado(const char* nome, std::size_t n, int i) {
  const unsigned char* g = kGuardados.bytes.data() + kGuardados.inicio[static_cast<std::size_t>(i)];
  constexpr std::uint64_t kUns = 0x0101010101010101ULL;
  std::uint64_t diferencas = 0, baixos = 0;
  for (std::size_t j = 0; j < n; j += kPasso) {
    const std::size_t resto = n - j;
    const std::uint64_t mascara =
        resto >= kPasso ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * resto)) - 1;
    const std::uint64_t w = EspalhoNome::Palavra(nome + j) | ~mascara;
    diferencas |= ((w & 0xDFDFDFDFDFDFDFDFULL) ^ EspalhoNome::Palavra(g + j)) & mascara;
    baixos |= (w - kUns * 0x20) & ~w & (kUns * 0x80);
  }
  return diferencas == 0 && baixos == 0;
}

}  // namespace detalhe

// The number of the name of n bytes at nome (any case) whose EspalhoNome is espalho,
// or -1: what indexing a document asks for every tag. When eight bytes past the name
// can be read (legivel), names are compared a word at a time.
constexpr int NumeroDe(const char* nome, std::size_t n, std::uint32_t espalho,
                       bool legivel = false) {
  for (std::size_t c = espalho & (detalhe::kCasas - 1);; c = (c + 1) & (detalhe::kCasas - 1)) {
    const detalhe::Casa casa = detalhe::kTabela[c];
    const int i = casa.numero;
    if (i < 0) return -1;
    if (casa.espalho != espalho || casa.tamanho != n) continue;
    const std::string_view k = kNomes[i];
    if (!std::is_constant_evaluated() && legivel) {
      if (detalhe::IguaisGuardado(nome, n, i)) return i;
      continue;
    }
    std::size_t j = 0;
    while (j < n && Maiuscula(nome[j]) == k[j]) ++j;
    if (j == n) return i;
  }
}

}  // namespace nfe::nomes_conhecidos
