// The key block and the banners by the invoice's status and emission type.
#include "danfe/retrato/retrato_teste.h"

namespace danfe::teste {
namespace {

// Adds the protocol group right after the closing NFe tag. Its chNFe is the key of the base
// invoice, so xml should come from XmlBase. The fixed dhRecbto is what the cases expect beside the
// protocol number: 2020-01-01T12:05:09-03:00 prints as 01/01/2020 12:05:09.
std::string ComProtocolo(std::string xml, int cStat, const std::string& nProt, const std::string& xMotivo) {
  return Trocar(xml, "</NFe>",
                "</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic>"
                "<chNFe>35200159594315000157550010000000012062777161</chNFe>"
                "<dhRecbto>2020-01-01T12:05:09-03:00</dhRecbto><nProt>" + nProt +
                    "</nProt><digVal>abc=</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
                    xMotivo + "</xMotivo></infProt></protNFe>");
}

// Swaps the emission type and adds the contingency time and reason after verProc. Trocar needs
// tpEmis 1 to be there, so a second call on the same text fails the test.
std::string ComEmissao(std::string xml, int tpEmis) {
  xml = Trocar(xml, "<tpEmis>1</tpEmis>", "<tpEmis>" + std::to_string(tpEmis) + "</tpEmis>");
  return Trocar(xml, "</verProc>",
                "</verProc><dhCont>2020-01-01T10:00:00-03:00</dhCont><xJust>Falha de comunicacao com a SEFAZ</xJust>");
}

// The fields before status shape the input, through edits to the XML and two settings of the DANFE
// component; those from status on are what page 1 must show.
struct Caso {
  const char* nome;
  int tpEmis;            // 1 normal
  int cStat;             // 0: no protocol
  const char* nProt;
  bool cancelada;
  const char* protocoloNFe;
  const char* status;    // status text over the barcode; "" when none prints
  const char* legenda;   // protocol row caption; "" when hidden
  const char* valor;     // protocol row value; "" when hidden
  int consultas;         // consultation lines printed
  bool codigoFS;         // second barcode
  const char* aviso;     // contingency notice; "" when its band does not print
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

const char kContingencia[] = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
const char kDPEC[] = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
const char kAutorizacao[] = "PROTOCOLO DE AUTORIZAÇÃO DE USO";

// Cancellation comes from the flag or from cStat 135. ProtocoloNFe, when set, replaces both number
// and date, so 999 prints alone. Emission type 4 loses its notice once there is a protocol, while
// type 6 keeps it. A value of * is checked by its length only.
const Caso kCasos[] = {
    {"NotSent", 1, 0, "", false, "", "NF-E NÃO ENVIADA PARA SEFAZ", "", "", 0, false, ""},
    {"Authorised", 1, 100, "135200000000001", false, "", "", kAutorizacao, "135200000000001 01/01/2020 12:05:09", 3,
     false, ""},
    {"AuthorisedWithProtocoloNFe", 1, 100, "135200000000001", false, "999", "", kAutorizacao, "999", 3, false, ""},
    {"CancelledByFlag", 1, 100, "135200000000001", true, "", "NF-e CANCELADA", kAutorizacao,
     "135200000000001 01/01/2020 12:05:09", 3, false, ""},
    {"CancelledByStatus", 1, 135, "135200000000001", false, "", "NF-e CANCELADA", kAutorizacao,
     "135200000000001 01/01/2020 12:05:09", 3, false, ""},
    {"Denied", 1, 302, "135200000000001", false, "", "NF-e DENEGADA", kAutorizacao,
     "135200000000001 01/01/2020 12:05:09", 3, false, ""},
    {"OtherStatus", 1, 539, "", false, "", "Rejeicao: Duplicidade de NF-e", "", "", 3, false, ""},
    {"FsDa", 5, 0, "", false, "", "", "DADOS DA NF-E", "*", 0, true, kContingencia},
    {"DpecWithoutProtocol", 4, 0, "", false, "EPEC123", "", "NÚMERO DE REGISTRO DO EPEC", "EPEC123", 2, false,
     kDPEC},
    {"DpecWithProtocol", 4, 100, "135200000000001", false, "", "", kAutorizacao,
     "135200000000001 01/01/2020 12:05:09", 2, false, ""},
    {"Svc", 6, 100, "135200000000001", false, "", "", kAutorizacao, "135200000000001 01/01/2020 12:05:09", 3, false,
     kContingencia},
};

class Situacao : public ::testing::TestWithParam<Caso> {};

TEST_P(Situacao, KeyBlockAndBannersFollowTheStatus) {
  const Caso& c = GetParam();
  std::string xml = XmlBase();
  if (c.tpEmis != 1) xml = ComEmissao(xml, c.tpEmis);
  if (c.cStat != 0)
    xml = ComProtocolo(xml, c.cStat, c.nProt, c.cStat == 539 ? "Rejeicao: Duplicidade de NF-e" : "Autorizado");
  Notas notas(xml);
  // Both are set before Preparar, which builds the form and its pages at once; a later change
  // would not reach the prepared page.
  notas.danfe.NFeCancelada = c.cancelada;
  notas.danfe.ProtocoloNFe = c.protocoloNFe;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  TfrlDANFeRLRetrato& f = *p.form;
  const motor::PreparedPage& pagina = p.Pagina(0);
  // A label counts as printed only if it is visible and its text is found on the page. The search
  // goes by text, not by label, so the visible flag is what tells a hidden label from another one
  // drawing the same words.
  auto impresso = [&](const motor::Label* rotulo) {
    return rotulo->visible && motor::teste::AcharTexto(pagina, rotulo->text) != nullptr;
  };

  // A label that does not print counts as an empty string, so one comparison checks both whether
  // it prints and what it says.
  EXPECT_EQ(impresso(f.rllXmotivo) ? f.rllXmotivo->text.toStdString() : "", c.status);
  EXPECT_EQ(impresso(f.rllDadosVariaveis3_Descricao) ? f.rllDadosVariaveis3_Descricao->text.toStdString() : "",
            c.legenda);
  const std::string valor = impresso(f.rllDadosVariaveis3) ? f.rllDadosVariaveis3->text.toStdString() : "";
  if (std::string(c.valor) == "*") {
    // Nine groups with 8 separators between them make 44 characters; the barcode's own data,
    // checked below, has the 36 digits alone.
    EXPECT_EQ(valor.size(), 36u + 8u) << valor;  // 36 digits in groups of four
  } else {
    EXPECT_EQ(valor, c.valor);
  }
  const int consultas = impresso(f.rllDadosVariaveis1a) + impresso(f.rllDadosVariaveis1b) +
                        impresso(f.rllDadosVariaveis1c);
  EXPECT_EQ(consultas, c.consultas);
  EXPECT_EQ(f.rlbCodigoBarrasFS->visible, c.codigoFS);
  if (c.codigoFS) {
    EXPECT_EQ(f.rlbCodigoBarrasFS->data.size(), 36);
  }
  EXPECT_FALSE(f.rlbCodigoBarras->data.isEmpty()) << "the key's barcode always prints";

  const bool aviso = pagina.Find(f.rlbAvisoContingencia) != nullptr;
  EXPECT_EQ(aviso ? f.rllAvisoContingencia->text.toStdString() : "", c.aviso);
  if (aviso) {
    EXPECT_EQ(f.rllContingencia->text.toStdString(),
              "Data / Hora da entrada em contingência: 01/01/2020 10:00:00 Motivo contingência: Falha de "
              "comunicacao com a SEFAZ");
  }
  // The band follows the NFeCancelada flag: cStat 135 without it gives the status text NF-e
  // CANCELADA but no band.
  EXPECT_EQ(pagina.Find(f.rlbCancelada) != nullptr, c.cancelada);
}

INSTANTIATE_TEST_SUITE_P(Casos, Situacao, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

TEST(SituacaoPaginas, CancelledBannerAndContingencyNoticePrintOnEveryPageAboveTheItemTitles) {
  std::string xml = bench::GeradorNFe(ComEmissao(XmlBase(), 5)).ComItens(120);
  Notas notas(xml);
  notas.danfe.NFeCancelada = true;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  ASSERT_GE(p.documento.pages.size(), 2u);
  for (const motor::PreparedPage& pagina : p.documento.pages) {
    const motor::BandPlacement* cancelada = pagina.Find(p.form->rlbCancelada);
    const motor::BandPlacement* aviso = pagina.Find(p.form->rlbAvisoContingencia);
    const motor::BandPlacement* titulos = pagina.Find(p.form->rlbCabecalhoItens);
    // Stops at a page lacking one of the three bands, since their pointers are dereferenced below.
    // A smaller top is higher on the page.
    ASSERT_TRUE(cancelada && aviso && titulos) << "page " << pagina.pageNumber;
    EXPECT_LT(cancelada->rect.top(), titulos->rect.top());
    EXPECT_LT(aviso->rect.top(), titulos->rect.top());
  }
}

TEST(ChaveDeAcesso, AKeyOfFewerThan44DigitsDrawsNoBarcodeAndSaysSo) {
  // The new Id drops the key's last digit and gains the NFe prefix. That makes 3 + 43 = 46
  // characters, so the key's length has to be judged without the prefix.
  Notas notas(Trocar(XmlBase(), "Id=\"35200159594315000157550010000000012062777161\"",
                     "Id=\"NFe3520015959431500015755001000000001206277716\""));
  Preparado p = Preparar(notas.danfe, notas.NFe());
  EXPECT_TRUE(p.form->rlbCodigoBarras->data.isEmpty());
  // Checks the drawing itself as well as the barcode's data: no bars of any kind may be on page 1.
  for (const motor::DrawOp& op : p.Pagina(0).ops) EXPECT_FALSE(std::holds_alternative<motor::BarsOp>(op));
  EXPECT_NE(motor::teste::AcharTexto(p.Pagina(0), QStringLiteral("CHAVE DE ACESSO INVÁLIDA")), nullptr);
}

}  // namespace
}  // namespace danfe::teste
