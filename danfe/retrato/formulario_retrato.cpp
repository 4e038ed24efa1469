/*
 * Builds the portrait DANFE's bands and controls in the constructor and fits them to the invoice
 * when the report is prepared. Preparing calls RLNFeBeforePrint, whose InicializarDados loads,
 * fills and measures the blocks in an order where later steps use sizes set by earlier ones. The
 * band hooks then decide page by page what prints. Three things tie the steps together: marcados_,
 * the controls the font settings treat; the GradeLinhas descriptions, from which Dispor places
 * rows for any row height; and itensTerminados_, which tells later pages that the items are over.
 */
#include "danfe/retrato/formulario_retrato.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "danfe/motor/fonts.h"
#include "danfe/motor/units.h"
#include "danfe/retrato/textos_retrato.h"
#include "nfe/formatacao/mascaras.h"

namespace danfe {

using motor::Band;
using motor::BandKind;
using motor::Label;

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(TVexaNFeDANFeRL& dono) : TfrlDANFeRL(dono) {
  AjustarLimitesDadosAdicionais(TLimitesDadosAdicionais::Retrato);
  RLNFe.title = QStringLiteral("Danfe Retrato");
  PreviewAcimaDasJanelas = true;
  // These margins hold until the report is prepared; RLNFeBeforePrint replaces them with the
  // configured ones.
  RLNFe.marginsMm = QMarginsF(7, 7, 7, 7);

  // The bands are all added before any Criar step runs, because those steps place their controls
  // on them. Both stub pairs are made here; the preparation shows one and hides the other.
  rlbReciboHeader = &RLNFe.AddBand(BandKind::PageHeader, 57);
  rlbDivisaoRecibo = &RLNFe.AddBand(BandKind::PageHeader, 16);
  rlbEmitente = &RLNFe.AddBand(BandKind::PageHeader, 182);
  rlbDestinatario = &RLNFe.AddBand(BandKind::Title, 108);
  rlbEntrega = &RLNFe.AddBand(BandKind::Title, 46);
  rlbRetirada = &RLNFe.AddBand(BandKind::Title, 46);
  rlbFaturaReal = &RLNFe.AddBand(BandKind::Title, 46);
  rlbFatura = &RLNFe.AddBand(BandKind::Title, 252);
  rlbImposto = &RLNFe.AddBand(BandKind::Title, 79);
  rlbTransp = &RLNFe.AddBand(BandKind::Title, 110);
  rlbCancelada = &RLNFe.AddBand(BandKind::ColumnHeader, 30);
  rlbAvisoContingencia = &RLNFe.AddBand(BandKind::ColumnHeader, 36);
  rlbHomologacao = &RLNFe.AddBand(BandKind::ColumnHeader, 25);
  rlbCabecalhoItens = &RLNFe.AddBand(BandKind::ColumnHeader, 31);
  subItens = &RLNFe.AddSubDetail();
  rlbItens = &subItens->AddBand(12);
  RLBandInfAd = &subItens->AddBand(14);
  // Summaries print in this order: the duplicatas' continuation first, as in the form.
  rlbContinuacaoDuplicatas = &RLNFe.AddBand(BandKind::Summary, 44);
  rlbContinuacaoInformacoesComplementares = &RLNFe.AddBand(BandKind::Summary, 41);
  // All footers rest on the foot of page 1, the ISSQN block right above the
  // additional data and the stub (when it goes at the bottom) under it.
  rlbISSQN = &RLNFe.AddBand(BandKind::PageFooterAtBottom, 52);
  rlbDadosAdicionais = &RLNFe.AddBand(BandKind::PageFooterAtBottom, 169);
  rlbDivisaoReciboRodape = &RLNFe.AddBand(BandKind::PageFooterAtBottom, 16);
  rlbReciboRodape = &RLNFe.AddBand(BandKind::PageFooterAtBottom, 57);

  rliMarcaDagua1 = RLNFe.AddPageControl<motor::Image>(QRectF(241, 300, 327, 234));
  rliMarcaDagua1->fit = motor::Image::Fit::Scale;

  CriarCanhoto(canhotoTopo, *rlbReciboHeader, *rlbDivisaoRecibo);
  CriarCanhoto(canhotoRodape, *rlbReciboRodape, *rlbDivisaoReciboRodape);
  CriarEmitente();
  CriarDestinatario();
  CriarLocais();
  CriarFatura();
  CriarImposto();
  CriarTransp();
  CriarFaixas();
  CriarItens();
  CriarRodape();

  // The stub belongs to page 1 only, whichever of its two pairs is visible.
  for (Band* band : {rlbReciboHeader, rlbDivisaoRecibo, rlbReciboRodape, rlbDivisaoReciboRodape})
    band->beforePrint = [](Band&, motor::PrintEvent& evento) { evento.print = evento.pageNumber == 1; };
  for (Band* band : {rlbISSQN, rlbDadosAdicionais})
    band->beforePrint = [](Band&, motor::PrintEvent& evento) {
      // This hook only withholds the band: on page 1 the event keeps the value it came with.
      if (evento.pageNumber > 1) evento.print = false;
    };
  rlbEmitente->beforePrint = [this](Band&, motor::PrintEvent& evento) { rlbEmitenteBeforePrint(evento); };
  // Records arrive counted from 0 and subItensDataRecord counts from 1. When it asks to stop, that
  // is kept in itensTerminados_, which the hook of the item titles reads on later pages.
  subItens->onRecord = [this](int registro) {
    bool continuar = true;
    subItensDataRecord(registro + 1, continuar);
    itensTerminados_ = !continuar;
    return continuar;
  };
  // A later page repeats the item titles only while items remain to print on it: a
  // page holding only the continuations after the last item is no page of items.
  rlbCabecalhoItens->beforePrint = [this](Band&, motor::PrintEvent& evento) {
    if (evento.pageNumber > 1 && (NFe().Det.Vazia() || itensTerminados_)) evento.print = false;
  };
  rlbItens->beforePrint = [this](Band&, motor::PrintEvent&) { rlbItensBeforePrint(); };
  rlbItens->afterPrint = [this](Band&, const motor::PrintEvent&) { rlbItensAfterPrint(); };
  RLNFe.beforePrepare = [this](motor::Report&) { RLNFeBeforePrint(); };
  RLNFe.pageFinished = [this](motor::Report&, const motor::PageEvent& evento) {
    PosicionarMarcaDagua(evento);
  };
}

// ------------------------------------------------------------------ helpers

void TfrlDANFeRLRetrato::Marcar(motor::Control* controle, ClasseFonte classe) {
  // AplicarFontes walks this list, so a control that is not marked keeps its designed font unless
  // a step sets it by name. The pointers are borrowed; the bands hold the controls.
  marcados_.push_back(Marcado{controle, classe});
}

Label* TfrlDANFeRLRetrato::Rotulo(Band& band, double x, double y, const QString& texto, int altura,
                                  ClasseFonte classe, bool negrito) {
  // The box starts with no width, as autoSize is on. Its height is the font's plus 15%, rounded
  // up: 7 units give 9, 8 give 10.
  Label* rotulo = band.Add<Label>(QRectF(x, y, 0, std::ceil(altura * 1.15)), texto);
  rotulo->font.height = altura;
  rotulo->font.bold = negrito;
  rotulo->autoSize = true;
  Marcar(rotulo, classe);
  return rotulo;
}

Label* TfrlDANFeRLRetrato::Legenda(Band& band, double x, double y, const QString& texto) {
  return Rotulo(band, x, y, texto, 7, ClasseFonte::Legenda);
}

Label* TfrlDANFeRLRetrato::TituloBloco(Band& band, double y, const QString& texto) {
  return Rotulo(band, 0, y, texto, 8, ClasseFonte::TituloBloco, true);
}

QString TfrlDANFeRLRetrato::Documento(std::string_view numero, const char* quem) {
  const QString impresso = Q(nfe::MascaraCNPJCPF(numero));
  // The number prints either way; this test only decides whether to warn. Both values go into one
  // arg call, which substitutes them in a single pass, so a "%" sequence inside the number is not
  // taken for a placeholder. InicializarDados clears Avisos, so warnings raised before it are
  // lost.
  if (!nfe::DocumentoMascaravel(numero))
    Avisos.append(
        QStringLiteral(
            "CNPJ/CPF %1 impresso como está, sem máscara: \"%2\" não tem 14 nem 11 dígitos")
            .arg(QString::fromUtf8(quem), impresso));
  return impresso;
}

Label* TfrlDANFeRLRetrato::Valor(Band& band, double x, double y, double largura,
                                 Qt::Alignment alinhamento) {
  // The height, size and weight given here are provisional: AplicarFontes sets all three again for
  // controls marked Valor.
  Label* valor = band.Add<Label>(QRectF(x, y, largura, 13), QString());
  valor->font.height = 11;
  valor->font.bold = true;
  valor->alignment = alinhamento | Qt::AlignVCenter;
  valor->fitToBox = true;
  // A right-aligned box holds an amount: smaller, never over two lines (each box is
  // wide enough for its format's largest value at the smallest font).
  valor->wraps = !(alinhamento & Qt::AlignRight);
  Marcar(valor, ClasseFonte::Valor);
  return valor;
}

namespace {
// A caption's room at the top of its row: one unit of margin and a line of 7 units.
constexpr double kAlturaLegenda = 10;
}  // namespace

// Places a block's frame, lines, captions and values for rows of height a, and sizes the band to
// hold them. With topoFrame 10, inicioLinhas 0, three rows, extraFrame 1 and a = 30, the frame is
// 91 units tall, its bottom is at 101 and the band is 103. Positions are computed afresh from the
// description, not shifted, so a second call with the same values changes nothing. Value heights
// must be final first, since values are placed by their bottom edge.
void TfrlDANFeRLRetrato::Dispor(GradeLinhas& grade, double a) {
  const double topoLinhas = grade.topoFrame + grade.inicioLinhas;
  auto topoLinha = [&](int linha) { return topoLinhas + linha * a; };
  const double alturaFrame = grade.inicioLinhas + grade.linhas * a + grade.extraFrame;
  // Only the vertical extent follows the rows; left edge and width stay as designed.
  grade.frame->rect = QRectF(grade.frame->rect.left(), grade.topoFrame, grade.frame->rect.width(), alturaFrame);
  const double fundo = grade.topoFrame + alturaFrame;
  for (size_t i = 0; i < grade.separadores.size(); ++i) {
    motor::Line* linha = grade.separadores[i];
    // Separator i lies under row i, which is the top of row i + 1; the vector must therefore be in
    // row order.
    const double y = topoLinha(static_cast<int>(i) + 1);
    linha->p1.setY(y);
    linha->p2.setY(y);
    // The line's box is kept apart from its end points and has to be recomputed whenever they
    // move.
    linha->rect = QRectF(linha->p1, linha->p2).normalized();
  }
  for (const GradeLinhas::Divisor& divisor : grade.divisores) {
    const double inicio = topoLinha(divisor.primeiraLinha);
    // A divider spanning 0 rows runs to the frame's bottom, extraFrame included; one with a span
    // ends at its last row plus its own extra.
    const double fim = divisor.linhas > 0 ? inicio + divisor.linhas * a + divisor.extra : fundo;
    divisor.linha->p1.setY(inicio);
    divisor.linha->p2.setY(fim);
    divisor.linha->rect = QRectF(divisor.linha->p1, divisor.linha->p2).normalized();
  }
  for (const GradeLinhas::Celula& celula : grade.celulas) {
    if (celula.legenda) celula.legenda->rect.moveTop(topoLinha(celula.linha) + 1);
    if (celula.valor) {
      // The value's bottom edge meets the row's lower line: a box 14 units tall in a 30-unit row
      // starts 16 below the row's top. The room left for wrapping is then 30 - 10 = 20, and never
      // below zero for very low rows.
      celula.valor->rect.moveTop(topoLinha(celula.linha + 1) - celula.valor->rect.height());
      // A text too long for its row may take two lines between the caption and the row's line.
      celula.valor->wrapHeight = std::max(0.0, a - kAlturaLegenda);
    }
  }
  grade.band->height = grade.topoFrame + alturaFrame + 2;
}

// ------------------------------------------------------------------ preparation

void TfrlDANFeRLRetrato::RLNFeBeforePrint() {
  AjustarLimitesDadosAdicionais(TLimitesDadosAdicionais::Retrato);
  const ParametrosDANFE& p = Parametros();
  // The settings give margins in centimetres and the report takes millimetres: 0.7 becomes 7.
  RLNFe.marginsMm = QMarginsF(p.MargemEsquerda * 10, p.MargemSuperior * 10, p.MargemDireita * 10,
                                   p.MargemInferior * 10);
  InicializarDados();
  RLNFe.title = Q(ChaveSemPrefixo(NFe().infNFe.ID));
  // Logo, name and address are stacked over almost the same width. This comes after
  // InicializarDados so that these boxes replace the ones CarregarLogo and
  // AjustarCanhotoFormularioLogo may have set.
  if (p.LogoemCima) {
    rliLogo->rect = QRectF(8, 16, 258, 42);
    rlmEmitente->rect = QRectF(8, 58, 255, 28);
    rlmEndereco->rect = QRectF(8, 85, 255, 25);
  }
}

void TfrlDANFeRLRetrato::InicializarDados() {
  // Cleared before anything else, because the steps below append their warnings to it.
  Avisos.clear();
  const ParametrosDANFE& p = Parametros();
  imprimirTotalLiquido_ = p.ImprimirTotalLiquido;
  CarregarLogo();
  // A watermark file that is not there raises no warning; if the image stays null,
  // PosicionarMarcaDagua does nothing.
  if (!p.MarcadAgua.empty() && QFileInfo::exists(Q(p.MarcadAgua)))
    rliMarcaDagua1->image = QImage(Q(p.MarcadAgua));
  PreencherCanhoto(canhotoTopo);
  PreencherCanhoto(canhotoRodape);
  PreencherRodapeImpressao();
  PreencherSituacao();
  AjustarColunasItens();
  AjustarCanhotoFormularioLogo();
  // Fonts come before row heights: this sets the height of the value labels, and
  // AjustarAlturaLinhas places them by it.
  AplicarFontes();
  // The address has a size of its own, 7 points when none is configured. It is set after
  // AplicarFontes so that the general size for values does not replace it.
  const int tamanhoEndereco = Dono().TamanhoFonteEndereco > 0 ? Dono().TamanhoFonteEndereco : 7;
  rlmEndereco->font.height = motor::PointsToUnits(tamanhoEndereco);

  AjustarAlturaLinhas();
  MontarDadosAdicionais();
  PreencherChaveIdentificacao();
  PreencherEmitente();
  PreencherDestinatario();
  PreencherImposto();
  PreencherISSQN();
  PreencherTransp();
  PreencherLocais();
  PreencherFatura();
  DistribuirDadosAdicionais();
  AjustarContinuacao();
  PosicionarSituacao();
  // Last: how many duplicatas page 1 has room for depends on every other block.
  PreencherDuplicatas();
  // Item printing starts from the beginning, with items still to come.
  FItemAtual = 0;
  itensTerminados_ = false;
}

void TfrlDANFeRLRetrato::CarregarLogo() {
  const std::string& logo = Parametros().Logo;
  if (logo.empty()) {
    rliLogo->visible = false;
    // With no logo the address takes the left edge and width of the issuer's name. setLeft keeps
    // the right edge and so changes the width, which is why setWidth comes second.
    rlmEndereco->rect.setLeft(rlmEmitente->rect.left());
    rlmEndereco->rect.setWidth(rlmEmitente->rect.width());
    return;
  }
  QImage imagem;
  const bool arquivo = QFileInfo(Q(logo)).isFile();
  // A name that is an existing file is loaded from disk; anything else is tried as the picture's
  // own bytes. fromRawData borrows those bytes from the settings without copying them, which is
  // enough as they are needed only while decoding.
  if (arquivo) imagem.load(Q(logo));
  else imagem.loadFromData(QByteArray::fromRawData(logo.data(), static_cast<qsizetype>(logo.size())));
  rliLogo->image = imagem.copy();  // bytes that are no picture leave the logo empty
  if (!imagem.isNull()) return;
  // The setting holds a file name or the picture's bytes: name only what reads as a name.
  const bool pareceNome = logo.size() < 1024 && logo.find('\0') == std::string::npos &&
                          !Q(logo).contains(QChar::ReplacementCharacter);
  if (arquivo) Avisos.append(QStringLiteral("Logotipo não impresso: %1 não é uma imagem").arg(Q(logo)));
  else if (pareceNome)
    Avisos.append(QStringLiteral("Logotipo não impresso: %1 não existe nem é uma imagem").arg(Q(logo)));
  else Avisos.append(QStringLiteral("Logotipo não impresso: os dados não são uma imagem"));
}

void TfrlDANFeRLRetrato::AjustarCanhotoFormularioLogo() {
  const ParametrosDANFE& p = Parametros();
  const bool rodape = p.PosCanhoto == nfe::TPosRecibo::prRodape;
  // Exactly one stub pair is visible: the foot pair for prRodape, the top pair for any other
  // position.
  rlbReciboHeader->visible = rlbDivisaoRecibo->visible = !rodape;
  rlbReciboRodape->visible = rlbDivisaoReciboRodape->visible = rodape;

  if (p.FormularioContinuo) {
    // Both stubs are treated alike, since the band's visibility already decides which one prints.
    // The number and series labels are not in the list and still print.
    for (Canhoto* c : {&canhotoTopo, &canhotoRodape})
      for (motor::Control* controle :
           std::initializer_list<motor::Control*>{c->rllRecebemosDe, c->rllResumo, c->rllDataRecebimento,
                                                  c->rllIdentificacao, c->rllNFe, c->frame, c->rliCanhoto1,
                                                  c->rliCanhoto2, c->rliCanhoto3, c->divisao})
        controle->visible = false;
    // The element type is spelled out because the list mixes pointers to labels, frames, memos,
    // images and lines, from which no common type would be deduced.
    for (motor::Control* controle : std::initializer_list<motor::Control*>{
             rliTipoEntrada, rllDANFE, rllDocumento1, rllDocumento2, rllTipoEntrada, rllTipoSaida,
             rllEmitente, rliLogo, rlmEmitente, rlmEndereco, rliEmitente, rllChaveAcesso, rliChave,
             rliChave2, rliChave3})
      controle->visible = false;
  }
  // The logo takes over the area of the issuer's name and address, which are hidden.
  if (p.ExpandirLogoMarca) {
    rlmEmitente->visible = false;
    rlmEndereco->visible = false;
    rliLogo->rect = QRectF(2, 14, 268, 101);
    rliLogo->fit = motor::Image::Fit::Stretch;
  }
}

// Applies the configured family, size and weight to the marked controls, then corrects a few by
// name. For each control the order matters: the configured size for values first, then the Courier
// reduction that starts from it, and last the label's box, measured from the finished font.
void TfrlDANFeRLRetrato::AplicarFontes() {
  const ParametrosDANFE& p = Parametros();
  motor::FontBook& fontes = motor::FontBook::Instance();
  rlmEmitente->font.height = motor::PointsToUnits(p.FonteTamanhoFonte_RazaoSocial);
  rlmEmitente->font.bold = true;
  // Units are 1/96 inch and points 1/72, rounded to whole points: 11 units are 8.25, taken as 8,
  // so umPontoMenor yields the units of 7 points.
  auto pontos = [](int unidades) { return static_cast<int>(std::lround(unidades * 72.0 / 96.0)); };
  auto umPontoMenor = [&](int unidades) { return motor::PointsToUnits(pontos(unidades) - 1); };

  for (const Marcado& m : marcados_) {
    motor::FontSpec* fonte = nullptr;
    if (auto* rotulo = dynamic_cast<Label*>(m.controle)) fonte = &rotulo->font;
    else if (auto* memo = dynamic_cast<motor::Memo*>(m.controle)) fonte = &memo->font;
    // Only labels and memos carry a font here; another kind of marked control is passed over.
    if (!fonte) continue;
    if (m.classe == ClasseFonte::Valor) {
      fonte->bold = p.FonteNegrito;
      fonte->height = motor::PointsToUnits(Dono().TamanhoFonte_DemaisCampos);
    }
    switch (p.FonteNome) {
      case TNomeFonte::nfTimesNewRoman:
        // Times New Roman and Arial leave the additional information in its own font, as its lines
        // are broken by a count of characters; Courier New is set on every class.
        if (m.classe != ClasseFonte::DadosAdicionais) fonte->family = QStringLiteral("Times New Roman");
        break;
      case TNomeFonte::nfCourierNew:
        fonte->family = QStringLiteral("Courier New");
        // Captions, block titles and the additional information keep their size in Courier New;
        // the other classes lose one point.
        if (m.classe == ClasseFonte::Outros || m.classe == ClasseFonte::Valor ||
            m.classe == ClasseFonte::Consulta)
          fonte->height = umPontoMenor(fonte->height);
        break;
      case TNomeFonte::nfArial:
        if (m.classe != ClasseFonte::DadosAdicionais) fonte->family = QStringLiteral("Arial");
        break;
    }
    if (m.classe == ClasseFonte::Valor) {
      if (auto* rotulo = dynamic_cast<Label*>(m.controle)) {
        // A label is a line of its font and one unit of leading: 14 units at 8 pt.
        rotulo->rect.setHeight(std::ceil(fontes.Get(rotulo->font).lineHeight + 1));
        // Only left-aligned labels are narrowed, and never below zero; right-aligned and centred
        // ones keep their designed width.
        if (!(rotulo->alignment & (Qt::AlignRight | Qt::AlignHCenter)))
          rotulo->rect.setWidth(std::max(0.0, rotulo->rect.width() - ReducaoLarguraCampos()));
      }
    }
  }
  // These two are corrected from the height the loop left them with: two points less for
  // rllNumNF1, which also moves down one unit, and one point less for rllChave.
  if (p.FonteNome == TNomeFonte::nfCourierNew) {
    rllNumNF1->font.height = motor::PointsToUnits(pontos(rllNumNF1->font.height) - 2);
    rllNumNF1->rect.translate(0, 1);
    rllChave->font.height = umPontoMenor(rllChave->font.height);
  }
}

void TfrlDANFeRLRetrato::AjustarAlturaLinhas() {
  const double a = Parametros().AltLinhaComun;
  Dispor(gradeEmitente, a);
  // Read from the frame after Dispor has resized it: a frame of 61 units gives a band of 180.
  rlbEmitente->height = gradeEmitente.frame->rect.height() + 117 + 2;
  Dispor(gradeDestinatario, a);
  // Fatura: captions stay under the frame top; values rest on the row's line.
  rliFatura->rect.setHeight(a + 1);
  const double abaixoLegendas = linhaFatura->p1.y() + 1;
  // A value rests on the row's lower line unless that would push it over the line under the
  // captions; in low rows it stays just below that line instead.
  for (Label* valor : valoresFatura)
    valor->rect.moveTop(std::max(abaixoLegendas, rliFatura->rect.top() + a - valor->rect.height()));
  rlbFaturaReal->height = rliFatura->rect.top() + rliFatura->rect.height() + 2;
  Dispor(gradeImposto, a);
  fundoTotalNF->rect = QRectF(574, gradeImposto.topoFrame + a, 164, a - 1);
  // The frame grows by one label height for each volume after the first: three volumes with labels
  // of 14 units give 1 + 2 * 14 = 29. No volume at all counts as one. This has to be set before
  // Dispor reads it.
  const int volumesExtra = std::max(0, NFe().Transp.Vol.Count() - 1);
  gradeTransp.extraFrame = 1 + volumesExtra * volumes[0]->rect.height();
  Dispor(gradeTransp, a);
}

// ------------------------------------------------------------------ events

void TfrlDANFeRLRetrato::rlbEmitenteBeforePrint(motor::PrintEvent& evento) {
  rlbEmitente->BringToFront(rlbCodigoBarras);
  // The changes below are made once, on the first page after page 1, and hold for the pages that
  // follow.
  if (evento.pageNumber <= 1 || paginaSeguinteAjustada_) return;
  paginaSeguinteAjustada_ = true;
  rlbISSQN->visible = false;
  rlbDadosAdicionais->visible = false;
  lblDadosDoProduto->text = QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
}

// Centres the watermark on page 1 between the top of the item titles and the top of the additional
// data, whose places are known only once the page is finished. With those at 400 and 800 and an
// image 234 tall, its top goes to 400 + 200 - 117 = 483. Later pages have no additional data to
// measure against and use a fixed 300.
void TfrlDANFeRLRetrato::PosicionarMarcaDagua(const motor::PageEvent& evento) {
  if (rliMarcaDagua1->image.isNull()) return;
  if (evento.pageNumber > 1) {
    rliMarcaDagua1->rect.moveTop(300);
    return;
  }
  const motor::BandPlacement* titulos = evento.page.Find(rlbCabecalhoItens);
  const motor::BandPlacement* dados = evento.page.Find(rlbDadosAdicionais);
  // If either band did not print on this page, the watermark stays where it was.
  if (!titulos || !dados) return;
  // Page controls are placed from the content area's corner, bands from the paper's.
  const double topoArea = RLNFe.ContentArea().top();
  const int topoTitulos = static_cast<int>(titulos->rect.top() - topoArea);
  const int topoDados = static_cast<int>(dados->rect.top() - topoArea);
  const int altura = static_cast<int>(rliMarcaDagua1->rect.height());
  rliMarcaDagua1->rect.moveTop(topoTitulos + (topoDados - topoTitulos) / 2 - altura / 2);
}

}  // namespace danfe
