// Every real invoice of the test data (and two built to use the rarer blocks) prints
// through the component's PDF road, and the PDF reads back with the key in its
// barcode and the identifying texts on page 1.
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>

#include "danfe/ferramentas_pdf.h"
#include "danfe/retrato/textos_retrato.h"
#include "danfe/retrato/retrato_teste.h"
#include "nfe/formatacao/mascaras.h"

namespace danfe::teste {
namespace {

// An invoice to print: a real one as it is, or the small real one with edits that
// bring out the blocks real invoices rarely use together.
struct Amostra {
  std::string nome;
  std::function<std::string()> xml;
};
void PrintTo(const Amostra& a, std::ostream* os) { *os << a.nome; }

std::string Contingencia() {
  std::string xml = Trocar(XmlBase(), "<tpEmis>1</tpEmis>", "<tpEmis>5</tpEmis>");
  xml = Trocar(xml, "</verProc>", "</verProc><dhCont>2020-01-01T10:00:00-03:00</dhCont><xJust>Sem sinal</xJust>");
  std::string cobr = "<cobr><fat><nFat>77</nFat><vOrig>14.00</vOrig><vDesc>0.00</vDesc><vLiq>14.00</vLiq></fat>";
  for (int i = 1; i <= 9; ++i)
    cobr += "<dup><nDup>00" + std::to_string(i) + "</nDup><dVenc>2020-02-01</dVenc><vDup>1234.56</vDup></dup>";
  xml = Trocar(xml, "<pag>", cobr + "</cobr><pag>");
  std::string vol;
  for (int i = 1; i <= 3; ++i)
    vol += "<vol><qVol>" + std::to_string(i) + "</qVol><esp>CAIXA</esp><marca>MARCA</marca><nVol>" +
           std::to_string(i) + "</nVol><pesoL>1234.500</pesoL><pesoB>1300.250</pesoB></vol>";
  xml = Trocar(xml, "<modFrete>9</modFrete>", "<modFrete>0</modFrete>" + vol);
  return Trocar(xml, "</dest>",
                "</dest><retirada><CNPJ>11222333000181</CNPJ><xLgr>Rua A</xLgr><nro>0</nro><xBairro>Centro</xBairro>"
                "<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF></retirada>"
                "<entrega><CNPJ>11222333000181</CNPJ><xLgr>Rua B</xLgr><nro>10</nro><xCpl>Galpao 2</xCpl>"
                "<xBairro>Lapa</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF></entrega>");
}

std::string LongaComContinuacao() {
  std::string xml = bench::GeradorNFe(XmlBase()).ComItens(70);
  std::string texto;
  for (int i = 1; i <= 40; ++i) texto += "Observacao numero " + std::to_string(i) + " sobre a entrega e o pagamento. ";
  return Trocar(xml, "<infAdFisco>Documento emitido por: Marc Demo</infAdFisco>", "<infCpl>" + texto + "</infCpl>");
}

// The invoice of 2026's alphanumeric CNPJs printed in contingency (FS-DA): its
// contingency data carry the recipient's CNPJ with its letters.
constexpr const char* kChave2026 = "261808PC3D315K000193550010000016871192213336";

std::string ContingenciaCNPJAlfanumerico() {
  std::string xml = bench::LerArquivoInteiro(CaminhoFixture(std::string(kChave2026) + "-nfe.xml"));
  xml = Trocar(xml, "<tpEmis>1</tpEmis>", "<tpEmis>5</tpEmis>");
  return Trocar(xml, "</verProc>", "</verProc><dhCont>2026-08-01T10:00:00-03:00</dhCont><xJust>Sem sinal</xJust>");
}

std::vector<Amostra> Amostras() {
  std::vector<Amostra> amostras;
  std::vector<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(CaminhoFixture("")))
    if (entrada.path().extension() == ".xml") nomes.push_back(entrada.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  for (const std::string& nome : nomes)
    amostras.push_back({nome, [nome] { return bench::LerArquivoInteiro(CaminhoFixture(nome)); }});
  amostras.push_back({"contingencia_fsda.xml", Contingencia});
  amostras.push_back({"contingencia_fsda_cnpj_alfanumerico.xml", ContingenciaCNPJAlfanumerico});
  amostras.push_back({"longa_com_continuacao.xml", LongaComContinuacao});
  return amostras;
}

class NotaReal : public ::testing::TestWithParam<Amostra> {
 protected:
  static void SetUpTestSuite() { RegistrarLayoutRetrato(); }
};

// pdftotext may split the lines of a page differently from how they were drawn, but
// never a text drawn as one piece.
void EsperarNoTexto(const std::string& texto, const std::string& procurado) {
  EXPECT_NE(texto.find(procurado), std::string::npos) << "\"" << procurado << "\" not on the page";
}

TEST_P(NotaReal, PrintsToPdfWithItsKeyBarcodeAndIdentifyingTexts) {
  Notas notas(GetParam().xml());
  ASSERT_GE(notas.vexa.Notas.Count(), 1);
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString pdf =
      ImprimirPDF(notas, pasta.path(), QString::fromStdString(GetParam().nome).remove(QStringLiteral(".xml")));
  ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();

  const nfe::TNFe& n = notas.NFe();
  const std::string chave = ChaveSemPrefixo(n.infNFe.ID);
  // The key's barcode (a contingency form also carries the 36 digits of its data).
  const std::string codigos = CodigosDeBarras(pdf, pasta.path());
  EXPECT_NE(codigos.find(chave + "\n"), std::string::npos) << codigos;

  const std::string pagina1 = TextoPDF(pdf, 1);
  EsperarNoTexto(pagina1, nfe::AgruparChaveAcesso(chave));
  EsperarNoTexto(pagina1, NumeroNotaImpresso(n.Ide.nNF));
  EsperarNoTexto(pagina1, SerieImpressa(n.Ide.serie));
  EsperarNoTexto(pagina1, Moeda(n.Total.ICMSTot.vNF));
  // Names may wrap in their memo; their first word is always on the page.
  EsperarNoTexto(pagina1, n.Emit.xNome.substr(0, n.Emit.xNome.find(' ')));
  EsperarNoTexto(pagina1, n.Dest.xNome.substr(0, 20));
  EsperarNoTexto(pagina1, nfe::MascaraCNPJCPF(n.Emit.CNPJCPF));
  if (n.Dest.idEstrangeiro.empty()) EsperarNoTexto(pagina1, nfe::MascaraCNPJCPF(n.Dest.CNPJCPF));

  // No text drawn over another, nor over the bars of a barcode.
  double largura = 0, altura = 0;
  const std::vector<Palavra> palavras = Palavras(pdf, largura, altura);
  for (const std::string& par : Sobrepostas(palavras)) ADD_FAILURE() << par;
  for (const std::string& sobre : PalavrasSobreBarras(Preparar(notas.danfe, n), palavras)) ADD_FAILURE() << sobre;

  const int paginas = PaginasPDF(pdf);
  ASSERT_GE(paginas, 1);
  for (int k = 1; k <= paginas; ++k) {
    const std::string texto = TextoPDF(pdf, k);
    EXPECT_TRUE(Contem(texto, PadraoFolha(k, paginas))) << "page " << k << " of " << paginas;
  }
}

// The PDF is written straight from the prepared pages; Qt's writer, which paints them,
// is the reference it must look like.
TEST_P(NotaReal, ItsPdfLooksAsQtPaintsIt) {
  Notas notas(GetParam().xml());
  ASSERT_GE(notas.vexa.Notas.Count(), 1);
  const Preparado preparado = Preparar(notas.danfe, notas.NFe());
  const QByteArray direto = motor::RenderPdf(preparado.documento, {});
  ASSERT_EQ(direto.count("startxref"), 1) << "not written directly";
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString caminhos[2] = {pasta.filePath(QStringLiteral("direto.pdf")), pasta.filePath(QStringLiteral("qt.pdf"))};
  const QByteArray conteudos[2] = {direto, motor::RenderPdfWithQt(preparado.documento, {})};
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Gravar(caminhos[i], conteudos[i]));
  const auto [escuros, diferentes] = CompararPaginas(caminhos[0], caminhos[1], 1, pasta.path());
  EXPECT_GT(escuros, 20000);
  EXPECT_LT(diferentes, escuros / 200) << diferentes << " of " << escuros << " dark pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NotaReal, ::testing::ValuesIn(Amostras()),
                         [](const ::testing::TestParamInfo<Amostra>& parametro) {
                           std::string nome = parametro.param.nome.substr(0, parametro.param.nome.find('.'));
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

// The forms of 2026 as a reader of the paper sees them, not as our own routines make
// them: letters in their places in every CNPJ and in the grouped key, and both
// barcodes holding exactly the key and the contingency data.
TEST(NotaDe2026, PrintsCNPJsAndKeyWithTheirLettersAndBarcodesThatReadBack) {
  Notas notas(ContingenciaCNPJAlfanumerico());
  ASSERT_GE(notas.vexa.Notas.Count(), 1);
  RegistrarLayoutRetrato();
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  notas.danfe.DefinirPathPDF(pasta.path().toStdString());
  notas.danfe.ImprimirDANFEPDF(&notas.NFe());
  const QString pdf = QString::fromStdString(notas.danfe.ArquivoPDF());
  const std::string pagina1 = TextoPDF(pdf, 1);
  for (const char* texto : {"PC.3D3.15K/0001-93", "XT.9CD.VWJ/0001-72", "12.ABC.345/01DE-35",
                            "2618 08PC 3D31 5K00 0193 5500 1000 0016 8711 9221 3336",
                            "355X T9CD VWJ0 0017 2000 0000 0578 0002 2168"})
    EsperarNoTexto(pagina1, texto);
  EXPECT_EQ(pagina1.find("CHAVE DE ACESSO INVÁLIDA"), std::string::npos);
  const std::string codigos = CodigosDeBarras(pdf, pasta.path());
  EXPECT_NE(codigos.find(std::string(kChave2026) + "\n"), std::string::npos) << codigos;
  EXPECT_NE(codigos.find(notas.vexa.DadosContingencia(notas.NFe()) + "\n"), std::string::npos)
      << codigos;
}

}  // namespace
}  // namespace danfe::teste
