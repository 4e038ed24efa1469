// The fast tag reader must give exactly what the plain, slow one gives: on the real
// invoices of the fixtures and on many generated texts full of the quirks the reader
// is known for (cut documents, letter case, missing closers, attributes, prefixes).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "nfe/leitura/leitor_tags.h"
#include "nfe/leitura/comparacao_leitores.h"
#include "nfe/xml/nivel_vetorial_teste.h"

namespace nfe {
namespace {


using comparacao::NomesDeElementos;
using Par = comparacao::ParDeLeitores;

// The field types the generated test draws from; the real-invoice test names its own. A type
// missing from this list is not drawn for the generated texts.
constexpr std::array kTiposLidos = {
    TTipoCampo::tcTexto,       TTipoCampo::tcTextoBruto, TTipoCampo::tcInteiro,
    TTipoCampo::tcDecimal2,    TTipoCampo::tcDecimal4,   TTipoCampo::tcDataHora,
    TTipoCampo::tcData,
    TTipoCampo::tcHora,        TTipoCampo::tcDataBR,     TTipoCampo::tcDataHoraCompacta,
    TTipoCampo::tcDataCompacta};

// Binary mode hands the readers the file's bytes untouched, "\r\n" included. A file that cannot be
// opened gives an empty string, which the check for element names in the invoice test turns into a
// failure.
std::string LerArquivo(const std::filesystem::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Plays one long series of operations per fixture on a single pair. Reads start from the group and
// levels that earlier steps left, so moving a step changes what later ones compare. After the
// first difference the comparing operations only record themselves.
TEST(LeitorEquivalencia, RealInvoicesReadTheSameAsThePlainReader) {
  const std::filesystem::path pasta = std::filesystem::path(QUELTRA_FIXTURES_DIR) / "nfe";
  int arquivos = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
    if (entrada.path().extension() != ".xml") continue;
    ++arquivos;
    SCOPED_TRACE(entrada.path().filename().string());
    const std::string texto = LerArquivo(entrada.path());
    const std::set<std::string> nomes = NomesDeElementos(texto);
    ASSERT_FALSE(nomes.empty());
    Par par;
    par.DefinirArquivo(texto);
    par.GrupoDoArquivo();
    for (const char* atributo : {"versao=", "Id=", "nItem=", "Reference URI=", "xmlns="}) {
      par.Atributo(atributo, "");
      par.Atributo(atributo, "infNFe");
    }
    par.Documento("");
    for (const char* nome : {"infNFe", "ide", "emit", "dest", "total", "transp", "det", "cobr",
                             "pag", "infAdic", "protNFe", "vol"}) {
      // Occurrences 2 and 3 are asked for even where a name opens once, so what the readers return
      // and leave behind after a miss is compared as well.
      for (int ocorrencia = 1; ocorrencia <= 3; ++ocorrencia) {
        par.Extrair(1, nome, "", ocorrencia);
        for (const std::string& campo : nomes) {
          for (TTipoCampo tipo : {TTipoCampo::tcTexto, TTipoCampo::tcInteiro}) {
            par.Campo(tipo, campo, "");
          }
        }
        par.Documento("entrega");
        // Levels 3 and 4 are tried under each of these children, including those that hold no
        // ICMS, so misses are also compared at depth.
        for (const char* filho : {"prod", "imposto", "enderEmit", "enderDest", "ICMSTot",
                                  "IBSCBSTot", "gCompraGov", "gPagAntecipado", "DFeReferenciado"}) {
          par.Extrair(2, filho, "", 1);
          for (const std::string& campo : nomes) par.Campo(TTipoCampo::tcTexto, campo, "");
          par.Extrair(3, "ICMS", "", 1);
          par.Extrair(4, "ICMS00", "", 1);
          par.Campo(TTipoCampo::tcDecimal2, "vBC", "");
        }
        // The groups of the tax reform nest deeper, and their subgroups repeat names
        // under different parents (gDif in gIBSUF, gIBSMun and gCBS).
        const std::array<std::array<const char*, 4>, 5> caminhos = {{
            {"imposto", "IBSCBS", "gIBSCBS", "gIBSUF"},
            {"imposto", "IBSCBS", "gIBSCBS", "gCBS"},
            {"imposto", "IBSCBS", "gIBSCBSMono", "gMonoPadrao"},
            {"imposto", "IS", "", ""},
            {"IBSCBSTot", "gIBS", "gIBSMun", ""},
        }};
        for (const auto& caminho : caminhos) {
          // The level picks the name, level 2 taking index 0. An empty name ends a short path: for
          // imposto, IS the loop extracts levels 2 and 3 and stops at 4. The bound is tested
          // first, so index 4 is not read.
          for (int nivel = 2; nivel < 6 && *caminho[static_cast<std::size_t>(nivel - 2)]; ++nivel) {
            par.Extrair(nivel, caminho[static_cast<std::size_t>(nivel - 2)], "", 1);
            for (const char* campo : {"vBC", "pIBSUF", "vIBSUF", "pCBS", "vCBS", "qBCMono",
                                      "vIBSMun", "vIS", "uTrib", "vDif", "pDif"}) {
              par.Campo(TTipoCampo::tcDecimal4, campo, "");
            }
            // Written one level below the current name; the next turn asks for that same level
            // with the next name of the path. On a full path the last gDif goes to level 6.
            par.Extrair(nivel + 1, "gDif", "", 1);
            par.Campo(TTipoCampo::tcDecimal4, "pDif", "");
          }
          // Puts the group back to level 1's text, so the next three fields are looked up there
          // and not in the last nested group.
          par.GrupoDoNivel(1);
          par.Campo(TTipoCampo::tcDecimal2, "vNFTot", "");
          par.Campo(TTipoCampo::tcDecimal2, "vItem", "");
          par.Campo(TTipoCampo::tcInteiro, "cStat", "");
        }
      }
    }
    // Every element name, at the first levels, in turn.
    for (const std::string& nome : nomes) {
      // Level 2 asks for the second occurrence of the name just extracted at level 1, which finds
      // something only where the name repeats.
      par.Extrair(1, nome, "", 1);
      par.Extrair(2, nome, "", 2);
      par.Atributo("Id=", nome);
    }
    // One check per file is enough, since the pair keeps its first difference. EXPECT lets the
    // remaining fixtures still be compared.
    EXPECT_EQ(par.Diferenca(), "");
  }
  // With no .xml in the folder the loop would compare nothing and the test would pass.
  EXPECT_GT(arquivos, 0);
}

// Generated texts: elements from a small vocabulary, each written with one of the
// forms the reader treats specially, then sometimes cut at a random place.
class Gerador {
 public:
  // The seed fixes the sequence of numbers, so a failing case can be run again by its number,
  // provided the calls that draw before it stay the same.
  explicit Gerador(std::uint32_t semente) : rng_(semente) {}

  // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero. Taking the engine's
  // raw output keeps the numbers independent of how a standard library implements its
  // distributions.
  int Num(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool Chance(int porCento) { return Num(100) < porCento; }
  // Returns a reference into the list, so a temporary list, as Atributos passes, serves only
  // within the same expression. The list must not be empty.
  template <typename C>
  const auto& Um(const C& c) {
    return c[static_cast<std::size_t>(Num(static_cast<int>(std::size(c))))];
  }

  // Several names begin others (a and ab, ICMS and ICMSTot, IS and ISS-like text aside), so a
  // match that ignores where a name ends shows as a difference.
  std::string Nome() {
    static const std::vector<std::string> nomes = {
        "det",    "prod",    "imposto", "ICMS",   "ICMSTot", "ICMS00", "nNF",  "vProd",
        "xNome",  "CNPJ",    "CPF",     "infNFe", "ide",     "emit",   "dhEmi", "a",
        "ab",     "entrega", "dup",     "vol",    "IBSCBS",  "gIBSCBS", "gIBSUF", "gDif",
        "vIBSUF", "IS",      "pIS",     "vNFTot"};
    return Um(nomes);
  }

  // Flipping bit 0x20 changes the case of an ASCII letter: 'a' is 0x61 and becomes 0x41, 'A'.
  // Digits and the ':' of a prefix are left alone.
  std::string VirarCaixa(std::string s) {
    for (char& c : s) {
      if (Chance(30) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
    }
    return s;
  }

  // Drawn without regard to the field type that will read it, so conversions also meet text that
  // does not fit them, such as month 13. Both readers must then give the same value or raise the
  // same exception with the same message.
  std::string Conteudo() {
    static const std::vector<std::string> textos = {"123",
                                                    "000123",
                                                    "-5",
                                                    "1.5",
                                                    "10,50",
                                                    "1.000,50",
                                                    "2018-05-02T14:30:00-03:00",
                                                    "2018-05-02",
                                                    "20180502",
                                                    "02/05/2018",
                                                    "14:30:00",
                                                    "143000",
                                                    "20180502143000",
                                                    " x ",
                                                    "&amp;a&lt;",
                                                    "&#x41;",
                                                    "",
                                                    "abc",
                                                    "<",
                                                    ">",
                                                    "'",
                                                    "\"",
                                                    "Caf&#xE9;",
                                                    "2018-13-45",
                                                    "&#xZZ;",
                                                    "99999999999",
                                                    " 7 "};
    return Um(textos);
  }

  // Writes none, one or two attributes, and the same name may come twice. Without its closing
  // quote a value runs on into whatever follows it.
  std::string Atributos() {
    static const std::vector<std::string> nomes = {"Id", "versao", "nItem", "xmlns", "x"};
    std::string r;
    const int n = Num(3);
    for (int i = 0; i < n; ++i) {
      const char aspa = Chance(70) ? '"' : '\'';
      r += " " + Um(nomes) + (Chance(10) ? " = " : "=") + aspa;
      if (!Chance(15)) r += Um(std::vector<std::string>{"1", "4.00", "NFe35", " 2 ", "a&amp;b"});
      if (!Chance(5)) r += aspa;
    }
    return r;
  }

  // The depth falls by one per call and at 0 only content is written, so the recursion ends;
  // Documento starts at 3, giving at most four nested elements.
  std::string Elemento(int profundidade) {
    std::string nome = Nome();
    if (Chance(5)) nome = "nfe:" + nome;
    std::string abre = "<" + (Chance(10) ? VirarCaixa(nome) : nome);
    if (Chance(25)) abre += Atributos();
    if (Chance(5)) abre += " ";
    if (Chance(4)) return abre + "/>";
    abre += ">";
    std::string corpo;
    if (profundidade > 0 && Chance(60)) {
      const int filhos = 1 + Num(4);
      for (int i = 0; i < filhos; ++i) {
        if (Chance(15)) corpo += Chance(50) ? "\r\n" : "  ";
        corpo += Elemento(profundidade - 1);
      }
    } else {
      corpo = Conteudo();
    }
    std::string fecha;
    // Out of 100: 8 have no closer, 4 a space before '>', 4 a suffix after the name, 10 changed
    // case, 74 a plain one. The closer starts from the unflipped name, so it may differ in case
    // from its opener.
    const int forma = Num(100);
    if (forma < 8) {
      fecha = "";  // missing closer
    } else if (forma < 12) {
      fecha = "</" + nome + " >";
    } else if (forma < 16) {
      fecha = "</" + nome + ":x>";
    } else if (forma < 26) {
      fecha = "</" + VirarCaixa(nome) + ">";
    } else {
      fecha = "</" + nome + ">";
    }
    return abre + corpo + fecha + (Chance(10) ? " \t" : "");
  }

  // Joins one to four elements and cuts three in ten at both ends, so a text may begin or stop
  // inside a tag. With 10 bytes and a = 4, Num(7) puts b between 4 and 10; b equal to a leaves an
  // empty document.
  std::string Documento() {
    std::string d;
    const int n = 1 + Num(4);
    for (int i = 0; i < n; ++i) d += Elemento(3);
    if (Chance(30) && !d.empty()) {
      const std::size_t a = static_cast<std::size_t>(Num(static_cast<int>(d.size())));
      const std::size_t b = a + static_cast<std::size_t>(Num(static_cast<int>(d.size() - a) + 1));
      d = d.substr(a, b - a);
    }
    return d;
  }

  // Names to ask for, drawn apart from the document, so many are absent from it. The empty name
  // replaces whatever was drawn before.
  std::string Tag() {
    std::string t = Nome();
    if (Chance(15)) t = VirarCaixa(t);
    if (Chance(5)) t = " " + t + " ";
    if (Chance(3)) t = "";
    return t;
  }

  std::mt19937 rng_;
};

// Each case gets a new pair, a generated document and 5 to 29 operations, weighted towards
// extractions and field reads. Setting the file or the group compares nothing by itself; its
// effect shows at the next comparing operation.
TEST(LeitorEquivalencia, GeneratedTextsReadTheSameAsThePlainReader) {
  Gerador g(20240611);
  for (int caso = 0; caso < 4000; ++caso) {
    Par par;
    par.DefinirArquivo(g.Documento());
    const int operacoes = 5 + g.Num(25);
    for (int op = 0; op < operacoes && !par.Falhou(); ++op) {
      const int qual = g.Num(100);
      if (qual < 35) {
        // Mostly levels 1 to 4, and now and then 0 or 11, which both readers must treat alike.
        const int nivel = g.Chance(3) ? (g.Chance(50) ? 0 : 11) : 1 + g.Num(4);
        std::string inicio = g.Tag();
        std::string fim;
        // The closing name is copied before the attribute is added, so the search opens with det
        // nItem="1" and closes with plain det.
        if (g.Chance(15)) {
          fim = inicio;
          inicio += g.Chance(50) ? " nItem=\"1\"" : " nItem='2'";
        }
        par.Extrair(nivel, inicio, fim, g.Num(5));
      } else if (qual < 75) {
        TTipoCampo tipo = g.Um(kTiposLidos);
        // A type given by number instead of drawn from the list; the outcome, value or exception,
        // must still match.
        if (g.Chance(2)) tipo = static_cast<TTipoCampo>(15);
        par.Campo(tipo, g.Tag(), g.Chance(25) ? g.Tag() : "");
      } else if (qual < 85) {
        // Includes a name with a leading space, one without '=' and an empty one.
        static const std::vector<std::string> attrs = {
            "Id=", "versao=", "nItem=", "x=", " Id", "", "xmlns"};
        par.Atributo(g.Um(attrs), g.Chance(40) ? g.Tag() : "");
      } else if (qual < 89) {
        par.Documento(g.Chance(30) ? g.Tag() : "");
      } else if (qual < 93) {
        par.GrupoDoArquivo();
      } else if (qual < 97) {
        // Levels 0 to 4, whether or not this case has extracted them yet.
        par.GrupoDoNivel(g.Num(5));
      } else {
        par.DefinirArquivo(g.Documento());
      }
    }
    // Ends the test at the first failing case; the message lists the operations that led to it.
    ASSERT_EQ(par.Diferenca(), "") << "case " << caso;
  }
}

}  // namespace
}  // namespace nfe
