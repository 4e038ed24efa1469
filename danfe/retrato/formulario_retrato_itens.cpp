// The item column titles, the item line with its additional-information band, and
// the banners printed above the titles on every page.
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "danfe/motor/fonts.h"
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
  // The box lies between its own line and the next one. For {243, 244, 38} the line is at 243 and
  // the box runs from 244 to 282, where the next column's line stands.
  double divisor, esquerda, largura;
  Qt::Alignment alinhamento;
};
// The description keeps at least this much whatever width the values take from it:
// every column at the top of its format at once needs all the rest.
constexpr double kLarguraMinimaDescricao = 16;
// Every box keeps a unit from the dividers on either side: two numbers that each fill
// their box still read as two.
const Coluna kColunas[] = {{243, 244, 37, Qt::AlignHCenter}, {282, 284, 22, Qt::AlignHCenter},
                           {307, 308, 21, Qt::AlignLeft},    {330, 331, 27, Qt::AlignLeft},
                           {359, 360, 43, Qt::AlignRight},   {404, 405, 49, Qt::AlignRight},
                           {455, 456, 51, Qt::AlignRight},   {508, 509, 44, Qt::AlignRight},
                           {554, 556, 52, Qt::AlignRight},   {609, 611, 38, Qt::AlignRight},
                           {650, 652, 37, Qt::AlignRight},   {690, 692, 21, Qt::AlignRight},
                           {714, 716, 22, Qt::AlignRight}};

// A one-line caption in a fixed box 7 high. It is not passed to Marcar, unlike the banners, so it
// is not entered under a font class.
Label* Caption(Band& band, double x, double y, double w, const QString& texto) {
  Label* l = band.Add<Label>(QRectF(x, y, w, 7), texto);
  l->font.height = 7;
  l->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  return l;
}

// A caption that wraps onto a second line when its column is narrow.
motor::Memo* LegendaQuebrada(Band& band, double x, double w) {
  // Top, height and text are provisional; AjustarColunasItens sets them once the width of the code
  // column is known.
  motor::Memo* m = band.Add<motor::Memo>(QRectF(x, 18, w, 8), QString());
  m->font.height = 7;
  m->alignment = Qt::AlignHCenter;
  return m;
}

// Rates print in the same number format as the amounts beside them.
std::string Aliquota(nfe::cur valor) { return Moeda(valor); }

constexpr int kAlturaItem = 8;  // 6 pt, the item line's font

struct CodigoDisposto {
  int altura;
  QString texto;  // with the line breaks it prints with
};

