// The tag names the invoice readers ask for, and the tags every invoice carries that
// they do not ask for by name (the tax groups' variants, the signature's parts), each
// once, in upper case, each with a fixed number. A document's tags are filed under
// these numbers when it is indexed, and a name written in the code carries its number
// from compile time, so reading a field looks nothing up by name. Any other name still
// works, through a per-document table; a name missing here only costs that lookup,
// once per tag of it in each document.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "nfe/indice/hash_nome_tag.h"

namespace nfe::nomes_conhecidos {

// Sorted, upper case, no repeats (checked at compile time below).
// clang-format off
inline constexpr std::string_view kNomes[] = {
    "AAMM", "ADI", "ADREMCBS", "ADREMCBSRET", "ADREMCBSRETEN", "ADREMIBS", "ADREMIBSRET",
    "ADREMIBSRETEN", "ADREMIS", "ANOFAB", "ANOMOD", "ARMA", "AUTXML", "AVULSA", "BALSA", "CAGREG",
    "CANA", "CARD", "CAUT", "CBENEF", "CCLASSTRIB", "CCLASSTRIBIS", "CCLASSTRIBREG", "CCOR",
    "CCORDENATRAN", "CCREDPRES", "CDV", "CEAN", "CEANTRIB", "CENQ", "CEP", "CEST", "CEXPORTADOR",
    "CFABRICANTE", "CFOP", "CHASSI", "CHAVEACESSO", "CHNFE", "CIDE", "CILIN", "CLENQ", "CLISTSERV",
    "CMOD", "CMT", "CMUN", "CMUNFG", "CMUNFGIBS", "CNAE", "CNF", "CNPJ", "CNPJFAB", "CNPJPROD",
    "COBR", "CODIF", "COFINS", "COFINSALIQ", "COFINSNT", "COFINSOUTR", "COFINSQTDE", "COFINSST",
    "COMB", "COMPETAPUR", "COMPRA", "CONDVEIC", "CPAIS", "CPF", "CPROD", "CPRODANP", "CPRODANVISA",
    "CREGTRIB", "CRT", "CSELO", "CSERVICO", "CSITTRIB", "CSOSN", "CST", "CSTAT", "CSTIS", "CSTREG",
    "CUF", "DCOMPET", "DDESEMB", "DDI", "DEDUC", "DEMI", "DESCANP", "DESCR", "DEST", "DET",
    "DETEXPORT", "DETPAG", "DFAB", "DFEREFERENCIADO", "DHCONT", "DHEMI", "DHRECBTO", "DHSAIENT",
    "DI", "DIA", "DIGESTMETHOD", "DIGESTVALUE", "DIGVAL", "DIST", "DPAG", "DPREVENTREGA", "DSAIENT",
    "DUP", "DVAL", "DVENC", "EMAIL", "EMIT", "ENCERRANTE", "ENDERDEST", "ENDEREMIT", "ENTREGA",
    "ESP", "ESPVEIC", "EXPORTA", "EXPORTIND", "EXTIPI", "FAT", "FINNFE", "FONE", "FORDIA",
    "GAJUSTECOMPET", "GCBS", "GCBSCREDPRES", "GCOMPRAGOV", "GCREDPRESIBSZFM", "GCREDPRESOPER",
    "GDEVTRIB", "GDIF", "GESTORNOCRED", "GIBS", "GIBSCBS", "GIBSCBSMONO", "GIBSCREDPRES", "GIBSMUN",
    "GIBSUF", "GMONO", "GMONODIF", "GMONOPADRAO", "GMONORET", "GMONORETEN", "GPAGANTECIPADO",
    "GRED", "GTRANSFCRED", "GTRIBCOMPRAGOV", "GTRIBREGULAR", "HSAIENT", "IBSCBS", "IBSCBSTOT",
    "ICMS", "ICMS00", "ICMS02", "ICMS10", "ICMS15", "ICMS20", "ICMS30", "ICMS40", "ICMS51",
    "ICMS53", "ICMS60", "ICMS61", "ICMS70", "ICMS90", "ICMSCOMB", "ICMSCONS", "ICMSINTER",
    "ICMSPART", "ICMSSN101", "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900",
    "ICMSST", "ICMSTOT", "ICMSUFDEST", "IDDEST", "IDE", "IDESTRANGEIRO", "IE", "IEST", "II", "IM",
    "IMPOSTO", "IMPOSTODEVOL", "INDDOACAO", "INDESCALA", "INDFINAL", "INDIEDEST", "INDINCENTIVO",
    "INDISS", "INDPAG", "INDPRES", "INDPROC", "INDTOT", "INFADFISCO", "INFADIC", "INFADPROD",
    "INFCPL", "INFNFE", "INFNFESUPL", "INFPROT", "INFRESPTEC", "IPI", "IPINT", "IPITRIB", "IS",
    "ISSQN", "ISSQNTOT", "ISTOT", "ISUF", "KEYINFO", "LACRES", "LOTA", "MARCA", "MATR", "MED",
    "MOD", "MODBC", "MODBCST", "MODFRETE", "MOTDESICMS", "NADICAO", "NATOP", "NBICO", "NBOMBA",
    "NCANO", "NCM", "NCOO", "NDAR", "NDI", "NDRAW", "NDUP", "NECF", "NFAT", "NFCI", "NFE",
    "NFEPROC", "NFREF", "NITEM", "NITEMPED", "NLACRE", "NLOTE", "NMOTOR", "NNF", "NPROC",
    "NPROCESSO", "NPROT", "NRE", "NRECOPI", "NRO", "NSEQADIC", "NSERIE", "NTANQUE", "NVE", "NVOL",
    "OBSCONT", "OBSFISCO", "ORIG", "OUTRAS", "PAG", "PALIQCBS", "PALIQEFET", "PALIQEFETREGCBS",
    "PALIQIBSMUN", "PALIQIBSUF", "PBCOP", "PCBS", "PCOFINS", "PCREDPRES", "PCREDSN", "PDEVOL",
    "PDIF", "PDIFCBS", "PDIFIBS", "PESOB", "PESOL", "PFCP", "PFCPST", "PFCPSTRET", "PFCPUFDEST",
    "PGLP", "PGNI", "PGNN", "PIBSMUN", "PIBSUF", "PICMS", "PICMSINTER", "PICMSINTERPART",
    "PICMSRET", "PICMSST", "PICMSUFDEST", "PIPI", "PIS", "PISALIQ", "PISESPEC", "PISNT", "PISOUTR",
    "PISQTDE", "PISST", "PLACA", "PMVAST", "POT", "PPIS", "PREDALIQ", "PREDBC", "PREDBCST",
    "PREDUTOR", "PROCEMI", "PROCREF", "PROD", "PROTNFE", "PST", "QBCMONO", "QBCMONORET",
    "QBCMONORETEN", "QBCPROD", "QCOM", "QEXPORT", "QLOTE", "QMIXGN", "QRCODE", "QSELO", "QTDE",
    "QTEMP", "QTOTANT", "QTOTGER", "QTOTMES", "QTRIB", "QUNID", "QVOL", "RASTRO", "REBOQUE", "REF",
    "REFCTE", "REFERENCE", "REFNF", "REFNFE", "REFNFP", "REPEMI", "RETIRADA", "RETTRANSP",
    "RETTRIB", "RNTC", "SAFRA", "SERIE", "SIGNATURE", "SIGNATUREMETHOD", "SIGNATUREVALUE",
    "SIGNEDINFO", "TBAND", "TOTAL", "TPAG", "TPAMB", "TPARMA", "TPCOMB", "TPCREDPRESIBSZFM",
    "TPEMIS", "TPENTEGOV", "TPIMP", "TPINTEGRA", "TPINTERMEDIO", "TPNF", "TPNFCREDITO",
    "TPNFDEBITO", "TPOP", "TPOPERGOV", "TPPINT", "TPREST", "TPVEIC", "TPVIATRANSP", "TRANSFORM",
    "TRANSFORMS", "TRANSP", "TRANSPORTA", "UCOM", "UF", "UFCONS", "UFDESEMB", "UFEMBARQ",
    "UFSAIDAPAIS", "UFST", "UFTERCEIRO", "URLCHAVE", "UTRIB", "VAFRMM", "VAGAO", "VALIQ",
    "VALIQPROD", "VBC", "VBCCREDPRES", "VBCFCP", "VBCFCPST", "VBCFCPSTRET", "VBCFCPUFDEST",
    "VBCIBSCBS", "VBCICMS", "VBCICMSST", "VBCICMSSTCONS", "VBCICMSSTDEST", "VBCIRRF", "VBCIS",
    "VBCRET", "VBCRETPREV", "VBCST", "VBCSTDEST", "VBCSTRET", "VBCUFDEST", "VCBS", "VCBSESTCRED",
    "VCBSMONO", "VCBSMONODIF", "VCBSMONORET", "VCBSMONORETEN", "VCIDE", "VCOFINS", "VCREDICMSSN",
    "VCREDPRES", "VCREDPRESCONDSUS", "VCREDPRESIBSZFM", "VDAR", "VDED", "VDEDUCAO", "VDESC",
    "VDESCCOND", "VDESCDI", "VDESCINCOND", "VDESPADU", "VDEVTRIB", "VDIF", "VDUP", "VEICPROD",
    "VEICTRANSP", "VENCFIN", "VENCINI", "VERAPLIC", "VERPROC", "VFCP", "VFCPST", "VFCPSTRET",
    "VFCPUFDEST", "VFOR", "VFRETE", "VIBS", "VIBSESTCRED", "VIBSMONO", "VIBSMONODIF", "VIBSMONORET",
    "VIBSMONORETEN", "VIBSMUN", "VIBSUF", "VICMS", "VICMSDESON", "VICMSDIF", "VICMSOP", "VICMSRET",
    "VICMSST", "VICMSSTCONS", "VICMSSTDEST", "VICMSSTRET", "VICMSUFDEST", "VICMSUFREMET", "VII",
    "VIN", "VIOF", "VIPI", "VIPIDEVOL", "VIRRF", "VIS", "VISS", "VISSQN", "VISSRET", "VITEM",
    "VLIQ", "VLIQFOR", "VNF", "VNFTOT", "VOL", "VORIG", "VOUTRO", "VPAG", "VPART", "VPIS", "VPMC",
    "VPROD", "VRETCOFINS", "VRETCSLL", "VRETPIS", "VRETPREV", "VSEG", "VSERV", "VST",
    "VTOTCBSMONOITEM", "VTOTDED", "VTOTIBSMONOITEM", "VTOTTRIB", "VTRIBCBS", "VTRIBIBSMUN",
    "VTRIBIBSUF", "VTRIBREGCBS", "VTRIBREGIBSMUN", "VTRIBREGIBSUF", "VTROCO", "VUNCOM", "VUNID",
    "VUNTRIB", "X509CERTIFICATE", "X509DATA", "XAGENTE", "XBAIRRO", "XCAMPO", "XCONT", "XCONTATO",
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

inline constexpr std::size_t kCasas = 2048;
static_assert(kCasas >= 2 * std::size(kNomes));

// Every listed name fits in two words, which a slot holds.
constexpr bool Curtos() {
  for (const std::string_view n : kNomes) {
    if (n.size() > HashNomeTag::kCurto) return false;
  }
  return true;
}
static_assert(Curtos(), "a listed name longer than two words");

// One slot holds all a probe looks at, the name's folded words included, so that
// finding and confirming a name costs a single load.
struct alignas(32) Casa {
  std::uint64_t primeira = 0;  // HashNomeTag::PalavraDobrada(name, 0)
  std::uint64_t segunda = 0;   // HashNomeTag::PalavraDobrada(name, 8)
  std::uint32_t espalho = 0;
  std::int16_t numero = -1;  // -1 when free
  std::uint16_t tamanho = 0;
};
using Tabela = std::array<Casa, kCasas>;

constexpr Tabela Montar() {
  Tabela t{};
  for (int i = 0; i < kQuantidade; ++i) {
    const std::string_view nome = kNomes[i];
    const std::uint32_t e = HashNomeTag::De(nome);
    std::size_t c = e & (kCasas - 1);
    while (t[c].numero >= 0) c = (c + 1) & (kCasas - 1);
    t[c] = Casa{HashNomeTag::PalavraDobrada(nome, 0), HashNomeTag::PalavraDobrada(nome, 8), e,
                static_cast<std::int16_t>(i), static_cast<std::uint16_t>(nome.size())};
  }
  return t;
}

inline constexpr Tabela kTabela = Montar();

}  // namespace detalhe

// The number of the name of n bytes (up to HashNomeTag::kCurto) whose folded words
// are primeira and segunda and whose HashNomeTag is espalho, or -1. Folding merges
// each digit with a control byte; a name holding a byte below 0x20 (semControle
// false) is no listed name.
inline int NumeroDePalavras(std::uint64_t primeira, std::uint64_t segunda, std::size_t n,
                            std::uint32_t espalho, bool semControle) {
  if (!semControle) return -1;
  for (std::size_t c = espalho & (detalhe::kCasas - 1);; c = (c + 1) & (detalhe::kCasas - 1)) {
    const detalhe::Casa& casa = detalhe::kTabela[c];
    if (casa.numero < 0) return -1;
    if (casa.primeira == primeira && casa.segunda == segunda && casa.tamanho == n) {
      return casa.numero;
    }
  }
}

// Whether none of the n bytes (up to HashNomeTag::kCurto) at nome, of which that many
// can be read, lies below 0x20.
inline bool SemControle(const char* nome, std::size_t n) {
  constexpr std::uint64_t kUns = 0x0101010101010101ULL;
  const HashNomeTag::Mascaras m = HashNomeTag::MascarasDe(n);
  const std::uint64_t a = HashNomeTag::Palavra(nome) | ~m.primeira;
  const std::uint64_t b = HashNomeTag::Palavra(nome + 8) | ~m.segunda;
  return ((((a - kUns * 0x20) & ~a) | ((b - kUns * 0x20) & ~b)) & (kUns * 0x80)) == 0;
}

// The number of the name of n bytes at nome (any case) whose HashNomeTag is espalho,
// or -1. When HashNomeTag::kCurto bytes from nome on can be read (legivel), names are
// compared a word at a time.
constexpr int NumeroDe(const char* nome, std::size_t n, std::uint32_t espalho,
                       bool legivel = false) {
  if (n > HashNomeTag::kCurto) return -1;
  if (!std::is_constant_evaluated() && legivel) {
    std::uint64_t primeira, segunda;
    HashNomeTag::PalavrasCurtas(nome, n, primeira, segunda);
    return NumeroDePalavras(primeira, segunda, n, espalho, SemControle(nome, n));
  }
  for (std::size_t c = espalho & (detalhe::kCasas - 1);; c = (c + 1) & (detalhe::kCasas - 1)) {
    const detalhe::Casa& casa = detalhe::kTabela[c];
    const int i = casa.numero;
    if (i < 0) return -1;
    if (casa.espalho != espalho || casa.tamanho != n) continue;
    const std::string_view k = kNomes[i];
    std::size_t j = 0;
    while (j < n && Maiuscula(nome[j]) == k[j]) ++j;
    if (j == n) return i;
  }
}

}  // namespace nfe::nomes_conhecidos
