// What an auditor checks against the XML: every number, code and date the DANFE prints
// is one the invoice holds. Each case is the small real invoice with one field changed.
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "danfe/retrato/retrato_teste.h"

namespace danfe::teste {
namespace {

// The text between the first inicio and the fim after it (both kept out) replaced by
// novo; fails the test when either is absent.
std::string TrocarTrecho(std::string xml, const std::string& inicio, const std::string& fim,
                         const std::string& novo) {
  const auto de = xml.find(inicio);
  const auto ate = de == std::string::npos ? de : xml.find(fim, de);
  EXPECT_NE(ate, std::string::npos) << inicio << " ... " << fim;
  if (ate != std::string::npos) xml.replace(de, ate + fim.size() - de, novo);
  return xml;
}

std::string Com(const std::string& de, const std::string& para) {
  return Trocar(XmlBase(), de, para);
}

// A service item: ISSQN instead of ICMS and IPI, as the schema's choice has it.
std::string ItemDeServico() {
  return TrocarTrecho(
      XmlBase(), "<ICMS>", "</IPI>",
      "<ISSQN><vBC>2.34</vBC><vAliq>5.0000</vAliq><vISSQN>0.12</vISSQN><cMunFG>3501152</cMunFG>"
      "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>2</indIncentivo></ISSQN>");
}

// A second item whose ICMS group holds a CST (00, origin 2), after the base's CSOSN one.
std::string ComItemDeCST(std::string xml) {
  const auto inicio = xml.find("<det nItem=\"1\">");
  const auto fim = xml.find("</det>") + 6;
  const std::string segundo =
      TrocarTrecho(Trocar(xml.substr(inicio, fim - inicio), "nItem=\"1\"", "nItem=\"2\""),
                   "<ICMSSN101>", "</ICMSSN101>",
                   "<ICMS00><orig>2</orig><CST>00</CST><modBC>3</modBC><vBC>14.00</vBC>"
                   "<pICMS>18.00</pICMS><vICMS>2.52</vICMS></ICMS00>");
  return xml.insert(fim, segundo);
}

// The texts a band printed on page 1, joined by blanks; "-" when it did not print.
QString TextosDaBanda(const Preparado& p, const motor::Band* band) {
  const motor::BandPlacement* colocada = p.Pagina(0).Find(band);
  if (!colocada) return QStringLiteral("-");
  QStringList textos;
  for (const motor::DrawOp& op : p.Pagina(0).ops)
    if (const auto* t = std::get_if<motor::TextOp>(&op);
        t && colocada->rect.contains(t->rect.center()))
      textos.append(t->text);
  return textos.join(QLatin1Char(' '));
}

struct CasoImpresso {
  const char* nome;
  std::function<std::string()> xml;
  std::function<QString(const Preparado&)> lido;  // what the form printed
  const char* esperado;                           // exactly, or contained when it ends in "*"
  const char* aviso;                              // a warning holding this; nullptr: none
};
void PrintTo(const CasoImpresso& c, std::ostream* os) { *os << c.nome; }

QString Destinatario(const Preparado& p) { return p.form->rllDestCNPJ->text; }
QString ColunaCST(const Preparado& p) {
  return p.form->lblCST->text + QLatin1Char('|') + p.form->txtCST->text;
}
QString Contingencia(const Preparado& p) { return TextosDaBanda(p, p.form->rlbAvisoContingencia); }
QString ISSQN(const Preparado& p) { return TextosDaBanda(p, p.form->rlbISSQN); }

const CasoImpresso kCasos[] = {
    // Recipient's document: only 14 or 11 characters are masked; any other count prints as written.
    {"RecipientCNPJ", XmlBase, Destinatario, "81.493.979/0001-89", nullptr},
    {"RecipientCPF", [] { return Com("<CNPJ>81493979000189</CNPJ>", "<CPF>12345678909</CPF>"); },
     Destinatario, "123.456.789-09", nullptr},
    {"RecipientCPFOfTwelveDigits",
     [] { return Com("<CNPJ>81493979000189</CNPJ>", "<CPF>123456789012</CPF>"); }, Destinatario,
     "123456789012", "do destinatário"},
    {"RecipientCNPJOfThirteenDigits",
     [] { return Com("<CNPJ>81493979000189</CNPJ>", "<CNPJ>8149397900018</CNPJ>"); }, Destinatario,
     "8149397900018", "do destinatário"},
    {"IssuerCPFOfTenDigits",
     [] { return Com("<CNPJ>59594315000157</CNPJ>", "<CPF>1234567890</CPF>"); },
     [](const Preparado& p) { return p.form->rllCNPJ->text; }, "1234567890", "do emitente"},
    // The tax situation column: CRT 1 and 4 head it CSOSN; each item shows the code its group
    // holds.
    {"SimplesNacional", XmlBase, ColunaCST, "CSOSN|0101", nullptr},
    {"SimplesNacionalMEI",
     [] {
       return Trocar(Com("<CRT>1</CRT>", "<CRT>4</CRT>"), "<CSOSN>101</CSOSN>",
                     "<CSOSN>102</CSOSN>");
     },
     ColunaCST, "CSOSN|0102", nullptr},
    {"UnknownRegimeWithCSOSN", [] { return Com("<CRT>1</CRT>", "<CRT>7</CRT>"); }, ColunaCST,
     "CSOSN|0101", nullptr},
    {"UnknownRegimeWithBothCodes", [] { return ComItemDeCST(Com("<CRT>1</CRT>", "<CRT>7</CRT>")); },
     ColunaCST, "CST\nCSOSN|200", nullptr},
    {"NormalRegimeWithCST",
     [] {
       return TrocarTrecho(
           Com("<CRT>1</CRT>", "<CRT>3</CRT>"), "<ICMSSN101>", "</ICMSSN101>",
           "<ICMS00><orig>2</orig><CST>00</CST><modBC>3</modBC><vBC>14.00</vBC><pICMS>18.00</pICMS>"
           "<vICMS>2.52</vICMS></ICMS00>");
     },
     ColunaCST, "CST|200", nullptr},
    {"ServiceItemWithoutICMS", ItemDeServico, ColunaCST, "CSOSN|", nullptr},
    {"ServiceItemOfNormalRegime",
     [] { return Trocar(ItemDeServico(), "<CRT>1</CRT>", "<CRT>3</CRT>"); }, ColunaCST, "CST|",
     nullptr},
    // ISSQN totals print when the invoice holds them, municipal registration or not.
    {"ISSQNTotalsWithoutMunicipalRegistration",
     [] {
       return Com(
           "</ICMSTot>",
           "</ICMSTot><ISSQNtot><vServ>1.43</vServ><vBC>2.34</vBC><vISS>3.45</vISS></ISSQNtot>");
     },
     ISSQN, "*1,43 2,34 3,45", nullptr},
    {"NoISSQNTotals", XmlBase, ISSQN, "-", nullptr},
    // The contingency line: its caption without a date the invoice does not give.
    {"ContingencyWithoutEntryTime", [] { return Com("<tpEmis>1</tpEmis>", "<tpEmis>6</tpEmis>"); },
     Contingencia, "*Data / Hora da entrada em contingência: Motivo contingência:", nullptr},
    {"ContingencyWithEntryTime",
     [] {
       return Trocar(Com("<tpEmis>1</tpEmis>", "<tpEmis>6</tpEmis>"), "</verProc>",
                     "</verProc><dhCont>2020-01-01T10:00:00-03:00</dhCont><xJust>Falha na SEFAZ de "
                     "origem</xJust>");
     },
     Contingencia,
     "*Data / Hora da entrada em contingência: 01/01/2020 10:00:00 Motivo contingência: Falha na "
     "SEFAZ de origem",
     nullptr},
};

class NumeroImpresso : public ::testing::TestWithParam<CasoImpresso> {};

TEST_P(NumeroImpresso, IsTheOneTheInvoiceHolds) {
  const CasoImpresso& c = GetParam();
  Notas notas(c.xml());
  ASSERT_EQ(notas.vexa.Notas.Count(), 1);
  Preparado p = Preparar(notas.danfe, notas.NFe());
  const QString lido = c.lido(p);
  const QString esperado = QString::fromUtf8(c.esperado);
  if (esperado.endsWith(QLatin1Char('*')) || esperado.startsWith(QLatin1Char('*')))
    EXPECT_TRUE(lido.contains(QString(esperado).remove(QLatin1Char('*')))) << lido.toStdString();
  else
    EXPECT_EQ(lido.toStdString(), c.esperado);
  EXPECT_FALSE(lido.contains(QStringLiteral("00/00/0000"))) << lido.toStdString();
  const QStringList avisos = p.form->Avisos.filter(QStringLiteral("CNPJ/CPF"));
  if (c.aviso) {
    ASSERT_EQ(avisos.size(), 1) << p.form->Avisos.join('|').toStdString();
    EXPECT_TRUE(avisos.front().contains(QString::fromUtf8(c.aviso)))
        << avisos.front().toStdString();
    EXPECT_TRUE(avisos.front().contains(lido)) << avisos.front().toStdString();
  } else {
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join('|').toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, NumeroImpresso, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoImpresso>& c) {
                           return std::string(c.param.nome);
                         });

// The warning reaches what the command line and the window say after printing.
TEST(DocumentoSemMascara, ItsWarningReachesTheComponentThatPrinted) {
  RegistrarLayoutRetrato();
  Notas notas(Com("<CNPJ>81493979000189</CNPJ>", "<CPF>123456789012</CPF>"));
  QTemporaryDir pasta;
  const QString pdf = ImprimirPDF(notas, pasta);
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_NE(TextoPDF(pdf, 1).find("123456789012"), std::string::npos);
  bool avisado = false;
  for (const auto& aviso : notas.danfe.Avisos())
    avisado = avisado || (aviso.texto.find("123456789012") != std::string::npos &&
                          aviso.chave == "35200159594315000157550010000000012062777161");
  EXPECT_TRUE(avisado);
}

}  // namespace
}  // namespace danfe::teste