// An item code on one line in the largest font down to the smallest that holds it in
// the column; only a code too long even then is broken, each line as full as it fits
// and never a character alone on the last (an EAN's check digit is part of the number).
CodigoDisposto DisporCodigo(const QString& codigo, double largura) {
  motor::FontBook& fontes = motor::FontBook::Instance();
  for (int altura = kAlturaItem; altura >= motor::kMinimumLegibleHeight; --altura)
    if (fontes.Get(motor::FontSpec{QStringLiteral("Arial"), altura, false})
            .metrics.horizontalAdvance(codigo) <= largura)
      return {altura, codigo};
  const QFontMetricsF& metricas =
      fontes.Get(motor::FontSpec{QStringLiteral("Arial"), motor::kMinimumLegibleHeight, false})
          .metrics;
  QStringList linhas;
  QString linha;
  for (const QChar c : codigo) {
    if (!linha.isEmpty() && metricas.horizontalAdvance(linha + c) > largura) {
      linhas.append(linha);
      linha.clear();
    }
    linha += c;
  }
  if (!linha.isEmpty()) linhas.append(linha);
  if (linhas.size() > 1 && linhas.back().size() == 1 && linhas[linhas.size() - 2].size() > 1) {
    linhas.back().prepend(linhas[linhas.size() - 2].back());
    linhas[linhas.size() - 2].chop(1);
  }
  return {motor::kMinimumLegibleHeight, linhas.join(QLatin1Char('\n'))};
}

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
  rllContingencia =
      a.Add<Label>(QRectF(-1, 22, 738, 10),
                   QStringLiteral("Data / Hora da entrada em contingência: Motivo contingência:"));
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
  colunasItens.clear();
  for (const Coluna& c : kColunas) {
    const double topo = c.divisor == 714 ? 21 : 12;
    ColunaItem coluna;
    coluna.divisor = c.divisor;
    coluna.esquerda = c.esquerda;
    coluna.largura = c.largura;
    coluna.divisorTitulo = h.Add<Line>(QPointF(c.divisor, topo), QPointF(c.divisor, 31));
    colunasItens.push_back(coluna);
  }
  auto uma = [&](size_t k, double w, const QString& a) {
    Label* l = Caption(h, kColunas[k].divisor, 18, w, a);
    colunasItens[k].legendas.push_back(l);
    colunasItens[k].retangulosLegendas.push_back(l->rect);
    return l;
  };
  auto duas = [&](size_t k, double w, const QString& a, const QString& b) {
    Label* l1 = Caption(h, kColunas[k].divisor, 14, w, a);
    Label* l2 = Caption(h, kColunas[k].divisor, 21, w, b);
    for (Label* l : {l1, l2}) {
      colunasItens[k].legendas.push_back(l);
      colunasItens[k].retangulosLegendas.push_back(l->rect);
    }
    return std::make_pair(l1, l2);
  };
  uma(0, 39, QStringLiteral("NCM / SH"));
  lblCST = uma(1, 25, QStringLiteral("CST"));
  uma(2, 23, QStringLiteral("CFOP"));
  uma(3, 29, QStringLiteral("UNID."));
  uma(4, 45, QStringLiteral("QUANT."));
  duas(5, 51, QStringLiteral("VALOR"), QStringLiteral("UNITÁRIO"));
  lblValorTotal = duas(6, 53, QStringLiteral("VALOR"), QStringLiteral("TOTAL")).second;
  auto desconto = duas(7, 46, QStringLiteral("VALOR"), QStringLiteral("DESCONTO"));
  lblPercValorDesc = desconto.first;
  lblPercValorDesc1 = desconto.second;
  duas(8, 55, QStringLiteral("BASE"), QStringLiteral("CÁLC. ICMS"));
  duas(9, 41, QStringLiteral("VALOR"), QStringLiteral("I.C.M.S."));
  duas(10, 40, QStringLiteral("VALOR"), QStringLiteral("I.P.I."));
  legendaAliquotas_ = Caption(h, 692, 13, 46, QStringLiteral("ALÍQUOTAS"));
  linhaAliquotas_ = h.Add<Line>(QPointF(690, 21), QPointF(kLarguraConteudo, 21));
  for (const auto& [k, legenda] : {std::pair<size_t, const char*>{11, "ICMS"}, {12, "IPI"}}) {
    Label* l = Caption(h, kColunas[k].divisor, 22, k == 11 ? 24 : 26, QString::fromUtf8(legenda));
    colunasItens[k].legendas.push_back(l);
    colunasItens[k].retangulosLegendas.push_back(l->rect);
  }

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
    // A value at the top of its format stays in its column in a smaller font, never
    // split: its column is widened for it (AlargarColunasDeValores).
    l->fitToBox = true;
    l->autoSize = true;
    l->wraps = false;
    return l;
  };
  vertical(0);
  vertical(739);
  LinhaDescricao = vertical(56);
  for (size_t k = 0; k < std::size(kColunas); ++k)
    colunasItens[k].divisorItem = vertical(kColunas[k].divisor);
  Line* fundo = i.Add<Line>(QPointF(0, 12), QPointF(kLarguraConteudo, 12));
  fundo->anchor = motor::VerticalAnchor::Bottom;
  txtCodigo = i.Add<motor::Memo>(QRectF(1, 1, 54, 10), QString());
  txtCodigo->font.height = 8;
  txtCodigo->grows = true;
  rlmDescricao = i.Add<motor::Memo>(QRectF(58, 1, 161, 10), QString());
  rlmDescricao->font.height = 8;
  rlmDescricao->grows = true;
  Label** caixas[] = {&txtNCM,        &txtCST,           &txtCFOP,        &txtUnidade, &txtQuantidade,
                      &txtValorUnitario, &txtValorTotal, &txtValorDesconto, &txtBaseICMS, &txtValorICMS,
                      &txtValorIPI,   &txtAliqICMS,      &txtAliqIPI};
  for (size_t k = 0; k < std::size(kColunas); ++k) {
    *caixas[k] = texto(kColunas[k].esquerda, kColunas[k].largura, kColunas[k].alinhamento);
    colunasItens[k].texto = *caixas[k];
  }
  txtUnidade->wraps = true;  // a unit is a word, not a number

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
  lblCST->text = TituloSituacaoTributaria();
  const bool duasLinhas = lblCST->text.contains(QLatin1Char('\n'));
  lblCST->rect =
      QRectF(lblCST->rect.left(), duasLinhas ? 14 : 18, lblCST->rect.width(), duasLinhas ? 14 : 7);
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
  AlargarColunasDeValores();

  const double divisorNCM = colunasItens.front().divisorTitulo->p1.x();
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
  rlmDescricaoProduto->rect = QRectF(divisor + 2, 18, divisorNCM - divisor - 3, 8);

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
  rlmDescricao->rect.setRight(std::max(divisor + 2 + kLarguraMinimaDescricao, divisorNCM - 2));
}

