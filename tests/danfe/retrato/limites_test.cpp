// The DANFE of valid invoices that push one thing to what the NF-e schema allows: every
// character still prints, nothing crosses another box or the page's edge, and what
// had to change to fit is said.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "danfe/retrato/retrato_teste.h"

namespace danfe::teste {
namespace {

// Appends texto to an empty string vezes times, so zero or a negative count gives "". The e-mail
// case uses it to reach a length exactly: 48 times "e" plus the 12 characters of "@cliente.com"
// makes 60.
std::string Repetir(const std::string& texto, int vezes) {
  std::string r;
  for (int i = 0; i < vezes; ++i) r += texto;
  return r;
}

// A text of exactly n characters made of words, ending in its length ("...60").
std::string TextoDe(int n, const std::string& palavra = "PALAVRA ") {
  // The loop overshoots on purpose and the resize below trims the excess. Lengths are counted in
  // bytes, so palavra has to be plain ASCII for n to be a number of characters too.
  std::string texto;
  while (static_cast<int>(texto.size()) < n) texto += palavra;
  const std::string fim = std::to_string(n);
  // Leaves room for the digits of n, so the result is n long with them included. n must be larger
  // than its own digit count, because back() needs a non-empty string.
  texto.resize(static_cast<size_t>(n) - fim.size());
  // Gives the closing number a blank before it by overwriting the last letter kept. TextoDe(60,
  // "NATUREZA ") is trimmed to 58 characters ending in "NATU", becomes "NAT " and ends up as "NAT
  // 60", which is the tail the cases search for.
  if (texto.back() != ' ') texto.back() = ' ';
  return texto + fim;
}

// The base invoice authorised in production (no homologation notice across the
// additional data) with edits.
std::string Nota(const std::vector<std::pair<std::string, std::string>>& trocas) {
  std::string xml = Trocar(XmlBase(), "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>");
  // The edits run in list order, each on the result of the one before, so a later pair has to
  // match the XML as the earlier ones left it.
  for (const auto& [de, para] : trocas) xml = Trocar(xml, de, para);
  return xml;
}

// One row of the table: the edits that push a field to its limit, what must then be readable in
// the PDF, and how the DANFE is set up for it. The single test body below runs once per row.
struct CasoLimite {
  const char* nome;
  std::vector<std::pair<std::string, std::string>> trocas;
  std::vector<std::string> textos;  // each must read back from the PDF, in this order
  bool podeEncurtar = false;        // a text may be cut with "…" (and then a warning says so)
  // Called after the invoice is loaded and before anything is printed; an empty function is
  // skipped.
  std::function<void(TVexaNFeDANFeRL&)> ajustes = {};  // settings the case prints with
};

// GoogleTest finds this overload through the namespace of CasoLimite, so it has to stay beside the
// type. Failure messages then show the case name instead of a dump of the struct's bytes.
void PrintTo(const CasoLimite& caso, std::ostream* os) { *os << caso.nome; }

std::string Entradas(int n) {
  std::string texto;
  // Adding 100 and dropping the first digit pads to two places: 7 gives "107", then "07". This
  // holds up to 99 entries; 100 would come out as "00".
  for (int i = 1; i <= n; ++i) texto += "ENTRADA " + std::to_string(100 + i).substr(1) + ";";
  return texto + "FIM DAS INFORMACOES";
}

// Builds n instalments numbered D001, D002 and so on, all with the same valor. The padding adds
// 1000 and drops the first digit, so numbers stay distinct up to 999. The fatura amounts stay at
// 14.00 whatever n and valor are.
std::string Duplicatas(int n, const std::string& valor) {
  std::string cobr = "<cobr><fat><nFat>1</nFat><vOrig>14.00</vOrig><vDesc>0.00</vDesc><vLiq>14.00</vLiq></fat>";
  for (int i = 1; i <= n; ++i)
    cobr += "<dup><nDup>D" + std::to_string(1000 + i).substr(1) + "</nDup><dVenc>2020-02-01</dVenc><vDup>" + valor +
            "</vDup></dup>";
  return cobr + "</cobr>";
}

// Each volume gets its own number (VOL001, VOL002...), so a search for one of them tells which
// rows reached the paper. The padding is the same as in Duplicatas and holds up to 999.
std::string Volumes(int n) {
  std::string vol;
  for (int i = 1; i <= n; ++i)
    vol += "<vol><qVol>" + std::to_string(i) + "</qVol><esp>CAIXA</esp><marca>M</marca><nVol>VOL" +
           std::to_string(1000 + i).substr(1) + "</nVol><pesoL>1.500</pesoL><pesoB>2.250</pesoB></vol>";
  return vol;
}

// The pairs below and kCasos are built from this string during static initialisation, which
// follows the order of definition within the file, so it must stay above them.
const std::string kValorMaximo = "9999999999999.99";  // 13.2
// The same number as kValorMaximo as it is expected on paper; change both together. It has no
// blanks, so the test also demands that it read back as one word.
const std::string kValorMaximoImpresso = "9.999.999.999.999,99";

// Each item column at the top of its field's format, one at a time and all at once.
const std::pair<std::string, std::string> kQuantidadeMaxima{"<qCom>1.0000</qCom>",
                                                            "<qCom>99999999999.9999</qCom>"};
const std::pair<std::string, std::string> kValorUnitarioMaximo{"<vUnCom>14.0000000000</vUnCom>",
                                                               "<vUnCom>99999999999.99</vUnCom>"};
const std::pair<std::string, std::string> kValorItemMaximo{"<vProd>14.00</vProd>",
                                                           "<vProd>" + kValorMaximo + "</vProd>"};
// An insertion written as a replacement: the closing tag is swapped for itself followed by the new
// element.
const std::pair<std::string, std::string> kDescontoItemMaximo{
    "</vUnTrib>", "</vUnTrib><vDesc>" + kValorMaximo + "</vDesc>"};
const std::pair<std::string, std::string> kICMSItemMaximo{
    "<pCredSN>2.7000</pCredSN>", "<pCredSN>2.7000</pCredSN><vBC>" + kValorMaximo +
                                     "</vBC><pICMS>999.99</pICMS><vICMS>" + kValorMaximo +
                                     "</vICMS>"};
// The searched text includes the line break and indentation of the base XML, so reformatting that
// fixture breaks the match. The rate 999.9999 is expected on paper with two decimals, rounded up
// to "1.000,00", one character group wider than "999,99".
const std::pair<std::string, std::string> kIPIItemMaximo{
    "<vBC>0.00</vBC>\n                        <pIPI>0.0000</pIPI>\n                        "
    "<vIPI>0.00</vIPI>",
    "<vBC>0.00</vBC><pIPI>999.9999</pIPI><vIPI>" + kValorMaximo + "</vIPI>"};
// With every other column at its top too, the table has no room left for a rate that
// rounds up to "1.000,00"; a rate of 999,99 still fits.
const std::pair<std::string, std::string> kIPIItemMaximoTaxaMenor{
    kIPIItemMaximo.first, "<vBC>0.00</vBC><pIPI>999.99</pIPI><vIPI>" + kValorMaximo + "</vIPI>"};
const std::pair<std::string, std::string> kCodigoEAN{"<cProd>E-COM11</cProd>",
                                                     "<cProd>7897393543541</cProd>"};
// Every total of the tax block (with the tributes' column), the ISSQN block and the
// fatura at the top of its format.
std::vector<std::pair<std::string, std::string>> TotaisMaximos() {
  // Runs before main, because the static table kCasos calls TotaisMaximos() in its initialiser.
  const std::string xml = XmlBase();
  const auto inicio = xml.find("<ICMSTot>");
  // Cuts from the opening tag up to, but not including, the closing one. Item fields with the same
  // names stay out of the edit, and "</ICMSTot>" is left for the second pair below to match.
  const std::string bloco = xml.substr(inicio, xml.find("</ICMSTot>") - inicio);
  std::string maximos = bloco;
  for (const char* campo : {"vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc",
                            "vIPI", "vOutro", "vNF", "vTotTrib"}) {
    // The closing ">" keeps the names apart: "<vBC>" does not match "<vBCST>". Each listed field
    // must exist in the base's block, since the position found is used unchecked.
    const std::string abre = "<" + std::string(campo) + ">";
    // de is the first character of the value and the next "<" ends it, so "0.00" is replaced as
    // four characters. The position is searched afresh for each field because earlier replacements
    // lengthen the string.
    const auto de = maximos.find(abre) + abre.size();
    maximos.replace(de, maximos.find('<', de) - de, kValorMaximo);
  }
  const std::string maximo = kValorMaximo;
  return {{bloco, maximos},
          {"</ICMSTot>", "</ICMSTot><ISSQNtot><vServ>" + maximo + "</vServ><vBC>" + maximo +
                             "</vBC><vISS>" + maximo + "</vISS></ISSQNtot>"},
          {"<pag>", "<cobr><fat><nFat>" + std::string(15, '9') + "</nFat><vOrig>" + maximo +
                        "</vOrig><vDesc>" + maximo + "</vDesc><vLiq>" + maximo +
                        "</vLiq></fat></cobr><pag>"}};
}

void CasasMaximas(TVexaNFeDANFeRL& danfe) {
  danfe.CasasDecimais.Definir_qCom(4);
  danfe.CasasDecimais.Definir_vUnCom(10);
}

// Long lists ask for entries from the start, middle and end, so a stretch lost at a page break
// shows up. Texts must be listed in the order the PDF yields them. One made of digits, dots and
// commas alone also falls under the one-word check.
const CasoLimite kCasos[] = {
    {"item_quantidade_maxima", {kQuantidadeMaxima}, {"99.999.999.999,9999"}, false, CasasMaximas},
    {"item_valor_unitario_maximo",
     {kValorUnitarioMaximo},
     {"99.999.999.999,9900000000"},
     false,
     CasasMaximas},
    {"item_valor_maximo", {kValorItemMaximo}, {kValorMaximoImpresso}},
    {"item_desconto_maximo", {kDescontoItemMaximo}, {kValorMaximoImpresso}},
    {"item_icms_maximo", {kICMSItemMaximo}, {kValorMaximoImpresso, kValorMaximoImpresso, "999,99"}},
    {"item_ipi_maximo", {kIPIItemMaximo}, {kValorMaximoImpresso, "1.000,00"}},
    {"item_codigo_ean", {kCodigoEAN}, {"7897393543541"}},
    {"item_todas_as_colunas_no_maximo",
     {kCodigoEAN, kQuantidadeMaxima, kValorUnitarioMaximo, kValorItemMaximo, kDescontoItemMaximo,
      kICMSItemMaximo, kIPIItemMaximoTaxaMenor},
     {"7897393543541", "99.999.999.999,9999", "99.999.999.999,9900000000", kValorMaximoImpresso},
     false,
     CasasMaximas},
    {"infCpl_de_60_entradas",
     {{"<infAdFisco>Documento emitido por: Marc Demo</infAdFisco>",
       "<infCpl>" + Entradas(60) + "</infCpl>"}},
     {"ENTRADA 01", "ENTRADA 30", "ENTRADA 31", "ENTRADA 60", "FIM DAS INFORMACOES"}},
    {"infCpl_de_5000_caracteres",
     {{"<infAdFisco>Documento emitido por: Marc Demo</infAdFisco>",
       "<infCpl>" + TextoDe(4997, "TEXTO LONGO ") + "FIM</infCpl>"}},
     {"TEXTO LONGO", "FIM"}},
    {"120_duplicatas",
     {{"<pag>", Duplicatas(120, "1.00") + "<pag>"}},
     {"D001", "D060", "D061", "D120"}},
    {"duplicatas_de_valor_maximo",
     {{"<pag>", Duplicatas(8, kValorMaximo) + "<pag>"}},
     {"D001", kValorMaximoImpresso, "D008"}},
    {"80_volumes",
     {{"<modFrete>9</modFrete>", "<modFrete>9</modFrete>" + Volumes(80)}},
     {"VOL001", "VOL059", "VOL060", "VOL080"}},
    {"totais_issqn_e_fatura_no_maximo",
     TotaisMaximos(),
     {kValorMaximoImpresso, kValorMaximoImpresso, kValorMaximoImpresso, kValorMaximoImpresso},
     false,
     [](TVexaNFeDANFeRL& danfe) { danfe.ExibeCampoFatura = true; }},
    {"item_e_totais_de_valor_maximo",
     {{"<qCom>1.0000</qCom>", "<qCom>99999999999.9999</qCom>"},
      {"<vUnCom>14.0000000000</vUnCom>", "<vUnCom>9999999999.9999999999</vUnCom>"},
      {"<vProd>14.00</vProd>", "<vProd>" + kValorMaximo + "</vProd>"},
      {"<vProd>14.00</vProd>", "<vProd>" + kValorMaximo + "</vProd>"},
      {"<vNF>14.00</vNF>", "<vNF>" + kValorMaximo + "</vNF>"},
      {"<vBC>0.00</vBC>\n                <vICMS>0.00</vICMS>",
       "<vBC>" + kValorMaximo + "</vBC>\n                <vICMS>" + kValorMaximo + "</vICMS>"}},
     {kValorMaximoImpresso}},
    {"destinatario_nos_limites_do_schema",
     {{"<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>",
       "<xNome>" + TextoDe(60, "DESTINATARIO ") + "</xNome>"},
      {"<xLgr>Rua Samuel Morse</xLgr>", "<xLgr>" + TextoDe(60, "LOGRADOURO ") + "</xLgr>"},
      {"<nro>135</nro>", "<nro>" + TextoDe(60, "NUMERO ") + "</nro>"},
      {"<xCpl>20º andar - Conjunto 151</xCpl>", "<xCpl>" + TextoDe(60, "COMPLEMENTO ") + "</xCpl>"},
      {"<xBairro>Brooklin</xBairro>", "<xBairro>" + TextoDe(60, "BAIRRO ") + "</xBairro>"},
      {"<xMun>São Paulo</xMun>", "<xMun>" + TextoDe(60, "MUNICIPIO ") + "</xMun>"},
      {"<email>cliente1@cliente1.com.br</email>",
       "<email>" + Repetir("e", 48) + "@cliente.com</email>"}},
     {"DESTINATARIO", "LOGRADOURO", "BAIRRO", "MUNICIPIO"},
     true},
    {"emitente_e_natureza_nos_limites_do_schema",
     {{"<natOp>Venda</natOp>", "<natOp>" + TextoDe(60, "NATUREZA ") + "</natOp>"},
      {"<xNome>TESTE - Simples Nacional</xNome>",
       "<xNome>" + TextoDe(60, "EMITENTE ") + "</xNome>"},
      {"<xLgr>Rua Paulo Dias</xLgr>", "<xLgr>" + TextoDe(60, "RUA ") + "</xLgr>"},
      {"<xProd>[E-COM11] Cabinet with Doors</xProd>",
       "<xProd>" + TextoDe(120, "PRODUTO ") + "</xProd>"}},
     {"EMITENTE", "EMI 60", "NATUREZA", "NAT 60", "PRODUTO", "PROD 120"},
     true},
    {"transportadora_e_volumes_nos_limites_do_schema",
     {{"<modFrete>9</modFrete>",
       "<modFrete>0</modFrete><transporta><CNPJ>81493979000189</CNPJ><xNome>" +
           TextoDe(60, "TRANSPORTADORA ") + "</xNome><IE>12345678901234</IE><xEnder>" +
           TextoDe(60, "ENDERECO ") + "</xEnder><xMun>" + TextoDe(60, "CIDADE ") +
           "</xMun><UF>SP</UF></transporta><veicTransp><placa>ABC1D23</placa><UF>SP</UF>"
           "<RNTC>" +
           Repetir("9", 20) + "</RNTC></veicTransp><vol><qVol>999999999</qVol><esp>" +
           TextoDe(60, "ESPECIE ") + "</esp><marca>" + TextoDe(60, "MARCA ") + "</marca><nVol>" +
           TextoDe(60, "NUMERACAO ") +
           "</nVol><pesoL>999999999999.999</pesoL><pesoB>999999999999.999</pesoB></vol>"}},
     {"TRANSPORTADORA", "ENDERECO", "CIDADE", "999999999", "ESPECIE", "MARCA", "NUMERACAO"},
     true},
    {"entrega_e_retirada_nos_limites_do_schema",
     {{"</dest>", "</dest><retirada><CNPJ>81493979000189</CNPJ><xLgr>" + TextoDe(60, "RETIRADA ") +
                      "</xLgr><nro>" + TextoDe(60, "NUMERO ") + "</nro><xCpl>" +
                      TextoDe(60, "COMPLEMENTO ") + "</xCpl><xBairro>" + TextoDe(60, "BAIRRO ") +
                      "</xBairro><cMun>3550308</cMun><xMun>" + TextoDe(60, "CIDADE ") +
                      "</xMun><UF>SP</UF></retirada><entrega><CNPJ>81493979000189</CNPJ><xLgr>" +
                      TextoDe(60, "ENTREGA ") + "</xLgr><nro>" + TextoDe(60, "NUMERO ") +
                      "</nro><xCpl>" + TextoDe(60, "COMPLEMENTO ") + "</xCpl><xBairro>" +
                      TextoDe(60, "BAIRRO ") + "</xBairro><cMun>3550308</cMun><xMun>" +
                      TextoDe(60, "CIDADE ") + "</xMun><UF>SP</UF></entrega>"}},
     {"ENTREGA", "E 60", "60-SP", "RETIRADA", "RET 60", "60-SP"},
     true},
};

class NotaNoLimite : public ::testing::TestWithParam<CasoLimite> {
 protected:
  // Runs once before the first case, so the portrait layout is registered before any invoice is
  // printed or prepared.
  static void SetUpTestSuite() { RegistrarLayoutRetrato(); }
};

// The case name becomes the test's suffix, so GoogleTest requires it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, NotaNoLimite, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoLimite>& caso) { return std::string(caso.param.nome); });

// Looks at the same invoice twice: first the printed PDF, through its text and word boxes, then
// the prepared document, whose fonts and column geometry the PDF text does not give.
TEST_P(NotaNoLimite, PrintsEverythingInsideItsBoxesAndThePage) {
  const CasoLimite& caso = GetParam();
  Notas notas(Nota(caso.trocas));
  ASSERT_EQ(notas.vexa.Notas.Count(), 1);
  // Must come before ImprimirPDF; the same danfe object is prepared again further down, so both
  // views share these settings.
  if (caso.ajustes) caso.ajustes(notas.danfe);
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // The PDF lives in the temporary folder, which is deleted when pasta goes out of scope, so all
  // reading of it has to happen inside this test.
  const QString pdf = ImprimirPDF(notas, pasta.path(), QLatin1String(caso.nome));
  ASSERT_FALSE(pdf.isEmpty());

  // Everything asked for reads back, in order, across the pages.
  std::string texto;
  for (int pagina = 1, paginas = PaginasPDF(pdf); pagina <= paginas; ++pagina) texto += TextoPDF(pdf, pagina);
  size_t desde = 0;
  for (const std::string& procurado : caso.textos) {
    const size_t achado = texto.find(procurado, desde);
    EXPECT_NE(achado, std::string::npos) << procurado;
    // Resumes at the start of the hit, not after it, so two equal entries in a row are met by one
    // occurrence. After a miss the position stays put and the remaining texts are still checked.
    if (achado != std::string::npos) desde = achado;
  }

  // No word past the page's edge, and no two words drawn over each other.
  double largura = 0, altura = 0;
  // The page size comes back through largura and altura, so this call must precede the page
  // rectangle. An empty list stops the test, as the loops below would otherwise pass without
  // checking anything.
  const std::vector<Palavra> palavras = Palavras(pdf, largura, altura);
  ASSERT_FALSE(palavras.empty());
  const QRectF pagina(0, 0, largura, altura);
  for (const Palavra& a : palavras)
    EXPECT_TRUE(pagina.contains(a.caixa)) << a.texto.toStdString() << " on page " << a.pagina;
  for (const std::string& par : Sobrepostas(palavras)) ADD_FAILURE() << par;

  // A text without blanks (a number, a code) reads back as one word: never split over lines.
  for (const std::string& procurado : caso.textos) {
    // Texts with any other character, such as "ENTRADA 01", may wrap between lines and are left
    // out.
    if (procurado.find_first_not_of("0123456789.,") != std::string::npos) continue;
    const bool inteira = std::any_of(palavras.begin(), palavras.end(), [&](const Palavra& p) {
      return p.texto == QString::fromStdString(procurado);
    });
    EXPECT_TRUE(inteira) << procurado << " is not one word";
  }

  // Nothing is set below 5 pt, and the item table keeps its width: each column's text
  // stays between its dividers, the last one at the form's right edge.
  Preparado preparado = Preparar(notas.danfe, notas.NFe());
  motor::FontBook& fontes = motor::FontBook::Instance();
  for (const motor::PreparedPage& p : preparado.documento.pages) {
    for (const motor::DrawOp& op : p.ops) {
      if (const auto* t = std::get_if<motor::TextOp>(&op)) {
        // Converts pixels at 96 per inch to points: 7 px is 5.25 pt and passes, 6 px is 4.5 pt and
        // fails.
        EXPECT_GE(fontes.Entry(t->font).font.pixelSize() * 72.0 / 96.0, 5.0)
            << t->text.toStdString();
      }
    }
  }
  const auto& colunas = preparado.form->colunasItens;
  for (size_t k = 0; k < colunas.size(); ++k) {
    const double esquerda = colunas[k].divisorItem->p1.x();
    // A column ends where the next one's divider stands; the last has no neighbour, so the fixed
    // edge 739 takes its place.
    const double direita = k + 1 < colunas.size() ? colunas[k + 1].divisorItem->p1.x() : 739;
    EXPECT_GT(colunas[k].texto->rect.left(), esquerda) << "column " << k;
    EXPECT_LT(colunas[k].texto->rect.right(), direita) << "column " << k;
  }
  // The description lies to the left of the first column in the list, so its right edge is checked
  // here separately.
  EXPECT_GT(colunas.front().divisorItem->p1.x(), preparado.form->rlmDescricao->rect.right());

  // What was cut is said.
  QStringList avisos;
  for (const auto& aviso : notas.danfe.Avisos()) avisos.append(QString::fromStdString(aviso.texto));
  // The three bytes are the UTF-8 form of "…", searched in the text of all pages together.
  const bool cortado = texto.find("\xE2\x80\xA6") != std::string::npos;
  // The check goes one way: an ellipsis needs both the case's permission and a warning, but a case
  // that allows cutting may also print whole.
  if (cortado) {
    EXPECT_TRUE(caso.podeEncurtar);
    EXPECT_TRUE(avisos.filter(QStringLiteral("Texto encurtado")).size() > 0) << avisos.join('|').toStdString();
  }
}

}  // namespace
}  // namespace danfe::teste
