// Items read from the trees of their tags must fill the model exactly as the tag
// reader's searches do, leave the tag reader as the searches leave it and raise what
// they raise: on the real invoices and on generated invoices full of the quirks an
// item can carry (letter case, repeated fields, missing end tags, attributes, nested
// names, comments, control bytes in names, text and tags between items, bad numbers and
// dates).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "nfe/json/json_modelo.h"
#include "nfe/leitura/comparacao_leitores.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/leitura/leitor_itens.h"
#include "nfe/modelo/modelo.h"
#include "nfe/xml/nivel_vetorial_teste.h"

namespace nfe {
namespace {

using std::string;

// Reads the document both ways and reports whether the trees read it.
bool LidoIgual(const string& documento, double versao, TvxTipoNFe tpNF, const string& caso) {
  using namespace comparacao;
  // The automatic mode may take the trees or fall back to the searches; the second reading is held
  // to the searches and serves as the reference.
  const LeituraDeItens arvores =
      LerItensDoDocumento(documento, LeituraItens::kAutomatica, versao, tpNF);
  EXPECT_EQ(DiferencaDeItens(
                arvores, LerItensDoDocumento(documento, LeituraItens::kPeloLeitor, versao, tpNF)),
            "")
      << caso;
  // False also when the reading raised, because the exception leaves the flag at its initial
  // value. Callers count the true results to know that the trees were really exercised.
  return arvores.arvores;
}

string LerArquivo(const std::filesystem::path& caminho) {
  // Binary mode, so that line endings and odd bytes reach both readings unchanged.
  std::ifstream entrada(caminho, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  return conteudo.str();
}

// Each invoice is read four times, by two layout versions and two directions, whatever its own
// header says, because both are given to the model from outside.
TEST(LerItensPelasArvores, RealInvoicesReadTheSameAsBySearches) {
  int notas = 0, pelasArvores = 0;
  for (const auto& entrada :
       std::filesystem::directory_iterator(std::filesystem::path(QUELTRA_FIXTURES_DIR) / "nfe")) {
    if (entrada.path().extension() != ".xml") continue;
    const string texto = LerArquivo(entrada.path());
    ++notas;
    for (const double versao : {3.10, 4.0}) {
      for (const TvxTipoNFe tp : {TvxTipoNFe::tnEntrada, TvxTipoNFe::tnSaida}) {
        // LidoIgual stands first in the condition so that it runs for all four combinations;
        // behind the other tests, short-circuiting would skip three of them. Only one combination
        // counts, so a file adds at most 1 and the total can be compared with `notas`.
        if (LidoIgual(texto, versao, tp, entrada.path().filename().string()) && versao == 4.0 &&
            tp == TvxTipoNFe::tnSaida) {
          ++pelasArvores;
        }
      }
    }
  }
  // Keeps the test from passing on an empty or nearly empty fixture directory.
  EXPECT_GT(notas, 10);
  // Every fixture nests plainly (some write empty fields as "<cEAN/>"); if none did,
  // the comparison would prove nothing.
  EXPECT_EQ(pelasArvores, notas);
}

// Invoices built from an item's real vocabulary; half of them carry no quirk and take
// the trees, the other half carry quirks drawn field by field.
class Gerador {
 public:
  // A fixed seed repeats the same run on one build. The algorithm of uniform_int_distribution is
  // left to the standard library, so another one may draw other invoices from the same seed.
  explicit Gerador(unsigned semente) : rng_(semente) {}

  // Gives 0 to n - 1, both included; n must be at least 1.
  int Num(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // The odds are per thousand: 300 holds for the draws 0 to 299, that is 30%.
  bool Chance(int porMil) { return Num(1000) < porMil; }
  // A quirk: never in a clean invoice.
  bool Peculiar(int porMil) { return !limpa_ && Chance(porMil); }

  string Nota() {
    // Must be drawn before any other part, since each quirk below asks for it. A clean invoice
    // still varies in its fields, groups and values.
    limpa_ = Chance(500);
    // The header comes ahead of the items because the comparison extracts "ide" before it reads
    // them.
    string nota =
        "<NFe><infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000474281920007498\">"
        "<ide><tpNF>1</tpNF></ide><emit><xNome>EMITENTE</xNome></emit>\n";
    const int itens = 1 + Num(4);
    for (int i = 1; i <= itens; ++i) {
      nota += Item(i);
      if (Peculiar(20)) nota += " texto ";
      if (Peculiar(15)) nota += "<obs>x</obs>";
      nota += Peculiar(30) ? "\r\n" : "\n";
    }
    // The last item is followed by siblings, as in a real invoice, so reading has to stop at the
    // right place.
    nota += "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";
    nota += "<transp><modFrete>9</modFrete></transp></infNFe></NFe>";
    return nota;
  }

 private:
  string Valor() {
    // The draw ignores the field's kind, so a date can land in a number and text in a date. The
    // order matters: positions 19 and 20 are named below.
    static const std::vector<string> valores = {
        "1.50",   "0",         "",       " 12,3 ", "abc",      "2020-01-02", "00",
        "10",     "41",        "60",     "90",     "1",        "2",          "&amp;x",
        "&#x41;", "123456789", "0.0001", "-3.2",   "99999.99", "2020-13-40", "&#xZZ;"};
    // Positions 19 and 20 are the impossible date and the bad reference. A clean invoice always
    // gets "7" in their place; one with quirks keeps them one time in ten.
    const int i = Num(static_cast<int>(valores.size()));
    // The values that raise are rare, so that most invoices are read to the end.
    if ((i == 19 || i == 20) && !Peculiar(100)) return "7";
    // A '<' that opens no tag the reader knows.
    if (Peculiar(5)) return Chance(500) ? "1<2" : "<" + string(70, 'n') + ">";
    return valores[static_cast<std::size_t>(i)];
  }

  static string OutraCaixa(string nome) {
    // Flipping bit 0x20 swaps the case of an ASCII letter, 'v' (0x76) becoming 'V' (0x56), but
    // turns a digit into a control byte, '0' (0x30) becoming 0x10. "ICMS00" therefore becomes
    // "icms" and two 0x10 bytes. Applied twice, it gives the name back.
    for (char& c : nome) c = static_cast<char>(c ^ 0x20);
    return nome;
  }
  string Nome(const string& nome) { return Peculiar(15) ? OutraCaixa(nome) : nome; }

  string Campo(const string& nome) {
    const string aberto = Nome(nome);
    // Drawn again from the plain name, so the end tag may differ in case from its start tag or
    // match it.
    const string fechado = Peculiar(10) ? Nome(nome) : aberto;
    // Uses Chance and not Peculiar: clean invoices carry empty fields too, and the trees must read
    // them.
    if (Chance(8)) return "<" + aberto + "/>";  // an empty field, as many invoices write it
    string campo = "<" + aberto + ">" + Valor();
    if (!Peculiar(8)) campo += "</" + fechado + ">";
    if (Peculiar(10)) campo += Campo(nome);  // repeated
    return campo;
  }

  // Each name has a 60% chance and the list's order is kept, so a list of one name often gives
  // nothing and a group may come out empty.
  string Campos(const std::vector<string>& nomes) {
    string r;
    for (const string& n : nomes) {
      if (Chance(600)) r += Campo(n);
      if (Peculiar(5)) r += "<!-- nota -->";
      // Tags whose names hold a control byte, which no reader asks for; one folds like a
      // listed name with digits.
      if (Peculiar(5)) r += Chance(500) ? "<vBC\t>1</vBC\t>" : "<ICMS\x10\x10>";
    }
    return r;
  }

  // `dentro` is complete before the group's own quirks are drawn. The group may get an attribute,
  // a nested group of its own name after its content, no end tag, or an end tag in the other case:
  // "prod" opened as "PROD" would then close as "prod".
  string Grupo(const string& nome, const string& dentro) {
    const string aberto = Peculiar(10) ? Nome(nome) : nome;
    string g = "<" + aberto + (Peculiar(10) ? " a=\"1\"" : "") + ">" + dentro;
    if (Peculiar(10)) g += "<" + nome + ">" + Campos({"vBC"}) + "</" + nome + ">";  // nested
    if (!Peculiar(10)) g += "</" + (Peculiar(20) ? OutraCaixa(aberto) : aberto) + ">";
    return g;
  }

  string Prod() {
    string p = Campos({"cProd",    "cEAN",   "xProd", "NCM",      "CEST",    "indEscala", "CNPJFab",
                       "cBenef",   "EXTIPI", "CFOP",  "uCom",     "qCom",    "vUnCom",    "vProd",
                       "cEANTrib", "uTrib",  "qTrib", "vUnTrib",  "vFrete",  "vSeg",      "vDesc",
                       "vOutro",   "indTot", "xPed",  "nItemPed", "nRECOPI", "nFCI"});
    // A second NVE is ordinary data, not a quirk, so clean invoices repeat the field as well.
    if (Chance(150)) p += Campo("NVE") + (Chance(500) ? Campo("NVE") : "");
    if (Chance(100)) {
      // One or two "adi" inside the same DI, so that a list within a list is read.
      p += Grupo(
          "DI",
          Campos({"nDI", "dDI", "xLocDesemb", "UFDesemb", "dDesemb", "tpViaTransp", "vAFRMM",
                  "tpIntermedio", "CNPJ", "CPF", "UFTerceiro", "cExportador"}) +
              Grupo("adi", Campos({"nAdicao", "nSeqAdic", "cFabricante", "vDescDI", "nDraw"})) +
              (Chance(500) ? Grupo("adi", Campos({"nAdicao", "nDraw"})) : ""));
    }
    if (Chance(100)) {
      p += Grupo("detExport",
                 Campos({"nDraw"}) +
                     (Chance(500) ? Grupo("exportInd", Campos({"nRE", "chNFe", "qExport"})) : ""));
    }
    if (Chance(100)) p += Grupo("rastro", Campos({"nLote", "qLote", "dFab", "dVal", "cAgreg"}));
    if (Chance(60)) {
      p += Grupo("veicProd",
                 Campos({"tpOp",  "chassi",   "cCor",   "xCor",         "pot",    "cilin",
                         "pesoL", "pesoB",    "nSerie", "tpComb",       "nMotor", "CMT",
                         "dist",  "anoMod",   "anoFab", "tpPint",       "tpVeic", "espVeic",
                         "VIN",   "condVeic", "cMod",   "cCorDENATRAN", "lota",   "tpRest"}));
    }
    if (Chance(60)) {
      // Four of these names also occur in "rastro", and nSerie occurs in both "veicProd" and
      // "arma": a value read from the wrong sibling group would show as a difference.
      p += Grupo("med", Campos({"cProdANVISA", "nLote", "qLote", "dFab", "dVal", "vPMC"}));
    }
    if (Chance(60)) p += Grupo("arma", Campos({"tpArma", "nSerie", "nCano", "descr"}));
    if (Chance(100)) {
      // UFCons can stand both in "comb" itself and in its ICMSCons, so the same name occurs at two
      // depths.
      p += Grupo(
          "comb",
          Campos({"cProdANP", "qMixGN", "descANP", "pGLP", "pGNn", "pGNi", "vPart", "CODIF",
                  "qTemp", "UFCons"}) +
              (Chance(500) ? Grupo("CIDE", Campos({"qBCProd", "vAliqProd", "vCIDE"})) : "") +
              (Chance(500) ? Grupo("encerrante",
                                   Campos({"nBico", "nBomba", "nTanque", "vEncIni", "vEncFin"}))
                           : "") +
              (Chance(300) ? Grupo("ICMSComb", Campos({"vBCICMS", "vICMS", "vBCICMSST", "vICMSST"}))
                           : "") +
              (Chance(300) ? Grupo("ICMSInter", Campos({"vBCICMSSTDest", "vICMSSTDest"})) : "") +
              (Chance(500) ? Grupo("ICMSCons", Campos({"vBCICMSSTCons", "vICMSSTCons", "UFCons"}))
                           : ""));
    }
    return Grupo("prod", p);
  }

  string Imposto() {
    string i = Chance(500) ? Campo("vTotTrib") : "";
    // One wide list serves both group names, with CST and CSOSN free to appear together. That
    // isn't a realistic tax group, but it reaches more fields and their order of choice.
    const string icms =
        Campos({"orig",    "CST",   "CSOSN",     "modBC",       "pRedBC",     "vBC",
                "pICMS",   "vICMS", "modBCST",   "pMVAST",      "vBCST",      "pICMSST",
                "vICMSST", "UFST",  "vBCSTRet",  "vICMSSTRet",  "vICMSDeson", "motDesICMS",
                "pFCP",    "vFCP",  "vBCSTDest", "vICMSSTDest", "pCredSN",    "vCredICMSSN"});
    i += Grupo("ICMS", Grupo(Chance(500) ? "ICMS00" : "ICMSSN102", icms));
    if (Chance(200)) {
      i += Grupo("ICMSUFDest",
                 Campos({"vBCUFDest", "vBCFCPUFDest", "pFCPUFDest", "pICMSUFDest", "pICMSInter",
                         "pICMSInterPart", "vFCPUFDest", "vICMSUFDest", "vICMSUFRemet"}));
    }
    if (Chance(600)) {
      string ipi = Campos({"clEnq", "CNPJProd", "cSelo", "qSelo", "cEnq"});
      // Half of the IPI groups hold IPITrib, 35% IPINT (70% of the other half) and 15% neither.
      if (Chance(500)) {
        ipi += Grupo("IPITrib", Campos({"CST", "vBC", "qUnid", "vUnid", "pIPI", "vIPI"}));
      } else if (Chance(700)) {
        ipi += Grupo("IPINT", Campos({"CST"}));
      }
      i += Grupo("IPI", ipi);
    }
    if (Chance(100)) i += Grupo("II", Campos({"vBC", "vDespAdu", "vII", "vIOF"}));
    // PIS and COFINS are in every tax group written, and CST can occur in them as well as in ICMS
    // and IPI, so each must be read within its own group.
    i += Grupo("PIS",
               Grupo("PISAliq", Campos({"CST", "vBC", "pPIS", "vPIS", "qBCProd", "vAliqProd"})));
    if (Chance(100)) i += Grupo("PISST", Campos({"vBC", "pPIS", "qBCProd", "vAliqProd", "vPIS"}));
    i += Grupo(
        "COFINS",
        Grupo("COFINSAliq", Campos({"CST", "vBC", "pCOFINS", "vCOFINS", "qBCProd", "vAliqProd"})));
    if (Chance(100)) {
      i += Grupo("COFINSST", Campos({"vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS"}));
    }
    if (Chance(80)) {
      i += Grupo("ISSQN",
                 Campos({"vBC", "vAliq", "vISSQN", "cMunFG", "cListServ", "cSitTrib", "vDeducao",
                         "vOutro", "vDescIncond", "vDescCond", "vISSRet", "indISS", "cServico",
                         "cMun", "cPais", "nProcesso", "indIncentivo"}));
    }
    if (Chance(150)) {
      // uTrib and qTrib are also names of product fields.
      i += Grupo("IS", Campos({"CSTIS", "cClassTribIS", "vBCIS", "pIS", "pISEspec", "adRemIS",
                               "uTrib", "qTrib", "vIS"}));
    }
    if (Chance(300)) i += IBSCBS();
    return Grupo("imposto", i);
  }

  // A rate group (gIBSUF, gIBSMun, gCBS): the same optional groups in each.
  string Aliquota(const string& nome, const string& p, const string& v) {
    // `p` and `v` are the names of the rate and value fields, such as "pIBSUF" and "vIBSUF", not
    // their contents. The optional groups go between the two.
    string a = Campos({p});
    if (Chance(300)) a += Grupo("gDif", Campos({"pDif", "vDif"}));
    if (Chance(200)) a += Grupo("gDevTrib", Campos({"vDevTrib"}));
    if (Chance(300)) a += Grupo("gRed", Campos({"pRedAliq", "pAliqEfet"}));
    return Grupo(nome, a + Campos({v}));
  }

  string IBSCBS() {
    string t = Campos({"CST", "cClassTrib", "indDoacao"});
    // 0 gives the ordinary group, 1 the single-phase one, 2 a credit transfer or an adjustment,
    // and 3 none of them, leaving only the fields above and the optional credits below.
    const int tipo = Num(4);
    if (tipo == 0) {
      string g = Campos({"vBC"}) + Aliquota("gIBSUF", "pIBSUF", "vIBSUF") +
                 Aliquota("gIBSMun", "pIBSMun", "vIBSMun") + Campos({"vIBS"}) +
                 Aliquota("gCBS", "pCBS", "vCBS");
      if (Chance(200)) {
        g += Grupo("gTribRegular",
                   Campos({"CSTReg", "cClassTribReg", "pAliqEfetRegIBSUF", "vTribRegIBSUF",
                           "pAliqEfetRegIBSMun", "vTribRegIBSMun", "pAliqEfetRegCBS",
                           "vTribRegCBS"}));
      }
      if (Chance(150)) {
        g += Grupo("gTribCompraGov", Campos({"pAliqIBSUF", "vTribIBSUF", "pAliqIBSMun",
                                             "vTribIBSMun", "pAliqCBS", "vTribCBS"}));
      }
      t += Grupo("gIBSCBS", g);
    } else if (tipo == 1) {
      string m;
      if (Chance(700)) {
        m += Grupo("gMonoPadrao", Campos({"qBCMono", "adRemIBS", "adRemCBS", "vIBSMono",
                                          "vCBSMono"}));
      }
      if (Chance(300)) {
        m += Grupo("gMonoReten", Campos({"qBCMonoReten", "adRemIBSReten", "vIBSMonoReten",
                                         "adRemCBSReten", "vCBSMonoReten"}));
      }
      if (Chance(300)) {
        m += Grupo("gMonoRet", Campos({"qBCMonoRet", "adRemIBSRet", "vIBSMonoRet",
                                       "adRemCBSRet", "vCBSMonoRet"}));
      }
      if (Chance(200)) {
        m += Grupo("gMonoDif", Campos({"pDifIBS", "vIBSMonoDif", "pDifCBS", "vCBSMonoDif"}));
      }
      // The totals follow the subgroups, which may all be missing.
      t += Grupo("gIBSCBSMono", m + Campos({"vTotIBSMonoItem", "vTotCBSMonoItem"}));
    } else if (tipo == 2) {
      t += Chance(500) ? Grupo("gTransfCred", Campos({"vIBS", "vCBS"}))
                       : Grupo("gAjusteCompet", Campos({"competApur", "vIBS", "vCBS"}));
    }
    if (Chance(200)) t += Grupo("gEstornoCred", Campos({"vIBSEstCred", "vCBSEstCred"}));
    // The two credit groups exclude each other: 20% get the first and 8% the second, a tenth of
    // the remaining 80%.
    if (Chance(200)) {
      t += Grupo("gCredPresOper",
                 Campos({"vBCCredPres", "cCredPres"}) +
                     Grupo("gIBSCredPres", Campos({"pCredPres", "vCredPres"})) +
                     (Chance(500) ? Grupo("gCBSCredPres", Campos({"pCredPres", "vCredPresCondSus"}))
                                  : ""));
    } else if (Chance(100)) {
      t += Grupo("gCredPresIBSZFM", Campos({"competApur", "tpCredPresIBSZFM", "vCredPresIBSZFM"}));
    }
    return Grupo("IBSCBS", t);
  }

  string Item(int n) {
    // Item 1 becomes "01" in 2% of the draws and "x", which is no number, in 1% of the rest. Both
    // readings must agree on either.
    const string numero = Peculiar(20)   ? "0" + std::to_string(n)
                          : Peculiar(10) ? "x"
                                         : std::to_string(n);
    string corpo;
    // May be written here, ahead of the product, and again after the taxes, even in a clean
    // invoice.
    if (Chance(300)) corpo += Campo("infAdProd");
    if (!Peculiar(15)) corpo += Prod();
    if (!Peculiar(15)) corpo += Imposto();
    if (Chance(100)) {
      // This IPI lies outside "imposto", so an item can hold IPI groups under two parents.
      corpo += Grupo("impostoDevol", Campos({"pDevol"}) + Grupo("IPI", Campos({"vIPIDevol"})));
    }
    if (Chance(100)) corpo += Campo("infAdProd");
    if (Chance(300)) corpo += Campo("vItem");
    // Here nItem is an element, while on "det" it is an attribute.
    if (Chance(100)) corpo += Grupo("DFeReferenciado", Campos({"chaveAcesso", "nItem"}));
    // The item's own tags are always well formed; of them only the number varies.
    return "<det nItem=\"" + numero + "\">" + corpo + "</det>";
  }

  std::mt19937 rng_;
  // Set anew for each invoice by Nota, and kept for all of its items.
  bool limpa_ = false;
};

// An item's start tag whose attributes end in a blank or a control byte: the searches
// find it only when that blank is a space, and the trees read it as they do.
TEST(LerItensPelasArvores, AStartTagEndingInABlankReadsAsBySearches) {
  // The endings cover no blank, each blank alone, a control byte alone, and the control byte on
  // either side of a space.
  for (const char* fim : {"", " ", "\t", "\n", "\x02", " \x02", "\x02 "}) {
    const string nota = string("<NFe><infNFe versao=\"4.00\"><ide><nNF>1</nNF></ide><det nItem=\"1\"") + fim +
                        "><prod><cProd>A</cProd><vProd>1.00</vProd></prod><imposto><vTotTrib>0</vTotTrib>"
                        "</imposto></det><total></total></infNFe></NFe>";
    // Only equality is asserted; which road was taken is left open, so the result is ignored.
    LidoIgual(nota, 4.0, TvxTipoNFe::tnSaida, nota);
  }
}

TEST(LerItensPelasArvores, GeneratedInvoicesReadTheSameAsBySearches) {
  // The test draws the version and direction from this same generator, so adding or removing a
  // draw changes all later invoices.
  Gerador g(20261213);
  int pelasArvores = 0;
  constexpr int kCasos = 3000;
  for (int caso = 0; caso < kCasos; ++caso) {
    const string nota = g.Nota();
    const double versao = g.Chance(300) ? 3.10 : 4.0;
    const TvxTipoNFe tp = g.Chance(500) ? TvxTipoNFe::tnEntrada : TvxTipoNFe::tnSaida;
    // The message carries the whole invoice, so a failing case can be reproduced from its text
    // without running the ones before it.
    if (LidoIgual(nota, versao, tp, "case " + std::to_string(caso) + ": " + nota)) ++pelasArvores;
    // Stops at the first difference, since each further failure would print another whole invoice.
    if (::testing::Test::HasFailure()) break;
  }
  // Both roads must have been compared often.
  EXPECT_GT(pelasArvores, kCasos / 5);
  // At least one invoice must have been left to the searches or have raised; the line above asks
  // for more than 600 of the 3000 by the trees.
  EXPECT_LT(pelasArvores, kCasos);
}

}  // namespace
}  // namespace nfe