void TfrlDANFeRLRetrato::AlargarColunasDeValores() {
  // Each column's box takes the width its widest text needs at the smallest font;
  // what a column gains the description gives, so the table keeps its width and every
  // column right of the widened one keeps its place.
  const size_t colunas = colunasItens.size();
  std::vector<double> ganho(colunas, 0);
  const QFontMetricsF& metricas =
      motor::FontBook::Instance()
          .Get(motor::FontSpec{QStringLiteral("Arial"), motor::kMinimumLegibleHeight, false})
          .metrics;
  for (int item = 0; item < NFe().Det.Count(); ++item) {
    const std::vector<std::string> textos = TextosColunas(item);
    for (size_t k = 0; k < colunas; ++k) {
      if (colunasItens[k].texto->wraps) continue;  // a word wraps; only numbers and codes widen
      for (const QString& linha : Q(textos[k]).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
        ganho[k] = std::max(ganho[k],
                            std::ceil(metricas.horizontalAdvance(linha)) - colunasItens[k].largura);
    }
  }
  // The description keeps a word a line, whatever the values (past that they are cut, and said so).
  const double folga =
      kColunas[0].divisor - 2 - (Parametros().LarguraCodProd + 4) - kLarguraMinimaDescricao;
  double total = 0;
  for (double& g : ganho) {
    g = std::clamp(g, 0.0, std::max(0.0, folga - total));
    total += g;
  }
  double deslocamento = 0;  // how far left this column's left edge moves
  for (size_t k = colunas; k-- > 0;) {
    ColunaItem& c = colunasItens[k];
    deslocamento += ganho[k];
    const double divisor = c.divisor - deslocamento;
    for (motor::Line* linha : {c.divisorTitulo, c.divisorItem}) {
      linha->p1.setX(divisor);
      linha->p2.setX(divisor);
      linha->rect = QRectF(linha->p1, linha->p2).normalized();
    }
    for (size_t l = 0; l < c.legendas.size(); ++l) {
      const QRectF& desenho = c.retangulosLegendas[l];
      c.legendas[l]->rect = QRectF(desenho.left() - deslocamento, c.legendas[l]->rect.top(),
                                   desenho.width() + ganho[k], c.legendas[l]->rect.height());
    }
    c.texto->rect = QRectF(c.esquerda - deslocamento, c.texto->rect.top(), c.largura + ganho[k],
                           c.texto->rect.height());
  }
  const double divisorAliquotas = colunasItens[11].divisorTitulo->p1.x();
  legendaAliquotas_->rect =
      QRectF(divisorAliquotas + 2, 13, kLarguraConteudo - divisorAliquotas - 4, 7);
  linhaAliquotas_->p1.setX(divisorAliquotas);
  linhaAliquotas_->rect = QRectF(linhaAliquotas_->p1, linhaAliquotas_->p2).normalized();
}

std::vector<std::string> TfrlDANFeRLRetrato::TextosColunas(int item) {
  const nfe::TDetCollectionItem& det = NFe().Det.Items(item);
  const nfe::TProd& prod = det.Prod;
  const nfe::TImposto& imposto = det.Imposto;
  const TVexaNFeDANFeRL& dono = Dono();
  std::string unidade, quantidade, valorUnitario;
  using enum TImprimirUnidQtdeValor;
  TImprimirUnidQtdeValor modo = dono.ImprimirUnQtVlComercial;
  if (modo == iuComercialETributavel && prod.uCom == prod.uTrib) modo = iuComercial;
  switch (modo) {
    case iuComercial:
      unidade = prod.uCom;
      quantidade = dono.FormatarQuantidade(prod.qCom.ParaDouble(), true);
      valorUnitario = dono.FormatarValorUnitario(prod.vUnCom);
      break;
    case iuTributavel:
      unidade = prod.uTrib;
      quantidade = dono.FormatarQuantidade(prod.qTrib.ParaDouble(), true);
      valorUnitario = dono.FormatarValorUnitario(prod.vUnTrib);
      break;
    case iuComercialETributavel:
      unidade = dono.UnidadesEmLinhas(prod.uCom, prod.uTrib);
      quantidade = dono.QuantidadesEmLinhas(prod.qCom.ParaDouble(), prod.qTrib.ParaDouble());
      valorUnitario = dono.ValoresUnitariosEmLinhas(prod.vUnCom, prod.vUnTrib);
      break;
  }
  const double desconto = ManterDesPro(prod.vDesc.ParaDouble(), prod.vProd.ParaDouble());
  std::string valor1, valor2;
  if (imprimirTotalLiquido_) {
    valor1 = Moeda(desconto);
    valor2 = Moeda(prod.vProd.ParaDouble() - desconto);
  } else {
    valor1 = Moeda(prod.vProd);
    valor2 = Moeda(desconto);
  }
  return {prod.NCM,
          SituacaoTributaria(imposto.ICMS),
          prod.CFOP,
          unidade,
          quantidade,
          valorUnitario,
          valor1,
          valor2,
          Moeda(imposto.ICMS.vBC),
          Moeda(imposto.ICMS.vICMS),
          Moeda(imposto.IPI.vIPI),
          Aliquota(imposto.ICMS.pICMS),
          Aliquota(imposto.IPI.pIPI)};
}

QString TfrlDANFeRLRetrato::TituloSituacaoTributaria() const {
  using enum nfe::TvxCRT;
  const nfe::TvxCRT crt = NFe().Emit.CRT;
  if (crt == crtSimplesNacional || crt == crtSimplesNacionalMEI) return QStringLiteral("CSOSN");
  // A regime the reader did not know reads as the normal one; the items then say which
  // code they carry, and a column of CSOSNs is not headed CST.
  bool csosn = false, cst = false;
  for (const nfe::TDetCollectionItem& det : NFe().Det) {
    if (!det.Imposto.ICMS.presente) continue;
    (TemCSOSN(det.Imposto.ICMS) ? csosn : cst) = true;
  }
  if (csosn && cst) return QStringLiteral("CST\nCSOSN");
  return csosn ? QStringLiteral("CSOSN") : QStringLiteral("CST");
}

// Records are counted from 1 and items from 0. With 3 items, record 3 selects index 2 and
// continues; record 4 sets index 3 and stops, so FItemAtual must not be used after continuar is
// false. An empty list stops at record 1.
void TfrlDANFeRLRetrato::subItensDataRecord(int registro, bool& continuar) {
  FItemAtual = registro - 1;
  continuar = NFe().Det.Count() >= registro;
}

// Gathers the settings that control the description and hands them to the free function of the
// same name, which builds the text.
std::string TfrlDANFeRLRetrato::DescricaoProduto(int item) {
  const ParametrosDANFE& p = Parametros();
  FSeparadorDetalhe = QuebraLinha();
  OpcoesDescricao o;
  o.separador = FSeparadorDetalhe;
  // The opposite of the condition that shows RLBandInfAd, so the item's additional information
  // goes either into the description or into its own band.
  o.infAdProdNaDescricao = !Dono().ExibirBandInforAdicProduto;
  o.detalhamentoEspecifico = p.ImprimirDetalhamentoEspecifico;
  o.versao = NFe().infNFe.Versao();
  o.veiculos = p.DetVeiculos;
  o.medicamentos = p.DetMedicamentos;
  o.armamentos = p.DetArmamentos;
  o.combustiveis = p.DetCombustiveis;
  // The qualification is needed: inside the class the plain name finds this member, which hides
  // the free function.
  return danfe::DescricaoProduto(NFe().Det.Items(item), o);
}

void TfrlDANFeRLRetrato::rlbItensBeforePrint() {
  const nfe::TDetCollectionItem& det = NFe().Det.Items(FItemAtual);
  const TVexaNFeDANFeRL& dono = Dono();
  const CodigoDisposto codigo =
      DisporCodigo(Q(dono.CodigoImpresso(det.Prod.cEAN, det.Prod.cProd)), txtCodigo->rect.width());
  txtCodigo->font.height = codigo.altura;
  txtCodigo->text = codigo.texto;
  rlmDescricao->text = Q(DescricaoProduto(FItemAtual));
  const std::string infAd = InfAdProdImpressa(det.infAdProd);
  RLMemoInfAd->text = Q(infAd);
  RLBandInfAd->visible = !infAd.empty() && dono.ExibirBandInforAdicProduto;
  const std::vector<std::string> textos = TextosColunas(FItemAtual);
  for (size_t k = 0; k < colunasItens.size(); ++k) colunasItens[k].texto->text = Q(textos[k]);
}

// Runs once an item has been printed, so what it sets applies to the next one. Since the
// background starts hidden, alternation highlights the second, fourth and sixth items.
void TfrlDANFeRLRetrato::rlbItensAfterPrint() {
  FundoItem->background = Parametros().CorDestaqueProdutos;
  if (Parametros().AlternaCoresProdutos) FundoItem->visible = !FundoItem->visible;
  else FundoItem->visible = false;
}

}  // namespace danfe
