// The title blocks of page 1: recipient, delivery and withdrawal places, fatura,
// duplicates, tax totals, carrier and volumes.
#include <algorithm>
#include <cmath>

#include "danfe/motor/fonts.h"
#include "danfe/retrato/formulario_retrato.h"
#include "danfe/retrato/textos_retrato.h"
#include "nfe/formatacao/mascaras.h"
#include "nfe/formatacao/textos_impressos.h"

namespace danfe {

using motor::Band;
using motor::BandKind;
using motor::Label;
using motor::Line;

namespace {

const QColor kCinzaClaro(221, 221, 221);  // 14540253: the grey of caption strips and the total

// Where each of the four groups of a duplicata row starts, and its number, due date
// and value inside the group. The value has the width of the largest the schema allows
// (9.999.999.999.999,99) at the smallest font; the number gave it.
constexpr double kEsquerdasDuplicata[] = {3, 188, 373, 558};
// One column inside a group: its offset from the group's left edge and its width, both in the
// band's units.
struct ColunaDuplicata {
  double esquerda, largura;
};
// In the order number, due date, value; CriarDuplicata and the captions pick a column by its index
// here. The last column ends at 110 + 70 = 180, so the second group's value ends at 188 + 180 =
// 368, short of the divider at 370.
constexpr ColunaDuplicata kColunasDuplicata[] = {{0, 55}, {56, 53}, {110, 70}};

// The returned pointer lets a caller register the line in a grid, anchor it or move it later.
Line* Vertical(Band& band, double x, double y1, double y2) {
  return band.Add<Line>(QPointF(x, y1), QPointF(x, y2));
}
Line* Horizontal(Band& band, double y, double x1 = 0, double x2 = kLarguraConteudo) {
  return band.Add<Line>(QPointF(x1, y), QPointF(x2, y));
}

}  // namespace

// Draws the recipient grid once, with empty values that PreencherDestinatario fills for the
// invoice. Captions and values are all made at y 0 and carry only a row number, so their height on
// the band has to come from the grid's row data, not from the coordinates given here.
void TfrlDANFeRLRetrato::CriarDestinatario() {
  Band& b = *rlbDestinatario;
  TituloBloco(b, 0, QStringLiteral("DESTINATÁRIO / REMETENTE"));
  GradeLinhas& g = gradeDestinatario;
  g.band = &b;
  g.frame = b.Add<motor::Frame>(QRectF(0, 11, kLarguraConteudo, 92));
  g.topoFrame = 11;
  // Frame top 11 plus this 1 gives 12, the y at which the first row's dividers start; rows then
  // lie 30 apart, at 12, 42 and 72.
  g.inicioLinhas = 1;
  g.linhas = 3;
  g.separadores = {Horizontal(b, 42), Horizontal(b, 72)};
  // Each entry holds the line, its first row, how many rows it crosses and how far it runs past
  // the last of them. The divider at 522 starts in row 0, crosses one row and ends at 12 + 30 + 1
  // = 43; the one at 647 crosses three and ends at 103.
  g.divisores = {{Vertical(b, 522, 12, 43), 0, 1, 1}, {Vertical(b, 410, 42, 73), 1, 1, 1},
                 {Vertical(b, 574, 42, 73), 1, 1, 1}, {Vertical(b, 316, 72, 103), 2, 1, 1},
                 {Vertical(b, 473, 72, 103), 2, 1, 1}, {Vertical(b, 522, 72, 103), 2, 1, 1},
                 {Vertical(b, 647, 12, 103), 0, 3, 1}};
  // Makes one caption and value pair and records it in the grid under its row. The member passed
  // as valor must be set before the cell entry is built, because the entry is built from it.
  auto celula = [&](double xLegenda, const char* legenda, Label*& valor, double x, double largura, int linha,
                    Qt::Alignment alinhamento = Qt::AlignLeft) {
    valor = Valor(b, x, 0, largura, alinhamento);
    g.celulas.push_back({Legenda(b, xLegenda, 0, QString::fromUtf8(legenda)), valor, linha});
  };
  celula(3, "NOME / RAZÃO SOCIAL", rllDestNome, 7, 510, 0);
  celula(525, "CNPJ / CPF", rllDestCNPJ, 523, 125, 0, Qt::AlignHCenter);
  celula(650, "DATA DA EMISSÃO", rllEmissao, 654, 83, 0);
  celula(3, "ENDEREÇO", rllDestEndereco, 7, 400, 1);
  celula(413, "BAIRRO / DISTRITO", rllDestBairro, 417, 152, 1);
  celula(577, "CEP", rllDestCEP, 575, 73, 1, Qt::AlignHCenter);
  celula(650, "DATA SAÍDA / ENTRADA", rllSaida, 654, 83, 1);
  celula(3, "MUNICÍPIO", rllDestCidade, 7, 298, 2);
  celula(319, "FONE / FAX", rllDestFone, 323, 146, 2);
  celula(476, "UF", rllDestUF, 480, 40, 2);
  celula(525, "INSCRIÇÃO ESTADUAL", rllDestIE, 529, 116, 2);
  celula(650, "HORA DA SAÍDA", rllHoraSaida, 654, 83, 2);
}

// Needs the labels CriarDestinatario made, and replaces every value, so nothing of an earlier
// invoice stays in the block.
void TfrlDANFeRLRetrato::PreencherDestinatario() {
  const nfe::TNFe& n = NFe();
  const nfe::TDest& d = n.Dest;
  rllDestNome->text = Q(d.xNome);
  // A foreign identification takes precedence and prints as given; only a CNPJ or CPF goes through
  // Documento.
  rllDestCNPJ->text =
      !d.idEstrangeiro.empty() ? Q(d.idEstrangeiro) : Documento(d.CNPJCPF, "do destinatário");
  rllEmissao->text = Q(DataBR(n.Ide.dEmi));
  rllDestEndereco->text = Q(LogradouroNumero(d.EnderDest.xLgr, d.EnderDest.nro, d.EnderDest.xCpl, " "));
  rllDestBairro->text = Q(d.EnderDest.xBairro);
  rllDestCEP->text = Q(nfe::MascaraCEPNumero(d.EnderDest.CEP));
  rllSaida->text = Q(DataBR(n.Ide.dSaiEnt));
  rllDestCidade->text = Q(d.EnderDest.xMun);
  rllDestFone->text = Q(nfe::MascaraTelefone(d.EnderDest.fone));
  rllDestUF->text = Q(d.EnderDest.UF);
  rllDestIE->text = Q(d.IE);
  // Layout 2.0 has the time of departure in a field of its own. For every other version the time
  // is taken from dSaiEnt, the same field that gives the departure date above.
  rllHoraSaida->text = Q(n.infNFe.Versao() == 2.0 ? HoraBR(n.Ide.hSaiEnt) : HoraBR(n.Ide.dSaiEnt));
}

// Both places share one layout, so the lambda builds it twice and hands the two value labels back
// through its reference parameters. A change of geometry here changes both blocks.
void TfrlDANFeRLRetrato::CriarLocais() {
  auto criar = [&](Band& b, const char* titulo, Label*& cnpj, Label*& endereco) {
    TituloBloco(b, 0, QString::fromUtf8(titulo));
    b.Add<motor::FilledRect>(QRectF(0, 12, kLarguraConteudo, 10), kCinzaClaro);
    // An address of six fields of 60 characters needs three lines at the smallest
    // font: the box grows for it rather than print it below that.
    b.Add<motor::Frame>(QRectF(0, 12, kLarguraConteudo, 30))->anchor =
        motor::VerticalAnchor::Stretch;
    // Has to stretch along with the frame; with a fixed end at 42 it would stop short beside an
    // address of several lines.
    Vertical(b, 125, 12, 42)->anchor = motor::VerticalAnchor::Stretch;
    Legenda(b, 3, 15, QStringLiteral("CNPJ / CPF"));
    Legenda(b, 128, 15, QStringLiteral("ENDEREÇO"));
    cnpj = Valor(b, 7, 26, 115);
    endereco = Valor(b, 131, 26, 605);
    endereco->autoSize = true;
  };
  criar(*rlbEntrega, "LOCAL ENTREGA", rllEntregaCNPJ, rllEntregaEndereco);
  criar(*rlbRetirada, "LOCAL RETIRADA", rllRetiradaCNPJ, rllRetiradaEndereco);
}

// A place counts as given only when its street is filled in. Without one the whole band is hidden,
// whatever the other address fields hold.
void TfrlDANFeRLRetrato::PreencherLocais() {
  const nfe::TNFe& n = NFe();
  rlbEntrega->visible = !n.Entrega.xLgr.empty();
  // Documento is called only for a place that prints, so an absent one leaves an empty label and
  // its empty number is never handled as a document.
  rllEntregaCNPJ->text =
      n.Entrega.xLgr.empty() ? QString() : Documento(n.Entrega.CNPJCPF, "do local de entrega");
  rllEntregaEndereco->text = Q(EnderecoLocal(n.Entrega));
  rlbRetirada->visible = !n.Retirada.xLgr.empty();
  rllRetiradaCNPJ->text =
      n.Retirada.xLgr.empty() ? QString() : Documento(n.Retirada.CNPJCPF, "do local de retirada");
  rllRetiradaEndereco->text = Q(EnderecoLocal(n.Retirada));
}

// Duplicatas the form is made with: fifteen rows of four.
constexpr int kDuplicatasDoFormulario = 60;

// Builds three bands: the fatura itself, the duplicatas of page 1 and their continuation. The
// first two get all their labels here; the continuation gets only its title, captions and frame,
// and PreencherBlocoDuplicatas adds its labels when there is something to print.
void TfrlDANFeRLRetrato::CriarFatura() {
  Band& b = *rlbFaturaReal;
  TituloBloco(b, 0, QStringLiteral("FATURA"));
  faixaFatura = b.Add<motor::FilledRect>(QRectF(0, 12, kLarguraConteudo, 10), kCinzaClaro);
  rliFatura = b.Add<motor::Frame>(QRectF(0, 12, kLarguraConteudo, 31));
  linhaFatura = Horizontal(b, 22);
  const char* legendas[] = {"PAGAMENTO", "NÚMERO", "VALOR ORIGINAL", "VALOR DESCONTO", "VALOR LÍQUIDO"};
  const double esquerdas[] = {3, 264, 439, 541, 652};
  // Column 0 holds the payment text and is wide and left-aligned. The others start under their
  // captions and are right-aligned, as amounts are.
  for (size_t i = 0; i < legendasFatura.size(); ++i) {
    legendasFatura[i] = Legenda(b, esquerdas[i], 13, QString::fromUtf8(legendas[i]));
    valoresFatura[i] = i == 0 ? Valor(b, 7, 28, 250) : Valor(b, esquerdas[i], 28, 85, Qt::AlignRight);
  }
  // The fatura number is not an amount, so it goes back to the left. The assignment replaces the
  // whole alignment, which is why the vertical centring is repeated.
  valoresFatura[1]->alignment = Qt::AlignLeft | Qt::AlignVCenter;

  // The band must be set before CriarBlocoDuplicatas and CriarDuplicata, which dereference it.
  duplicatas.band = rlbFatura;
  CriarBlocoDuplicatas(duplicatas, QStringLiteral("DUPLICATAS"));
  for (int k = 0; k < kDuplicatasDoFormulario; ++k) CriarDuplicata(duplicatas, k);
  continuacaoDuplicatas.band = rlbContinuacaoDuplicatas;
  CriarBlocoDuplicatas(continuacaoDuplicatas, QStringLiteral("CONTINUAÇÃO DAS DUPLICATAS"));
}

// The title, the grey caption strip, the frame and the column dividers of a block.
void TfrlDANFeRLRetrato::CriarBlocoDuplicatas(BlocoDuplicatas& bloco, const QString& titulo) {
  Band& d = *bloco.band;
  TituloBloco(d, 0, titulo);
  d.Add<motor::FilledRect>(QRectF(0, 12, kLarguraConteudo, 12), kCinzaClaro);
  // Height 236 and the dividers' end at 248 (12 + 236) hold only until PreencherBlocoDuplicatas
  // sizes both to the rows in use.
  bloco.frame = d.Add<motor::Frame>(QRectF(0, 12, kLarguraConteudo, 236));
  for (const double x : kEsquerdasDuplicata) {
    Legenda(d, x + kColunasDuplicata[0].esquerda, 14, QStringLiteral("Nº DUPLICATA"));
    Legenda(d, x + kColunasDuplicata[1].esquerda, 14, QStringLiteral("VENC."));
    Legenda(d, x + kColunasDuplicata[2].esquerda, 14, QStringLiteral("VALOR"));
  }
  // Dividers fall at 185, 370 and so on, 3 units left of where the next group starts (188, 373).
  for (size_t i = 0; i < bloco.divisores.size(); ++i)
    bloco.divisores[i] = Vertical(d, 185 * static_cast<double>(i + 1), 12, 248);
}

// The labels of the block's duplicata k (0-based): four to a row, 13 units a row.
void TfrlDANFeRLRetrato::CriarDuplicata(BlocoDuplicatas& bloco, int k) {
  Band& d = *bloco.band;
  // For k = 6 this gives row 1 and column 2: top 26 + 13 = 39, with the number at x 373, the date
  // at 429 and the value at 483.
  const int r = k / 4, c = k % 4;
  const double topo = 26 + 13 * r;
  // Made after the font settings ran, the continuation's take page 1's first font.
  const motor::Label* modelo = duplicatas.numeros.empty() ? nullptr : duplicatas.numeros.front();
  // Fixes the label to its column's width and makes the text fit it, so that a long number or
  // value can't run into the next column.
  auto rotulo = [&](int coluna, Qt::Alignment alinhamento) {
    const double x = kEsquerdasDuplicata[c] + kColunasDuplicata[coluna].esquerda;
    Label* l = Rotulo(d, x, topo, QString(), 9, ClasseFonte::Outros);
    l->autoSize = false;
    l->rect = QRectF(x, topo, kColunasDuplicata[coluna].largura, 10);
    l->alignment = alinhamento | Qt::AlignVCenter;
    l->fitToBox = true;
    // With no label in the page 1 block yet, there is no model and the new label keeps the font
    // Rotulo gave it.
    if (modelo) l->font = modelo->font;
    return l;
  };
  // The three lists grow together, one entry each per call, so index k means the same duplicata in
  // all of them. PreencherBlocoDuplicatas relies on that.
  bloco.numeros.push_back(rotulo(0, Qt::AlignLeft));
  bloco.datas.push_back(rotulo(1, Qt::AlignRight));
  bloco.valores.push_back(rotulo(2, Qt::AlignRight));
}

// Chooses the payment text and whether the block prints, then fills or blanks the four fatura
// columns. The setting ExibeCampoFatura comes first: the later conditions can hide the block but
// never show it against the setting.
void TfrlDANFeRLRetrato::PreencherFatura() {
  const nfe::TNFe& n = NFe();
  const nfe::TFat& fat = n.Cobr.Fat;
  bool visivel = Parametros().ExibeCampoFatura;
  // From layout 4.0 on the payment indicator isn't consulted: the text is fixed and the block
  // prints only if there is a fatura number.
  if (n.infNFe.Versao() >= 4.0) {
    valoresFatura[0]->text = QStringLiteral("DADOS DA FATURA");
    visivel = visivel && !fat.nFat.empty();
  } else {
    // In older layouts, cash and term payments print the block even without a fatura number, since
    // the payment text alone says something; "OUTROS" needs the number.
    switch (n.Ide.indPag) {
      case nfe::TvxIndicadorPagamento::ipVista:
        valoresFatura[0]->text = QStringLiteral("PAGAMENTO À VISTA");
        break;
      case nfe::TvxIndicadorPagamento::ipPrazo:
        valoresFatura[0]->text = QStringLiteral("PAGAMENTO A PRAZO");
        break;
      case nfe::TvxIndicadorPagamento::ipOutras:
        valoresFatura[0]->text = QStringLiteral("OUTROS");
        visivel = visivel && !fat.nFat.empty();
        break;
      case nfe::TvxIndicadorPagamento::ipNenhum:
        break;
    }
  }
  rlbFaturaReal->visible = visivel;
  if (!fat.nFat.empty()) {
    valoresFatura[1]->text = Q(fat.nFat);
    valoresFatura[2]->text = Q(Moeda(fat.vOrig));
    valoresFatura[3]->text = Q(Moeda(fat.vDesc));
    valoresFatura[4]->text = Q(Moeda(fat.vLiq));
  } else {
    // Starts at 1 to keep the payment text and its caption. The other captions are emptied with
    // their values, so no heading stands over a blank.
    for (size_t i = 1; i < 5; ++i) {
      legendasFatura[i]->text.clear();
      valoresFatura[i]->text.clear();
    }
  }
}

// Page 1 prints the duplicatas that leave room for the blocks under them and a first
// item; the rest go on in their own block after the items, so that the carrier block
// and the items never move to page 2 behind page 1's additional data.
void TfrlDANFeRLRetrato::PreencherDuplicatas() {
  const int total = NFe().Cobr.Dup.Count();
  // The room on page 1 is worked out only when there are duplicatas, since doing so also prepares
  // the first item. With 70 duplicatas and room for 40, page 1 takes 0 to 39 and the continuation
  // starts at 40 with 30.
  const int primeiras = total > 0 ? std::min(total, DuplicatasNaPrimeiraPagina()) : 0;
  rlbFatura->visible = total > 0;
  PreencherBlocoDuplicatas(duplicatas, 0, primeiras);
  rlbContinuacaoDuplicatas->visible = total > primeiras;
  PreencherBlocoDuplicatas(continuacaoDuplicatas, primeiras, total - primeiras);
}

// Prints quantas entries of the invoice's list, starting at index primeira, in the block's labels
// from 0 on, then sizes frame, dividers and band to the rows used. With quantas 0 it blanks the
// block and leaves it one row tall.
void TfrlDANFeRLRetrato::PreencherBlocoDuplicatas(BlocoDuplicatas& bloco, int primeira, int quantas) {
  const nfe::TDupCollection& lista = NFe().Cobr.Dup;
  // Clears every label first, because those past quantas would otherwise keep the text of an
  // earlier fill.
  for (size_t k = 0; k < bloco.numeros.size(); ++k) {
    bloco.numeros[k]->text.clear();
    bloco.datas[k]->text.clear();
    bloco.valores[k]->text.clear();
  }
  // The next index equals the current size, and each call adds one entry to every list, so the
  // loop ends at exactly quantas. Labels already made are reused.
  while (static_cast<int>(bloco.numeros.size()) < quantas)
    CriarDuplicata(bloco, static_cast<int>(bloco.numeros.size()));
  for (int k = 0; k < quantas; ++k) {
    const nfe::TDupCollectionItem& dup = lista.Items(primeira + k);
    const size_t i = static_cast<size_t>(k);
    bloco.numeros[i]->text = Q(dup.nDup);
    bloco.datas[i]->text = Q(DataBR(dup.dVenc));
    bloco.valores[i]->text = Q(Moeda(dup.vDup));
  }
  // Rounds up to whole rows of four: 9 duplicatas give (9 + 3) / 4 = 3 rows, a frame of 27 + 26 =
  // 53 and a band of 70. An empty block still gets one row.
  const int linhas = std::max(1, (quantas + 3) / 4);
  const double h = 27 + 13 * (linhas - 1);
  bloco.frame->rect.setHeight(h);
  for (Line* divisor : bloco.divisores) {
    // The line keeps a bounding rectangle apart from its end points, so the rectangle is rebuilt
    // whenever a point moves.
    divisor->p2.setY(12 + h);
    divisor->rect = QRectF(divisor->p1, divisor->p2).normalized();
  }
  // The frame starts at 12, so 17 leaves 5 units between its bottom and the end of the band.
  // DuplicatasNaPrimeiraPagina counts on this sum; change both together.
  bloco.band->height = h + 17;
}

// Rows of four that fit on page 1 under everything else page 1 prints: its page
// headers, the other title blocks, the banners and item titles, its footers and the
// first item; never less than one row.
int TfrlDANFeRLRetrato::DuplicatasNaPrimeiraPagina() {
  motor::FontBook& fontes = motor::FontBook::Instance();
  double ocupado = 0;
  // Only visible bands count, so the other blocks must already be filled and shown or hidden when
  // this runs. The duplicatas band is left out because its height is what is being sought.
  for (const auto& band : RLNFe.Bands())
    if (band->visible && band.get() != rlbFatura && band->kind != BandKind::Summary)
      ocupado += band->MeasuredHeight(fontes);
  if (!NFe().Det.Vazia()) {
    // Runs the item handler for the first item, so that the item bands are measured with that
    // item's content. The current item stays at 0 afterwards.
    FItemAtual = 0;
    rlbItensBeforePrint();
    for (const auto& band : subItens->Bands())
      if (band->visible) ocupado += band->MeasuredHeight(fontes);
  }
  // A block of n rows is 31 + 13 n units tall (PreencherBlocoDuplicatas).
  const double livre = RLNFe.ContentArea().height() - ocupado;
  // With 200 units free, (200 - 31) / 13 = 13 rows, and 31 + 13 * 13 = 200 fills them exactly.
  // When the other bands leave too little or even a negative rest, one row is still given.
  const int linhas = std::max(1, static_cast<int>(std::floor((livre - 31) / 13)));
  return 4 * linhas;
}

// Builds a two-row grid whose second row is fixed, while the first row's inner columns are only
// created here. PreencherImposto places them, because their number depends on the invoice.
void TfrlDANFeRLRetrato::CriarImposto() {
  Band& b = *rlbImposto;
  TituloBloco(b, 1, QStringLiteral("CÁLCULO DO IMPOSTO"));
  GradeLinhas& g = gradeImposto;
  g.band = &b;
  fundoTotalNF = b.Add<motor::FilledRect>(QRectF(574, 42, 164, 29), kCinzaClaro);
  g.frame = b.Add<motor::Frame>(QRectF(0, 12, kLarguraConteudo, 61));
  g.topoFrame = 12;
  g.linhas = 2;
  g.separadores = {Horizontal(b, 42)};
  // These dividers start at x 0 and get their real place in PreencherImposto, which addresses them
  // by index 0 to 3.
  for (size_t i = 0; i < divisoresImposto.size(); ++i) {
    divisoresImposto[i] = Vertical(b, 0, 12, 42);
    g.divisores.push_back({divisoresImposto[i], 0, 1, 0});
  }
  g.divisores.push_back({Vertical(b, 573, 12, 42), 0, 1, 0});
  for (double x : {112, 228, 344, 460, 573}) g.divisores.push_back({Vertical(b, x, 42, 72), 1, 1, 0});
  // Unlike the cell helpers of the other blocks, this one returns the caption, so that those of
  // the movable columns can be kept and shifted later.
  auto celula = [&](double xLegenda, const char* legenda, Label*& valor, double x, double largura, int linha) {
    valor = Valor(b, x, 0, largura, Qt::AlignRight);
    Label* l = Legenda(b, xLegenda, 0, QString::fromUtf8(legenda));
    g.celulas.push_back({l, valor, linha});
    return l;
  };
  celula(3, "BASE DE CÁLCULO DO ICMS", rllBaseICMS, 7, 100, 0);
  // Position 0 and width 100 are provisional for these four cells. Their order must match the
  // valores array in PreencherImposto, which pairs captions and values by index.
  legendasImposto[0] = celula(0, "VALOR DO ICMS", rllValorICMS, 0, 100, 0);
  legendasImposto[1] = celula(0, "BASE CÁLC. ICMS SUBST.", rllBaseICMSST, 0, 100, 0);
  legendasImposto[2] = celula(0, "VALOR DO ICMS SUBST.", rllValorICMSST, 0, 100, 0);
  legendasImposto[3] = celula(0, "VALOR APROX. DOS TRIBUTOS", rllTotalTributos, 0, 100, 0);
  celula(576, "VALOR TOTAL DOS PRODUTOS", rllTotalProdutos, 581, 154, 0);
  celula(3, "VALOR DO FRETE", rllValorFrete, 7, 101, 1);
  celula(115, "VALOR DO SEGURO", rllValorSeguro, 119, 106, 1);
  celula(231, "DESCONTO", rllDescontos, 235, 106, 1);
  celula(347, "OUTRAS DESP. ACESS.", rllAcessorias, 351, 106, 1);
  celula(463, "VALOR DO IPI", rllValorIPI, 467, 103, 1);
  celula(576, "VALOR TOTAL DA NOTA", rllTotalNF, 581, 154, 1);
}

// Fills the totals, then lays out the first row again for each invoice, with or without the
// tributes column.
void TfrlDANFeRLRetrato::PreencherImposto() {
  const nfe::TICMSTot& t = NFe().Total.ICMSTot;
  rllBaseICMS->text = Q(Moeda(t.vBC));
  rllValorICMS->text = Q(Moeda(t.vICMS));
  rllBaseICMSST->text = Q(Moeda(t.vBCST));
  rllValorICMSST->text = Q(Moeda(t.vST));
  rllTotalTributos->text = Q(Moeda(t.vTotTrib));
  rllTotalProdutos->text = Q(Moeda(t.vProd));
  rllValorFrete->text = Q(Moeda(t.vFrete));
  rllValorSeguro->text = Q(Moeda(t.vSeg));
  rllDescontos->text = Q(Moeda(t.vDesc));
  rllAcessorias->text = Q(Moeda(t.vOutro));
  rllValorIPI->text = Q(Moeda(t.vIPI));
  rllTotalNF->text = Q(Moeda(t.vNF));

  // The tributes column takes its room from the others only when there is a value.
  const bool tributos = t.vTotTrib > nfe::cur(0);
  // With tributes the dividers stand at 112, 228, 344 and 460, in line with those of the second
  // row. Without them they stand at 141, 285 and 429, which leaves 144 units up to the fixed
  // divider at 573.
  double divisor3, passo;
  if (tributos) {
    divisor3 = 460 - 116;
    passo = 116;
  } else {
    divisor3 = 573 - 144;
    passo = 144;
  }
  const double divisor2 = divisor3 - passo, divisor1 = divisor2 - passo;
  // The fourth position serves only the tributes column; without tributes its divider, caption and
  // value are hidden.
  const double posicoes[] = {divisor1, divisor2, divisor3, 460};
  for (size_t i = 0; i < 4; ++i) {
    divisoresImposto[i]->p1.setX(posicoes[i]);
    divisoresImposto[i]->p2.setX(posicoes[i]);
    divisoresImposto[i]->rect = QRectF(divisoresImposto[i]->p1, divisoresImposto[i]->p2).normalized();
  }
  divisoresImposto[3]->visible = tributos;
  legendasImposto[3]->visible = rllTotalTributos->visible = tributos;
  Label* valores[] = {rllValorICMS, rllBaseICMSST, rllValorICMSST, rllTotalTributos};
  for (size_t i = 0; i < 4; ++i) {
    const double esquerda = posicoes[i];
    // The right edge is the next divider in use, or 573 for the last column. For i = 2 that is 460
    // with tributes and 573 without, since the hidden divider must not narrow the column.
    const double direita = i + 1 < 4 && (i + 1 < 3 || tributos) ? posicoes[i + 1] : 573;
    legendasImposto[i]->rect.moveLeft(esquerda + 3);
    // QRectF::setLeft keeps the right edge and so changes the width, which is why setWidth must
    // come after it. For a column from 141 to 285 the value starts at 148 and is 134 wide, ending
    // 3 units before the divider.
    valores[i]->rect.setLeft(esquerda + 7);
    valores[i]->rect.setWidth(direita - esquerda - 10);
  }
  // This value starts at 7, so its width also leaves 3 units before the first divider: 7 + 131 =
  // 138 for a divider at 141.
  rllBaseICMS->rect.setWidth(divisor1 - 10);
}

// Builds the carrier's two rows and a third row for the volumes. Only the first volume gets labels
// here; PreencherTransp copies them for the others.
void TfrlDANFeRLRetrato::CriarTransp() {
  Band& b = *rlbTransp;
  TituloBloco(b, 0, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
  GradeLinhas& g = gradeTransp;
  g.band = &b;
  g.frame = b.Add<motor::Frame>(QRectF(0, 12, kLarguraConteudo, 91));
  g.topoFrame = 12;
  g.linhas = 3;
  g.separadores = {Horizontal(b, 42, 0, kLarguraConteudo), Horizontal(b, 72, 0, kLarguraConteudo)};
  for (double x : {316, 424, 501}) g.divisores.push_back({Vertical(b, x, 12, 42), 0, 1, 0});
  g.divisores.push_back({Vertical(b, 581, 12, 72), 0, 2, 0});
  // The entries with a row count of 0 run to 103, the bottom of the frame (12 + 91), and not to
  // the end of a counted row. They are the ones that cross the volumes row, which can grow.
  g.divisores.push_back({Vertical(b, 614, 12, 103), 0, 0, 0});
  g.divisores.push_back({Vertical(b, 380, 42, 72), 1, 1, 0});
  for (double x : {91, 226, 356, 487}) g.divisores.push_back({Vertical(b, x, 72, 103), 2, 0, 0});
  auto celula = [&](double xLegenda, const char* legenda, Label*& valor, double x, double largura, int linha,
                    Qt::Alignment alinhamento = Qt::AlignLeft) {
    valor = Valor(b, x, 0, largura, alinhamento);
    g.celulas.push_back({Legenda(b, xLegenda, 0, QString::fromUtf8(legenda)), valor, linha});
  };
  celula(3, "RAZÃO SOCIAL", rllTransNome, 7, 306, 0);
  celula(319, "FRETE POR CONTA", rllTransModFrete, 323, 98, 0);
  celula(427, "CÓDIGO ANTT", rllTransCodigoANTT, 431, 66, 0);
  celula(504, "PLACA DO VEÍCULO", rllTransPlaca, 508, 70, 0);
  celula(584, "UF", rllTransUFPlaca, 588, 25, 0);
  celula(618, "CNPJ / CPF", rllTransCNPJ, 615, 124, 0, Qt::AlignHCenter);
  celula(3, "ENDEREÇO", rllTransEndereco, 7, 370, 1);
  celula(383, "MUNICÍPIO", rllTransCidade, 387, 192, 1);
  celula(584, "UF", rllTransUF, 588, 25, 1);
  celula(618, "INSCRIÇÃO ESTADUAL", rllTransIE, 621, 116, 1);
  // Volume labels rest on the third row's line: their first line is the row's.
  celula(3, "QUANTIDADE", volumes[0], 7, 79, 2, Qt::AlignRight);
  celula(94, "ESPÉCIE", volumes[1], 98, 124, 2);
  celula(229, "MARCA", volumes[2], 233, 120, 2);
  celula(359, "NUMERAÇÃO", volumes[3], 363, 118, 2);
  celula(490, "PESO BRUTO", volumes[4], 495, 114, 2, Qt::AlignRight);
  celula(618, "PESO LÍQUIDO", volumes[5], 620, 114, 2, Qt::AlignRight);
}

// Further volumes are placed relative to the first one's labels, so those must have their final
// position, height and font before this runs.
void TfrlDANFeRLRetrato::PreencherTransp() {
  const nfe::TTransp& t = NFe().Transp;
  rllTransNome->text = Q(t.Transporta.xNome);
  rllTransModFrete->text = Q(nfe::TextoModalidadeFrete(t.modFrete));
  rllTransCodigoANTT->text = Q(t.veicTransp.RNTC);
  rllTransPlaca->text = Q(t.veicTransp.placa);
  rllTransUFPlaca->text = Q(t.veicTransp.UF);
  rllTransCNPJ->text = Documento(t.Transporta.CNPJCPF, "do transportador");
  rllTransEndereco->text = Q(t.Transporta.xEnder);
  rllTransCidade->text = Q(t.Transporta.xMun);
  rllTransUF->text = Q(t.Transporta.UF);
  rllTransIE->text = Q(t.Transporta.IE);

  // Writes one volume into six labels, in the order in which CriarTransp made the cells: quantity,
  // kind, brand, numbering, gross and net weight.
  auto preencher = [](const std::array<Label*, 6>& rotulos, const nfe::TVolCollectionItem& v) {
    // Zero quantities and weights print as blanks, not as 0, here and in the two weights below.
    rotulos[0]->text = v.qVol > 0 ? QString::number(v.qVol) : QString();
    rotulos[1]->text = Q(v.esp);
    rotulos[2]->text = Q(v.marca);
    rotulos[3]->text = Q(v.nVol);
    rotulos[4]->text = v.pesoB > nfe::cur(0) ? Q(Decimais(v.pesoB.ParaDouble(), 3)) : QString();
    rotulos[5]->text = v.pesoL > nfe::cur(0) ? Q(Decimais(v.pesoL.ParaDouble(), 3)) : QString();
  };
  // Returns before Items(0), which needs at least one volume.
  if (t.Vol.Vazia()) {
    for (Label* rotulo : volumes) rotulo->text.clear();
    return;
  }
  // The frame grew by a line per further volume (AjustarAlturaLinhas), so each
  // further volume's line sits that much lower inside it.
  const double alturaLinha = volumes[0]->rect.height();
  preencher(volumes, t.Vol.Items(0));
  // Volume n goes n line heights below the first: with lines of 12 units the third volume (n = 2)
  // sits 24 lower. Each copy is a new label on the band, and volumesSeguintes keeps track of them.
  for (int n = 1; n < t.Vol.Count(); ++n) {
    std::array<Label*, 6> copia{};
    for (size_t c = 0; c < 6; ++c) {
      Label* modelo = volumes[c];
      // The new label gets only a place and no text, so font, alignment and fitting are copied for
      // it to print like the line above.
      copia[c] = rlbTransp->Add<Label>(modelo->rect.translated(0, static_cast<double>(n) * alturaLinha), QString());
      copia[c]->font = modelo->font;
      copia[c]->alignment = modelo->alignment;
      copia[c]->autoSize = modelo->autoSize;
      copia[c]->fitToBox = modelo->fitToBox;
    }
    preencher(copia, t.Vol.Items(n));
    volumesSeguintes.push_back(copia);
  }
}

}  // namespace danfe
