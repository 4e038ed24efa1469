// The marks and notices of the portrait DANFE (the status of the invoice, the
// cancellation, the homologation notice) never cover what must be read: the key's bars
// stay clear and read back, no notice lies over a text or a frame line, and each is on
// every sheet it belongs on. Read back from the PDF as a reader of the paper sees it.
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "danfe/motor/fonts.h"
#include "danfe/retrato/retrato_teste.h"
#include "danfe/retrato/textos_retrato.h"
#include "nfe/formatacao/mascaras.h"

namespace danfe::teste {
namespace {

// A real authorised invoice (cStat 100, its protocol after the NFe), in production.
constexpr char kAutorizada[] = "42210775277525000178550030000266631762885493-procNFe.xml";
constexpr char kProtocoloAutorizacao[] = "342210134258589";
constexpr char kProtocoloCancelamento[] = "342210134999999";

std::string Autorizada() { return bench::LerArquivoInteiro(CaminhoFixture(kAutorizada)); }

// The cancellation the authority registered for that invoice, as the issuer keeps it
// inside the nfeProc: the request (naming the authorisation's protocol) and the answer.
std::string ComCancelamento(std::string xml, int tpEvento, int cStat) {
  const std::string evento =
      "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID11011142210775\">"
      "<cOrgao>42</cOrgao><tpAmb>1</tpAmb><CNPJ>75277525000178</CNPJ>"
      "<chNFe>42210775277525000178550030000266631762885493</"
      "chNFe><dhEvento>2021-07-23T09:00:00-03:00</dhEvento>"
      "<tpEvento>" +
      std::to_string(tpEvento) +
      "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
      "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>" +
      std::string(kProtocoloAutorizacao) +
      "</nProt><xJust>Venda desfeita a pedido do cliente</xJust></detEvento></infEvento></evento>"
      "<retEvento "
      "versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SVRS</verAplic><cOrgao>42</cOrgao>"
      "<cStat>" +
      std::to_string(cStat) +
      "</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
      "<chNFe>42210775277525000178550030000266631762885493</chNFe><tpEvento>" +
      std::to_string(tpEvento) +
      "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2021-07-23T09:00:05-03:00</"
      "dhRegEvento><nProt>" +
      kProtocoloCancelamento + "</nProt></infEvento></retEvento></procEventoNFe>";
  return Trocar(xml, "</nfeProc>", evento + "</nfeProc>");
}

struct CasoMarca {
  const char* nome;
  std::function<std::string()> xml;  // a real invoice with one thing changed
  bool cancelada;                    // the NFeCancelada setting
  const char* status;                // the status text of the key block; "" when none
  bool bannerCancelada;              // the cancelled banner on every page
  bool homologacao;                  // the homologation notice on every page
};

void PrintTo(const CasoMarca& caso, std::ostream* os) { *os << caso.nome; }

const char kHomologacao[] = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";

const CasoMarca kCasos[] = {
    {"Authorised", Autorizada, false, "", false, false},
    {"NotSent", [] { return Trocar(XmlBase(), "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>"); }, false,
     "NF-E NÃO ENVIADA PARA SEFAZ", false, false},
    {"CancelledBySetting", Autorizada, true, "NF-e CANCELADA", true, false},
    {"CancelledByItsEvent", [] { return ComCancelamento(Autorizada(), 110111, 135); }, false,
     "NF-e CANCELADA", true, false},
    {"CancelledByItsSubstitutionEvent", [] { return ComCancelamento(Autorizada(), 110112, 155); },
     false, "NF-e CANCELADA", true, false},
    {"CorrectionLetterIsNoCancellation", [] { return ComCancelamento(Autorizada(), 110110, 135); },
     false, "", false, false},
    {"Denied", [] { return Trocar(Autorizada(), "<cStat>100</cStat>", "<cStat>302</cStat>"); },
     false, "NF-e DENEGADA", false, false},
    {"Homologation", [] { return Trocar(Autorizada(), "<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>"); },
     false, "", false, true},
    {"NotSentInHomologation", XmlBase, false, "NF-E NÃO ENVIADA PARA SEFAZ", false, true},
    {"CancelledInContingencyWithTwoBarcodes",
     [] { return Trocar(XmlBase(), "<tpEmis>1</tpEmis>", "<tpEmis>5</tpEmis>"); }, true,
     "NF-e CANCELADA", true, true},
};

class Marca : public ::testing::TestWithParam<CasoMarca> {
 protected:
  static void SetUpTestSuite() { RegistrarLayoutRetrato(); }
};

// The words of a text as pdftotext splits it.
QStringList PalavrasDe(const QString& texto) {
  return texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The boxes (points) of the first run of words of page pagina that spells texto.
std::vector<QRectF> Achar(const std::vector<Palavra>& palavras, int pagina, const QString& texto) {
  const QStringList procuradas = PalavrasDe(texto);
  std::vector<const Palavra*> daPagina;
  for (const Palavra& p : palavras)
    if (p.pagina == pagina) daPagina.push_back(&p);
  for (size_t i = 0; i + static_cast<size_t>(procuradas.size()) <= daPagina.size(); ++i) {
    std::vector<QRectF> caixas;
    for (qsizetype k = 0;
         k < procuradas.size() && daPagina[i + static_cast<size_t>(k)]->texto == procuradas[k]; ++k)
      caixas.push_back(daPagina[i + static_cast<size_t>(k)]->caixa);
    if (caixas.size() == static_cast<size_t>(procuradas.size())) return caixas;
  }
  return {};
}

TEST_P(Marca, StaysOffTheBarsAndEveryTextAndIsOnEverySheetItBelongsOn) {
  const CasoMarca& caso = GetParam();
  const std::string xml = caso.xml();
  Notas notas(xml);
  ASSERT_EQ(notas.vexa.Notas.Count(), 1);
  notas.danfe.NFeCancelada = caso.cancelada;
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString pdf =
      ImprimirPDF(notas, pasta.path(), QStringLiteral("marca_") + QLatin1String(caso.nome));
  ASSERT_TRUE(QFile::exists(pdf));
  Preparado p = Preparar(notas.danfe, notas.NFe());
  const TfrlDANFeRLRetrato& f = *p.form;
  ASSERT_EQ(static_cast<int>(p.documento.pages.size()), PaginasPDF(pdf));

  // The bars read back with every mark present, and no word lies on them.
  const nfe::TNFe& n = notas.NFe();
  const std::string chave = ChaveSemPrefixo(n.infNFe.ID);
  const std::string codigos = CodigosDeBarras(pdf, pasta.path());
  EXPECT_NE(codigos.find(chave + "\n"), std::string::npos) << codigos;
  if (f.rlbCodigoBarrasFS->visible) {
    EXPECT_NE(codigos.find(f.rlbCodigoBarrasFS->data.toStdString() + "\n"), std::string::npos)
        << codigos;
  }
  double largura = 0, altura = 0;
  const std::vector<Palavra> palavras = Palavras(pdf, largura, altura);
  ASSERT_FALSE(palavras.empty());
  for (const std::string& sobre : PalavrasSobreBarras(p, palavras)) ADD_FAILURE() << sobre;
  // No word over another.
  for (const std::string& par : Sobrepostas(palavras)) ADD_FAILURE() << par;

  // No opaque box drawn over a line drawn before it (a frame line erased).
  for (size_t k = 0; k < p.documento.pages.size(); ++k) {
    const std::vector<motor::DrawOp>& ops = p.Pagina(k).ops;
    for (size_t i = 0; i < ops.size(); ++i) {
      const auto* linha = std::get_if<motor::LineOp>(&ops[i]);
      if (!linha) continue;
      const QRectF extensao =
          QRectF(linha->line.p1(), linha->line.p2()).normalized().adjusted(-0.1, -0.1, 0.1, 0.1);
      for (size_t j = i + 1; j < ops.size(); ++j) {
        const auto* caixa = std::get_if<motor::RectOp>(&ops[j]);
        if (!caixa || !caixa->fill.isValid()) continue;
        const QRectF comum = caixa->rect.intersected(extensao);
        EXPECT_FALSE(comum.width() > 1 || comum.height() > 1)
            << "a box filled over a line on page " << k + 1 << " at y " << linha->line.y1()
            << ", x " << comum.left() << " to " << comum.right();
      }
    }
  }

  // The status text: in the key box, at a legible size.
  const motor::PreparedPage& pagina1 = p.Pagina(0);
  const motor::BandPlacement* emitente = pagina1.Find(f.rlbEmitente);
  ASSERT_NE(emitente, nullptr);
  const QRectF caixaChave = EmPontos(f.rliChave->rect.translated(emitente->rect.topLeft()));
  if (*caso.status) {
    const std::vector<QRectF> status = Achar(palavras, 1, QString::fromUtf8(caso.status));
    ASSERT_FALSE(status.empty()) << caso.status << " not on page 1";
    for (const QRectF& caixa : status) EXPECT_TRUE(caixaChave.contains(caixa)) << caso.status;
    const motor::TextOp* texto = motor::teste::AcharTexto(pagina1, QString::fromUtf8(caso.status));
    ASSERT_NE(texto, nullptr);
    const double pontos = motor::FontBook::Instance().Entry(texto->font).font.pixelSize() * 0.75;
    EXPECT_GE(pontos, 7) << caso.status;
  } else {
    EXPECT_FALSE(f.rllXmotivo->visible && !f.rllXmotivo->text.isEmpty())
        << f.rllXmotivo->text.toStdString();
  }

  // The protocol row holds the authorisation's protocol, never the cancellation's.
  const std::string texto1 = TextoPDF(pdf, 1);
  if (n.procNFe.cStat > 0) {
    EXPECT_EQ(f.rllDadosVariaveis3->text.toStdString().substr(0, n.procNFe.nProt.size()),
              n.procNFe.nProt);
  }
  EXPECT_EQ(f.rllDadosVariaveis3->text.indexOf(QLatin1String(kProtocoloCancelamento)), -1);

  // Banners and notices on every sheet, in a strip of their own.
  for (size_t k = 0; k < p.documento.pages.size(); ++k) {
    const motor::PreparedPage& pagina = p.Pagina(k);
    const int numero = static_cast<int>(k) + 1;
    EXPECT_EQ(pagina.Find(f.rlbCancelada) != nullptr, caso.bannerCancelada) << "page " << numero;
    const std::vector<QRectF> aviso = Achar(palavras, numero, QString::fromUtf8(kHomologacao));
    EXPECT_EQ(!aviso.empty(), caso.homologacao) << "page " << numero;
    if (const motor::TextOp* texto =
            motor::teste::AcharTexto(pagina, QString::fromUtf8(kHomologacao))) {
      EXPECT_GE(motor::FontBook::Instance().Entry(texto->font).font.pixelSize() * 0.75, 10)
          << "page " << numero;
    }
    if (const motor::BandPlacement* dados = pagina.Find(f.rlbDadosAdicionais)) {
      for (const QRectF& caixa : aviso) {
        EXPECT_FALSE(Cobre(caixa, EmPontos(dados->rect))) << "page " << numero;
      }
    }
  }
  const bool protocoloCancelamento = n.cancelamento.tpEvento != 0;
  EXPECT_EQ(texto1.find(kProtocoloCancelamento) != std::string::npos, protocoloCancelamento);
}

INSTANTIATE_TEST_SUITE_P(Casos, Marca, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoMarca>& caso) {
                           return std::string(caso.param.nome);
                         });

// A homologation invoice of many items and a long text prints sheets of items only and
// one of the continuation only: each carries the notice, and only a sheet that holds
// items carries the item titles.
TEST(AvisoHomologacao, EverySheetCarriesItAndOnlySheetsOfItemsCarryTheItemTitles) {
  std::string texto;
  for (int i = 1; i <= 80; ++i)
    texto += "Observacao numero " + std::to_string(i) + " sobre a entrega. ";
  const std::string modelo =
      Trocar(XmlBase(), "<infAdFisco>Documento emitido por: Marc Demo</infAdFisco>",
             "<infCpl>" + texto + "</infCpl>");
  RegistrarLayoutRetrato();
  // The item count whose last item ends too low for the continuation of the text.
  std::unique_ptr<Notas> notas;
  Preparado p;
  for (int itens = 60; itens <= 140 && !notas; ++itens) {
    auto candidata = std::make_unique<Notas>(bench::GeradorNFe(modelo).ComItens(itens));
    p = Preparar(candidata->danfe, candidata->NFe());
    if (p.documento.pages.back().Find(p.form->rlbItens) == nullptr) notas = std::move(candidata);
  }
  ASSERT_TRUE(notas) << "no item count leaves the continuation a sheet of its own";
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString pdf =
      ImprimirPDF(*notas, pasta.path(), QStringLiteral("marca_homologacao_continuacao"));
  const TfrlDANFeRLRetrato& f = *p.form;
  ASSERT_EQ(static_cast<int>(p.documento.pages.size()), PaginasPDF(pdf));
  ASSERT_NE(p.documento.pages.back().Find(f.rlbContinuacaoInformacoesComplementares), nullptr);

  double largura = 0, altura = 0;
  const std::vector<Palavra> palavras = Palavras(pdf, largura, altura);
  for (const std::string& par : Sobrepostas(palavras)) ADD_FAILURE() << par;
  for (size_t k = 0; k < p.documento.pages.size(); ++k) {
    const int numero = static_cast<int>(k) + 1;
    const motor::PreparedPage& pagina = p.Pagina(k);
    EXPECT_FALSE(Achar(palavras, numero, QString::fromUtf8(kHomologacao)).empty())
        << "page " << numero;
    const bool itens = pagina.Find(f.rlbItens) != nullptr || pagina.Find(f.RLBandInfAd) != nullptr;
    EXPECT_EQ(pagina.Find(f.rlbCabecalhoItens) != nullptr, itens) << "page " << numero;
    if (k > 0) {
      EXPECT_EQ(
          !Achar(palavras, numero, QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"))
               .empty(),
          itens)
          << "page " << numero;
    }
  }
}

}  // namespace
}  // namespace danfe::teste
