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

// Every listed name fits in two words, which a slot holds.
inline constexpr std::size_t kMaisLongo = 16;
constexpr bool Curtos() {
  for (const std::string_view n : kNomes) {
    if (n.size() > kMaisLongo) return false;
  }
  return true;
}
static_assert(Curtos(), "a listed name longer than two words");

// Bytes i to i + 7 of a name as one word (the first lowest), bit 5 of each cleared as
// EspalhoNome clears it, zero beyond the name.
constexpr std::uint64_t PalavraDobrada(std::string_view nome, std::size_t i) {
  std::uint64_t w = 0;
  for (std::size_t k = 0; k < 8 && i + k < nome.size(); ++k) {
    w |= static_cast<std::uint64_t>(static_cast<unsigned char>(nome[i + k]) & 0xDFu) << (8 * k);
  }
  return w;
}

// One slot holds all a probe looks at, the name's bytes included, so that finding and
// confirming a name costs a single load.
struct alignas(32) Casa {
  std::uint64_t primeira = 0;  // PalavraDobrada(name, 0)
  std::uint64_t segunda = 0;   // PalavraDobrada(name, 8)
  std::uint32_t espalho = 0;
  std::int16_t numero = -1;  // -1 when free
  std::uint16_t tamanho = 0;
};
using Tabela = std::array<Casa, kCasas>;

constexpr Tabela Montar() {
  Tabela t{};
  for (int i = 0; i < kQuantidade; ++i) {
    const std::string_view nome = kNomes[i];
    const std::uint32_t e = EspalhoNome::De(nome);
    std::size_t c = e & (kCasas - 1);
    while (t[c].numero >= 0) c = (c + 1) & (kCasas - 1);
    t[c] = Casa{PalavraDobrada(nome, 0), PalavraDobrada(nome, 8), e, static_cast<std::int16_t>(i),
                static_cast<std::uint16_t>(nome.size())};
  }
  return t;
}

inline constexpr Tabela kTabela = Montar();

// Which bytes of the two words at a name's start belong to a name of n bytes.
struct Mascaras {
  std::uint64_t primeira, segunda;
};
constexpr std::uint64_t PrimeirosBytes(std::size_t n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}
inline constexpr auto kMascaras = [] {
  std::array<Mascaras, kMaisLongo + 1> m{};
  for (std::size_t n = 0; n <= kMaisLongo; ++n) {
    m[n] = {PrimeirosBytes(n), n > 8 ? PrimeirosBytes(n - 8) : 0};
  }
  return m;
}();

// Whether the n bytes at nome, of which sixteen can be read, are the slot's name in any
// case: equal once bit 5 is cleared, and holding no byte below 0x20 (the only bytes
// that clearing bit 5 could confuse with a name's letters and digits).
inline bool IguaisNaCasa(const char* nome, std::size_t n, const Casa& casa) {
  constexpr std::uint64_t kUns = 0x0101010101010101ULL;
  constexpr std::uint64_t kSemCaixa = 0xDFDFDFDFDFDFDFDFULL;
  const Mascaras m = kMascaras[n];
  const std::uint64_t a = EspalhoNome::Palavra(nome) | ~m.primeira;
  const std::uint64_t b = EspalhoNome::Palavra(nome + 8) | ~m.segunda;
  const std::uint64_t diferencas = (((a & kSemCaixa) ^ casa.primeira) & m.primeira) |
                                   (((b & kSemCaixa) ^ casa.segunda) & m.segunda);
  const std::uint64_t baixos = ((a - kUns * 0x20) & ~a) | ((b - kUns * 0x20) & ~b);
  return (diferencas | (baixos & (kUns * 0x80))) == 0;
}

}  // namespace detalhe

// The number of the name of n bytes at nome (any case) whose EspalhoNome is espalho,
// or -1: what indexing a document asks for every tag. When sixteen bytes from nome on
// can be read (legivel), names are compared a word at a time.
constexpr int NumeroDe(const char* nome, std::size_t n, std::uint32_t espalho,
                       bool legivel = false) {
  if (n > detalhe::kMaisLongo) return -1;
  for (std::size_t c = espalho & (detalhe::kCasas - 1);; c = (c + 1) & (detalhe::kCasas - 1)) {
    const detalhe::Casa& casa = detalhe::kTabela[c];
    const int i = casa.numero;
    if (i < 0) return -1;
    if (casa.espalho != espalho || casa.tamanho != n) continue;
    if (!std::is_constant_evaluated() && legivel) {
      if (detalhe::IguaisNaCasa(nome, n, casa)) return i;
      continue;
    }
    const std::string_view k = kNomes[i];
    std::size_t j = 0;
    while (j < n && Maiuscula(nome[j]) == k[j]) ++j;
    if (j == n) return i;
  }
}

}  // namespace nfe::nomes_conhecidos
