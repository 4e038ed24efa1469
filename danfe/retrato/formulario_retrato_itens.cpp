// The item column titles, the item line with its additional-information band, and
// the banners printed above the titles on every page.
#include <cmath>

#include "danfe/retrato/descricao_produto.h"
#include "danfe/retrato/formulario_retrato.h"
#include "danfe/retrato/textos_retrato.h"
#include "nfe/formatacao/formatacao_numero.h"
#include "nfe/modelo/tabelas_codigo.h"

namespace danfe {

using motor::Band;
using motor::Label;
using motor::Line;

namespace {

const QColor kCinzaClaro(221, 221, 221);

// Left edge of each column after the code and description columns, and the left
// and width of its box on the item line.
struct Coluna {
  double divisor, esquerda, largura;
  Qt::Alignment alinhamento;
};
constexpr double kDivisorNCM = 243;
const Coluna kColunas[] = {
    {243, 244, 38, Qt::AlignHCenter}, {282, 284, 22, Qt::AlignHCenter}, {307, 308, 21, Qt::AlignLeft},
    {330, 331, 27, Qt::AlignLeft},    {359, 359, 45, Qt::AlignRight},   {404, 404, 50, Qt::AlignRight},
    {455, 455, 52, Qt::AlignRight},   {508, 509, 44, Qt::AlignRight},   {554, 556, 52, Qt::AlignRight},
    {609, 611, 38, Qt::AlignRight},   {650, 652, 37, Qt::AlignRight},   {690, 692, 22, Qt::AlignRight},
    {714, 716, 22, Qt::AlignRight}};

Label* Caption(Band& band, double x, double y, double w, const QString& texto) {
  Label* l = band.Add<Label>(QRectF(x, y, w, 7), texto);
  l->font.height = 7;
  l->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  return l;
}

// A caption that wraps onto a second line when its column is narrow.
motor::Memo* LegendaQuebrada(Band& band, double x, double w) {
  motor::Memo* m = band.Add<motor::Memo>(QRectF(x, 18, w, 8), QString());
  m->font.height = 7;
  m->alignment = Qt::AlignHCenter;
  return m;
}

std::string Aliquota(nfe::cur valor) { return Moeda(valor); }

}  // namespace

void TfrlDANFeRLRetrato::CriarFaixas() {
  Band& c = *rlbCancelada;
  rllCancelada = c.Add<Label>(QRectF(296, 3, 118, 19), QStringLiteral("NF-e CANCELADA"));
  rllCancelada->font.height = 16;
  rllCancelada->font.bold = true;
  rllCancelada->background = kCinzaClaro;
  rllCancelada->alignment = Qt::AlignCenter;
  rllCancelada->autoSize = false;
  rllCancelada->rect = QRectF(250, 3, 240, 22);

  Band& a = *rlbAvisoContingencia;
  rllAvisoContingencia = a.Add<Label>(
      QRectF(0, 0, kLarguraConteudo, 19),
      QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos"));
  rllAvisoContingencia->font.height = 16;
  rllAvisoContingencia->font.bold = true;
  rllAvisoContingencia->background = kCinzaClaro;
  rllAvisoContingencia->alignment = Qt::AlignCenter;
  rllContingencia = a.Add<Label>(
      QRectF(-1, 22, 738, 10),
      QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: "));
  rllContingencia->font.height = 8;
  rllContingencia->alignment = Qt::AlignCenter;
  rllProtocoloCancelamento = c.Add<Label>(QRectF(0, 27, kLarguraConteudo, 11), QString());
  rllProtocoloCancelamento->font.height = 9;
  rllProtocoloCancelamento->font.bold = true;
  rllProtocoloCancelamento->alignment = Qt::AlignCenter;

  // A strip of its own on every sheet: the notice covers nothing, and no sheet of the
  // invoice can pass for one of value.
  Band& h = *rlbHomologacao;
  rllHomologacao = h.Add<Label>(QRectF(0, 2, kLarguraConteudo, 20),
                                QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));
  rllHomologacao->font.height = 16;
  rllHomologacao->font.bold = true;
  rllHomologacao->background = kCinzaClaro;
  rllHomologacao->alignment = Qt::AlignCenter;
  for (Label* l : {rllCancelada, rllProtocoloCancelamento, rllAvisoContingencia, rllContingencia, rllHomologacao})
    Marcar(l, ClasseFonte::Outros);
}

void TfrlDANFeRLRetrato::CriarItens() {
  Band& h = *rlbCabecalhoItens;
  lblDadosDoProduto = TituloBloco(h, 0, QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"));
  h.Add<motor::FilledRect>(QRectF(0, 12, kLarguraConteudo, 19), kCinzaClaro);
  h.Add<motor::Frame>(QRectF(0, 12, kLarguraConteudo, 19));
  rlmCodProd = LegendaQuebrada(h, 1, 54);
  rlsDivProd = h.Add<Line>(QPointF(56, 12), QPointF(56, 31));
  rlmDescricaoProduto = LegendaQuebrada(h, 58, 182);
  for (const Coluna& c : kColunas) {
    const double topo = c.divisor == 714 ? 21 : 12;
    h.Add<Line>(QPointF(c.divisor, topo), QPointF(c.divisor, 31));
  }
  auto duas = [&](double x, double w, const QString& a, const QString& b) {
    Label* l1 = Caption(h, x, 14, w, a);
    Label* l2 = Caption(h, x, 21, w, b);
    return std::make_pair(l1, l2);
  };
  Caption(h, 243, 18, 39, QStringLiteral("NCM / SH"));
  lblCST = Caption(h, 282, 18, 25, QStringLiteral("CST"));
  Caption(h, 307, 18, 23, QStringLiteral("CFOP"));
  Caption(h, 330, 18, 29, QStringLiteral("UNID."));
  Caption(h, 359, 18, 45, QStringLiteral("QUANT."));
  duas(404, 51, QStringLiteral("VALOR"), QStringLiteral("UNITÁRIO"));
  lblValorTotal = duas(455, 53, QStringLiteral("VALOR"), QStringLiteral("TOTAL")).second;
  auto desconto = duas(508, 46, QStringLiteral("VALOR"), QStringLiteral("DESCONTO"));
  lblPercValorDesc = desconto.first;
  lblPercValorDesc1 = desconto.second;
  duas(554, 55, QStringLiteral("BASE"), QStringLiteral("CÁLC. ICMS"));
  duas(609, 41, QStringLiteral("VALOR"), QStringLiteral("I.C.M.S."));
  duas(650, 40, QStringLiteral("VALOR"), QStringLiteral("I.P.I."));
  Caption(h, 692, 13, 46, QStringLiteral("ALÍQUOTAS"));
  h.Add<Line>(QPointF(690, 21), QPointF(kLarguraConteudo, 21));
  Caption(h, 690, 22, 24, QStringLiteral("ICMS"));
  Caption(h, 714, 22, 26, QStringLiteral("IPI"));

  // Item line: texts in Arial 6 pt whatever the font settings; every line of the
  // table runs over the whole height the tallest text gives the band.
  Band& i = *rlbItens;
  FundoItem = i.Add<Label>(QRectF(0, 0, kLarguraConteudo, 12), QString());
  FundoItem->anchor = motor::VerticalAnchor::Stretch;
  FundoItem->visible = false;
  auto vertical = [&](double x) {
    Line* l = i.Add<Line>(QPointF(x, 0), QPointF(x, 12));
    l->anchor = motor::VerticalAnchor::Stretch;
    return l;
  };
  auto texto = [&](double x, double w, Qt::Alignment alinhamento) {
    Label* l = i.Add<Label>(QRectF(x, 1, w, 10), QString());
    l->font.height = 8;
    l->alignment = alinhamento | Qt::AlignTop;
    // A value at the top of its format stays in its column: smaller, or over two
    // lines that make the item's row taller.
    l->fitToBox = true;
    l->autoSize = true;
    return l;
  };
  vertical(0);
  vertical(739);
  LinhaDescricao = vertical(56);
  for (const Coluna& c : kColunas) vertical(c.divisor);
  Line* fundo = i.Add<Line>(QPointF(0, 12), QPointF(kLarguraConteudo, 12));
  fundo->anchor = motor::VerticalAnchor::Bottom;
  txtCodigo = i.Add<motor::Memo>(QRectF(1, 1, 54, 10), QString());
  txtCodigo->font.height = 8;
  txtCodigo->grows = true;
  rlmDescricao = i.Add<motor::Memo>(QRectF(58, 1, 161, 10), QString());
  rlmDescricao->font.height = 8;
  rlmDescricao->grows = true;
  // The description runs to the NCM column; the memo keeps a margin from its line.
  rlmDescricao->rect.setRight(kDivisorNCM - 2);
  Label** caixas[] = {&txtNCM,        &txtCST,           &txtCFOP,        &txtUnidade, &txtQuantidade,
                      &txtValorUnitario, &txtValorTotal, &txtValorDesconto, &txtBaseICMS, &txtValorICMS,
                      &txtValorIPI,   &txtAliqICMS,      &txtAliqIPI};
  for (size_t k = 0; k < std::size(kColunas); ++k)
    *caixas[k] = texto(kColunas[k].esquerda, kColunas[k].largura, kColunas[k].alinhamento);

  Band& ad = *RLBandInfAd;
  RLMemoInfAd = ad.Add<motor::Memo>(QRectF(4, 1, 736, 12), QString());
  RLMemoInfAd->font.height = 8;
  RLMemoInfAd->grows = true;
  for (double x : {0.0, 739.0}) {
    Line* l = ad.Add<Line>(QPointF(x, 0), QPointF(x, 14));
    l->anchor = motor::VerticalAnchor::Stretch;
  }
  Line* fundoAd = ad.Add<Line>(QPointF(0, 14), QPointF(kLarguraConteudo, 14));
  fundoAd->anchor = motor::VerticalAnchor::Bottom;
}

void TfrlDANFeRLRetrato::AjustarColunasItens() {
  const ParametrosDANFE& p = Parametros();
  const double largura = p.LarguraCodProd;
  txtCodigo->rect.setWidth(largura);
  rlmCodProd->rect.setWidth(largura);
  const double divisor = largura + 2;
  rlsDivProd->p1.setX(divisor);
  rlsDivProd->p2.setX(divisor);
  rlsDivProd->rect = QRectF(rlsDivProd->p1, rlsDivProd->p2).normalized();
  LinhaDescricao->p1.setX(divisor);
  LinhaDescricao->p2.setX(divisor);
  LinhaDescricao->rect = QRectF(LinhaDescricao->p1, LinhaDescricao->p2).normalized();
  rlmDescricaoProduto->rect = QRectF(divisor + 2, 18, kDivisorNCM - divisor - 3, 8);

  // One line at top 18 when the column is wide enough, else two from top 14.
  auto legenda = [](motor::Memo* m, double minimoTextoLongo, const QString& longa, const QString& curta,
                    double minimoUmaLinha) {
    const double larguraColuna = m->rect.width();
    m->text = larguraColuna > minimoTextoLongo ? longa : curta;
    if (larguraColuna > minimoUmaLinha) m->rect = QRectF(m->rect.left(), 18, larguraColuna, 8);
    else m->rect = QRectF(m->rect.left(), 14, larguraColuna, 16);
  };
  legenda(rlmCodProd, 113, QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"), QStringLiteral("CÓDIGO DO PROD. / SERV."),
          90);
  legenda(rlmDescricaoProduto, 72, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"),
          QStringLiteral("DESCR. PROD. / SERV."), 128);
  rlmDescricao->rect.setLeft(divisor + 2);
  rlmDescricao->rect.setRight(kDivisorNCM - 24);

  lblCST->text = NFe().Emit.CRT == nfe::TvxCRT::crtSimplesNacional ? QStringLiteral("CSOSN") : QStringLiteral("CST");
  if (p.ImprimirDescPorc) {
    lblPercValorDesc->text = QStringLiteral("PERC.(%)");
    imprimirTotalLiquido_ = false;
  } else {
    lblPercValorDesc->text = QStringLiteral("VALOR");
  }
  if (imprimirTotalLiquido_) {
    lblValorTotal->text = QStringLiteral("DESCONTO");
    lblPercValorDesc1->text = QStringLiteral("LÍQUIDO");
  }
}

void TfrlDANFeRLRetrato::subItensDataRecord(int registro, bool& continuar) {
  FItemAtual = registro - 1;
  continuar = NFe().Det.Count() >= registro;
}

std::string TfrlDANFeRLRetrato::DescricaoProduto(int item) {
  const ParametrosDANFE& p = Parametros();
  FSeparadorDetalhe = QuebraLinha();
  OpcoesDescricao o;
  o.separador = FSeparadorDetalhe;
  o.infAdProdNaDescricao = !Dono().ExibirBandInforAdicProduto;
  o.detalhamentoEspecifico = p.ImprimirDetalhamentoEspecifico;
  o.versao = NFe().infNFe.Versao();
  o.veiculos = p.DetVeiculos;
  o.medicamentos = p.DetMedicamentos;
  o.armamentos = p.DetArmamentos;
  o.combustiveis = p.DetCombustiveis;
  return danfe::DescricaoProduto(NFe().Det.Items(item), o);
}

void TfrlDANFeRLRetrato::rlbItensBeforePrint() {
  const nfe::TDetCollectionItem& det = NFe().Det.Items(FItemAtual);
  const nfe::TProd& prod = det.Prod;
  const nfe::TImposto& imposto = det.Imposto;
  const TVexaNFeDANFeRL& dono = Dono();

  txtCodigo->text = Q(dono.CodigoImpresso(prod.cEAN, prod.cProd));
  rlmDescricao->text = Q(DescricaoProduto(FItemAtual));
  const std::string infAd = InfAdProdImpressa(det.infAdProd);
  RLMemoInfAd->text = Q(infAd);
  RLBandInfAd->visible = !infAd.empty() && dono.ExibirBandInforAdicProduto;
  txtNCM->text = Q(prod.NCM);
  const std::string_view origem = nfe::EnumeradoParaCodigo(imposto.ICMS.orig);
  if (NFe().Emit.CRT == nfe::TvxCRT::crtSimplesNacional)
    txtCST->text = Q(std::string(origem) + std::string(nfe::EnumeradoParaCodigo(imposto.ICMS.CSOSN)));
  else
    txtCST->text = Q(std::string(origem) + std::string(nfe::EnumeradoParaCodigo(imposto.ICMS.CST)));
  txtCFOP->text = Q(prod.CFOP);

  using enum TImprimirUnidQtdeValor;
  TImprimirUnidQtdeValor modo = dono.ImprimirUnQtVlComercial;
  if (modo == iuComercialETributavel && prod.uCom == prod.uTrib) modo = iuComercial;
  switch (modo) {
    case iuComercial:
      txtUnidade->text = Q(prod.uCom);
      txtQuantidade->text = Q(dono.FormatarQuantidade(prod.qCom.ParaDouble(), true));
      txtValorUnitario->text = Q(dono.FormatarValorUnitario(prod.vUnCom));
      break;
    case iuTributavel:
      txtUnidade->text = Q(prod.uTrib);
      txtQuantidade->text = Q(dono.FormatarQuantidade(prod.qTrib.ParaDouble(), true));
      txtValorUnitario->text = Q(dono.FormatarValorUnitario(prod.vUnTrib));
      break;
    case iuComercialETributavel:
      txtUnidade->text = Q(dono.UnidadesEmLinhas(prod.uCom, prod.uTrib));
      txtQuantidade->text = Q(dono.QuantidadesEmLinhas(prod.qCom.ParaDouble(), prod.qTrib.ParaDouble()));
      txtValorUnitario->text = Q(dono.ValoresUnitariosEmLinhas(prod.vUnCom, prod.vUnTrib));
      break;
  }

  const double desconto = ManterDesPro(prod.vDesc.ParaDouble(), prod.vProd.ParaDouble());
  if (imprimirTotalLiquido_) {
    txtValorTotal->text = Q(Moeda(desconto));
    txtValorDesconto->text = Q(Moeda(prod.vProd.ParaDouble() - desconto));
  } else {
    txtValorTotal->text = Q(Moeda(prod.vProd));
    txtValorDesconto->text = Q(Moeda(desconto));
  }
  txtBaseICMS->text = Q(Moeda(imposto.ICMS.vBC));
  txtValorICMS->text = Q(Moeda(imposto.ICMS.vICMS));
  txtValorIPI->text = Q(Moeda(imposto.IPI.vIPI));
  txtAliqICMS->text = Q(Aliquota(imposto.ICMS.pICMS));
  txtAliqIPI->text = Q(Aliquota(imposto.IPI.pIPI));
}

void TfrlDANFeRLRetrato::rlbItensAfterPrint() {
  FundoItem->background = Parametros().CorDestaqueProdutos;
  if (Parametros().AlternaCoresProdutos) FundoItem->visible = !FundoItem->visible;
  else FundoItem->visible = false;
}

}  // namespace danfe
