// The receipt stub, the issuer block, the DANFE title block and the key block with
// the invoice's status.
#include <QRegularExpression>

#include <optional>

#include "danfe/motor/units.h"
#include "danfe/retrato/formulario_retrato.h"
#include "danfe/retrato/textos_retrato.h"
#include "nfe/base/chave_acesso.h"
#include "nfe/base/texto.h"
#include "nfe/formatacao/mascaras.h"
#include "nfe/modelo/tabelas_codigo.h"
#include "nfe/notas/componente_nfe.h"

namespace danfe {

using motor::Band;
using motor::Label;
using motor::Line;

namespace {

// The national NF-e portal, where anyone can check the key of an invoice.
constexpr char kPortalNacional[] = "www.nfe.fazenda.gov.br/portal";

// The %s is a marker that PreencherCanhoto replaces by the issuer's name with a plain text search;
// it is not a printf format.
constexpr char kTextoRecebemos[] =
    "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";

Line* LinhaEm(Band& band, double x1, double y1, double x2, double y2) {
  return band.Add<Line>(QPointF(x1, y1), QPointF(x2, y2));
}

}  // namespace

// Takes the stub and its two bands as parameters, so nothing here is tied to one particular stub.
// The first band gets the receipt box, the second only the dotted line.
void TfrlDANFeRLRetrato::CriarCanhoto(Canhoto& c, Band& recibo, Band& divisao) {
  c.frame = recibo.Add<motor::Frame>(QRectF(0, 0, kLarguraConteudo, 57));
  c.frame->anchor = motor::VerticalAnchor::Stretch;
  // Holds the unfilled text on purpose: PreencherCanhoto reads it back from the label as its
  // template.
  c.rllRecebemosDe = Rotulo(recibo, 4, 4, Q(kTextoRecebemos), 7, ClasseFonte::Outros);
  c.rllResumo = Rotulo(recibo, 60, 14, QString(), 8, ClasseFonte::Outros);
  c.rllResumo->autoSize = false;
  // Ends at 24, just above the horizontal line, which stands at 25 when the summary prints.
  c.rllResumo->rect = QRectF(60, 14, 486, 10);
  c.rllResumo->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  c.rllResumo->fitToBox = true;  // holds the recipient's name: up to 60 characters
  // Its y of 25 is for a stub with a summary; PreencherCanhoto moves it up when there is none.
  c.rliCanhoto1 = LinhaEm(recibo, 0, 25, 603, 25);
  c.rliCanhoto2 = LinhaEm(recibo, 102, 25, 102, 57);
  c.rliCanhoto3 = LinhaEm(recibo, 602, 0, 602, 57);
  c.rllDataRecebimento = Rotulo(recibo, 3, 28, QStringLiteral("DATA DE RECEBIMENTO"), 7, ClasseFonte::Outros);
  c.rllIdentificacao = Rotulo(recibo, 105, 28, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 7,
                              ClasseFonte::Outros);
  c.rllNFe = Rotulo(recibo, 608, 2, QStringLiteral("NF-e"), 15, ClasseFonte::Outros, true);
  c.rllNFe->autoSize = false;
  c.rllNFe->rect = QRectF(608, 2, 128, 16);
  c.rllNFe->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  c.rllNumNF0 = Rotulo(recibo, 608, 20, QString(), 13, ClasseFonte::Outros, true);
  c.rllNumNF0->autoSize = false;
  c.rllNumNF0->rect = QRectF(604, 20, 136, 16);
  c.rllNumNF0->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  c.rllSERIE0 = Rotulo(recibo, 608, 37, QString(), 13, ClasseFonte::Outros);
  c.rllSERIE0->autoSize = false;
  c.rllSERIE0->rect = QRectF(604, 37, 136, 16);
  c.rllSERIE0->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  c.divisao = LinhaEm(divisao, 0, 5, kLarguraConteudo, 5);
  c.divisao->style = Qt::DotLine;
}

// Fills a stub made by CriarCanhoto and shifts its lower part according to whether the summary
// prints.
void TfrlDANFeRLRetrato::PreencherCanhoto(Canhoto& c) {
  const ParametrosDANFE& p = Parametros();
  // Saves the template before the label is overwritten. On a second fill the label already holds
  // an issuer's name and no marker, so reading it again would print the wrong name.
  if (FTextoRecebemos.empty()) FTextoRecebemos = c.rllRecebemosDe->text.toStdString();
  std::string recebemos = FTextoRecebemos;
  // Replaces the first marker only; a text without one prints unchanged.
  if (const auto marca = recebemos.find("%s"); marca != std::string::npos)
    recebemos.replace(marca, 2, NFe().Emit.xNome);
  c.rllRecebemosDe->text = Q(recebemos);
  // Without the summary the line goes from 25 up to 15 and the captions from 28 to 18, which gives
  // the date and signature 10 more units.
  const double v = p.ExibirResumoCanhoto ? 25 : 15;
  c.rllResumo->visible = p.ExibirResumoCanhoto;
  // A text from the settings takes precedence over the summary composed from the invoice.
  c.rllResumo->text =
      Q(p.ExibirResumoCanhoto_Texto.empty() ? ResumoCanhoto(NFe()) : p.ExibirResumoCanhoto_Texto);
  c.rliCanhoto1->p1.setY(v);
  c.rliCanhoto1->p2.setY(v);
  // Only the upper end moves with the horizontal line; the lower end stays on the bottom of the
  // box.
  c.rliCanhoto2->p1.setY(v);
  c.rllDataRecebimento->rect.moveTop(v + 3);
  c.rllIdentificacao->rect.moveTop(v + 3);
  c.rllNumNF0->text = Q(NumeroNotaImpresso(NFe().Ide.nNF));
  c.rllSERIE0->text = Q(SerieImpressa(NFe().Ide.serie));
}

// Lays out three boxes side by side, issuer, title and key, and under them a grid of two rows.
// Neighbouring boxes overlap by one unit (the issuer's ends at 273, the title's line starts at
// 272), so they share an edge instead of showing a double line.
void TfrlDANFeRLRetrato::CriarEmitente() {
  Band& b = *rlbEmitente;
  rliEmitente = b.Add<motor::Frame>(QRectF(0, 0, 273, 117));
  rllEmitente = Legenda(b, 3, 3, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"));
  rlmEmitente = b.Add<motor::Memo>(QRectF(8, 18, 258, 32), QString());
  rlmEmitente->alignment = Qt::AlignHCenter;
  rlmEmitente->font.bold = true;
  rlmEmitente->fitToBox = true;
  // Labels made through Rotulo name their font class in the call. Memos are added straight to the
  // band, so each has to be registered with its class here.
  Marcar(rlmEmitente, ClasseFonte::Outros);
  rliLogo = b.Add<motor::Image>(QRectF(8, 48, 67, 63));
  rlmEndereco = b.Add<motor::Memo>(QRectF(80, 50, 185, 52), QString());
  rlmEndereco->font.height = 9;
  rlmEndereco->font.bold = true;
  rlmEndereco->fitToBox = true;
  Marcar(rlmEndereco, ClasseFonte::Valor);

  // Title block.
  linhaTitulo = LinhaEm(b, 272, 0, 430, 0);
  // Makes a label with a fixed, centred box. Automatic sizing is switched off so that the box, and
  // with it the centre, doesn't depend on the text.
  auto centrado = [&](double x, double y, double w, double h, const QString& texto, int altura, bool negrito) {
    Label* rotulo = Rotulo(b, x, y, texto, altura, ClasseFonte::Outros, negrito);
    rotulo->autoSize = false;
    rotulo->rect = QRectF(x, y, w, h);
    rotulo->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    return rotulo;
  };
  rllDANFE = centrado(276, 6, 150, 20, QStringLiteral("DANFE"), 19, true);
  rllDocumento1 = centrado(276, 28, 150, 12, QStringLiteral("DOCUMENTO AUXILIAR DA"), 9, true);
  rllDocumento2 = centrado(276, 40, 150, 12, QStringLiteral("NOTA FISCAL ELETRÔNICA"), 9, true);
  rllTipoEntrada = Rotulo(b, 292, 55, QStringLiteral("0 - ENTRADA"), 11, ClasseFonte::Outros);
  rllTipoSaida = Rotulo(b, 292, 67, QStringLiteral("1 - SAÍDA"), 11, ClasseFonte::Outros);
  rliTipoEntrada = b.Add<motor::Frame>(QRectF(378, 54, 25, 25));
  rllEntradaSaida = centrado(381, 57, 20, 20, QString(), 16, true);
  rllNumNF1 = Rotulo(b, 277, 82, QString(), 13, ClasseFonte::Outros, true);
  rllPageNumber = centrado(345, 82, 57, 16, QString(), 15, false);
  // The box ends at 345 + 57 = 402, exactly where the page count label starts. Right alignment
  // thus joins the two into one reading such as "FL. 1/3".
  rllPageNumber->alignment = Qt::AlignRight | Qt::AlignVCenter;
  // The text carries the engine's page number field, not a number, as the label below carries the
  // page count field.
  rllPageNumber->text = QStringLiteral("FL. ") + QString::fromUtf16(motor::kPageNumberField);
  rllLastPage = Rotulo(b, 402, 82, QStringLiteral("/") + QString::fromUtf16(motor::kPageCountField), 15,
                       ClasseFonte::Outros);
  rllSERIE1 = centrado(276, 98, 150, 16, QString(), 13, false);

  // Key block.
  rliChave = b.Add<motor::Frame>(QRectF(429, 0, 311, 117));
  rliChave2 = LinhaEm(b, 429, 48, kLarguraConteudo, 48);
  rliChave3 = LinhaEm(b, 429, 78, kLarguraConteudo, 78);
  rllXmotivo = centrado(432, 14, 305, 22, QString(), 19, true);
  // Shares its place with rllXmotivo, so the two must not show together;
  // PreencherChaveIdentificacao hides the status when this message appears.
  rllChaveInvalida = centrado(432, 14, 305, 22, QStringLiteral("CHAVE DE ACESSO INVÁLIDA"), 13, true);
  rllChaveInvalida->visible = false;
  // Has no data until PreencherChaveIdentificacao supplies a valid key.
  rlbCodigoBarras = b.Add<motor::Barcode>(QRectF(445, 5, 282, 40), QByteArray());
  rlbCodigoBarras->margin = motor::MillimetresToUnits(1);
  rllChaveAcesso = Legenda(b, 432, 51, QStringLiteral("CHAVE DE ACESSO"));
  rllChave = centrado(436, 61, 300, 14, QString(), 11, true);
  rllDadosVariaveis1a = centrado(436, 80, 300, 13,
                                 QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"), 9, false);
  rllDadosVariaveis1b = centrado(436, 91, 300, 13, QString::fromLatin1(kPortalNacional), 9, false);
  rllDadosVariaveis1c = centrado(436, 103, 300, 13, QStringLiteral("ou no site da Sefaz Autorizadora"), 9, false);
  // The centring helper registered the three consultation lines under the general class, so their
  // entries are changed here. The loop must come after the lines are made, or it finds nothing to
  // change.
  for (Marcado& m : marcados_)
    if (m.controle == rllDadosVariaveis1a || m.controle == rllDadosVariaveis1b ||
        m.controle == rllDadosVariaveis1c)
      m.classe = ClasseFonte::Consulta;
  // Lies over the three consultation lines, which take up the same lower part of the key box.
  // PreencherSituacao therefore shows either the lines or this barcode.
  rlbCodigoBarrasFS = b.Add<motor::Barcode>(QRectF(480, 81, 210, 33), QByteArray());
  rlbCodigoBarrasFS->visible = false;

  // Rows under the three boxes.
  GradeLinhas& g = gradeEmitente;
  g.band = &b;
  g.frame = b.Add<motor::Frame>(QRectF(0, 116, kLarguraConteudo, 61));
  // The grid starts one unit above the bottom of the boxes (117), again to share the edge; its
  // rows begin at 116 and 146.
  g.topoFrame = 116;
  g.linhas = 2;
  g.separadores = {LinhaEm(b, 0, 146, kLarguraConteudo, 146)};
  g.divisores = {{LinhaEm(b, 429, 116, 429, 147), 0, 1, 1},
                 {LinhaEm(b, 247, 146, 247, 177), 1, 1, 1},
                 {LinhaEm(b, 493, 146, 493, 177), 1, 1, 1}};
  rllNatOperacao = Valor(b, 7, 130, 410);
  // This cell has no fixed caption: PreencherSituacao writes it according to the type of emission
  // and can hide the cell's caption and value.
  rllDadosVariaveis3_Descricao = Legenda(b, 432, 117, QString());
  rllDadosVariaveis3 = Valor(b, 436, 130, 300);
  rllInscricaoEstadual = Valor(b, 7, 160, 234);
  rllInscrEstSubst = Valor(b, 254, 160, 233);
  rllCNPJ = Valor(b, 499, 160, 223);
  g.celulas = {{Legenda(b, 3, 117, QStringLiteral("NATUREZA DE OPERAÇÃO")), rllNatOperacao, 0},
               {rllDadosVariaveis3_Descricao, rllDadosVariaveis3, 0},
               {Legenda(b, 3, 147, QStringLiteral("INSCRIÇÃO ESTADUAL")), rllInscricaoEstadual, 1},
               {Legenda(b, 250, 147, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB.")), rllInscrEstSubst, 1},
               {Legenda(b, 496, 147, QStringLiteral("CNPJ")), rllCNPJ, 1}};
}

// Fills the issuer's data and fits the address under the name; the labels come from CriarEmitente.
void TfrlDANFeRLRetrato::PreencherEmitente() {
  const nfe::TNFe& n = NFe();
  const ParametrosDANFE& p = Parametros();
  rlmEmitente->text = Q(Dono().NomeImpresso(n.Emit.xNome, n.Emit.xFant));
  // The address follows the name's box, so that box must have its final height first.
  rlmEndereco->rect.moveTop(rlmEmitente->rect.top() + rlmEmitente->rect.height());
  // Keeps the address 15 units clear of the box's bottom at 117. With the name's box ending at 50
  // the height is 117 - 50 - 15 = 52; a name reaching beyond 102 would make it negative, hence the
  // floor of 0.
  rlmEndereco->rect.setHeight(std::max(0.0, 117 - rlmEndereco->rect.top() - 15));
  rlmEndereco->text = Q(EnderecoEmitente(n.Emit.EnderEmit, {p.Fax, p.Site, p.Email}));
  rllInscricaoEstadual->text = Q(n.Emit.IE);
  rllInscrEstSubst->text = Q(n.Emit.IEST);
  rllCNPJ->text = Documento(n.Emit.CNPJCPF, "do emitente");
}

// Prints the key as barcode and text and repeats the number and series of the stub. It hides the
// status text for a bad key, and PreencherSituacao turns that text on again, so the hiding lasts
// only if this runs second.
void TfrlDANFeRLRetrato::PreencherChaveIdentificacao() {
  const nfe::TNFe& n = NFe();
  // An ID that isn't a valid key gives an empty optional, which may be dereferenced only after the
  // check of chaveValida.
  const std::optional<nfe::ChaveAcesso> chave = nfe::ChaveAcesso::DoId(n.infNFe.ID);
  // A key not of the key's form would make a barcode that reads as another invoice.
  const bool chaveValida = chave.has_value();
  rlbCodigoBarras->data =
      chaveValida ? QByteArray(chave->Texto().data(), static_cast<qsizetype>(chave->Texto().size()))
                  : QByteArray();
  rllChaveInvalida->visible = !chaveValida;
  if (!chaveValida) rllXmotivo->visible = false;
  // Prints even when the key is invalid, so the reader sees what the invoice holds next to the
  // message.
  rllChave->text = Q(nfe::AgruparChaveAcesso(ChaveSemPrefixo(n.infNFe.ID)));
  // The key shrinks until its right end stays 10 units inside the key box.
  motor::FontBook& fontes = motor::FontBook::Instance();
  const double direitaChave = rliChave->rect.right();
  // The text is centred on x 586 and the box ends at 740, so it fits once it is at most 288 units
  // wide: 586 + 144 + 10 = 740. The loop also ends at a height of 4 or less, whatever the width.
  while (rllChave->font.height > 4) {
    const double largura = fontes.Get(rllChave->font).metrics.horizontalAdvance(rllChave->text);
    const double fim = rllChave->rect.center().x() + largura / 2;
    if (fim + 10 <= direitaChave) break;
    // Steps down in whole points: a height of 11 units is 8.25 points, rounded to 8, and less one
    // gives 7, which is converted back to units.
    rllChave->font.height = motor::PointsToUnits(std::round(rllChave->font.height * 0.75) - 1);
  }
  rllNatOperacao->text = Q(n.Ide.natOp);
  rllEntradaSaida->text = Q(nfe::EnumeradoParaCodigo(n.Ide.tpNF));
  rllNumNF1->text = Q(NumeroNotaImpresso(n.Ide.nNF));
  rllSERIE1->text = Q(SerieImpressa(n.Ide.serie));
}

// Nothing may hinder reading the barcode, so the status text stays off its bars: it
// takes the key box's lower part when neither the consultation lines nor the
// contingency barcode use it, else the strip right of the "CHAVE DE ACESSO" caption.
// It shrinks to fit its place, and only a text too long even then is cut.
void TfrlDANFeRLRetrato::PosicionarSituacao() {
  motor::FontBook& fontes = motor::FontBook::Instance();
  const QRectF chave = rliChave->rect;
  // Reads the visibility that PreencherSituacao sets, so it has to run after that method;
  // otherwise the place is chosen from an earlier state.
  const bool parteInferiorLivre = !rllDadosVariaveis1a->visible && !rllDadosVariaveis1b->visible &&
                                  !rllDadosVariaveis1c->visible && !rlbCodigoBarrasFS->visible;
  QRectF caixa;
  if (parteInferiorLivre) {
    // In the box as created the area starts at 78 + 2 = 80 and is 117 - 80 - 2 = 35 units tall and
    // 305 wide. The wrap height lets a long text use more than one line there.
    const double topo = rliChave3->p1.y() + 2;
    caixa = QRectF(chave.left() + 3, topo, chave.width() - 6, chave.bottom() - topo - 2);
    rllXmotivo->wrapHeight = caixa.height();
  } else {
    const double legenda =
        fontes.Get(rllChaveAcesso->font).metrics.horizontalAdvance(rllChaveAcesso->text);
    // Measured with the caption's current font, so the caption must have its final font by now. If
    // it is 80 units wide, the strip runs from 432 + 80 + 8 = 520 to 737, and from y 49 down to
    // the key's text at 61.
    const double esquerda = rllChaveAcesso->rect.left() + legenda + 8;
    const double topo = rliChave2->p1.y() + 1;
    caixa = QRectF(esquerda, topo, chave.right() - 3 - esquerda, rllChave->rect.top() - topo);
    rllXmotivo->wrapHeight = 0;
  }
  rllXmotivo->rect = caixa;
  rllXmotivo->fitToBox = true;
  // Tests the text as a single line, also where it may wrap. The font thus shrinks first, down to
  // 8 units, and wrapping is left for what is still too wide at that size.
  auto cabe = [&] {
    const motor::FontEntry& f = fontes.Get(rllXmotivo->font);
    return f.metrics.horizontalAdvance(rllXmotivo->text) <= caixa.width() &&
           f.lineHeight <= caixa.height();
  };
  while (rllXmotivo->font.height > 8 && !cabe()) --rllXmotivo->font.height;
}

// Decides the status text, the cancellation and contingency bands, the protocol cell and what the
// lower part of the key box shows. Cancellation is settled first, then the answer's status code,
// then the type of emission, which can still replace the protocol cell's caption and value.
void TfrlDANFeRLRetrato::PreencherSituacao() {
  using nfe::TvxTipoEmissao;
  const nfe::TNFe& n = NFe();
  const ParametrosDANFE& p = Parametros();
  const TvxTipoEmissao tpEmis = n.Ide.tpEmis;
  // Starts from everything visible, since the branches below only hide; without this an earlier
  // invoice's state would remain.
  rllDadosVariaveis3_Descricao->visible = true;
  rllDadosVariaveis3->visible = true;
  rllXmotivo->visible = true;
  // A document that carries its own registered cancellation prints as the setting
  // prints one, whatever the setting says; its protocol goes in the banner, never in
  // the authorisation's row.
  const nfe::TCancelamentoNFe& evento = n.cancelamento;
  const bool cancelada = p.NFeCancelada || evento.tpEvento != 0;
  rlbCancelada->visible = cancelada;
  rllProtocoloCancelamento->visible = evento.tpEvento != 0 && !evento.nProt.empty();
  rllProtocoloCancelamento->text =
      Q("PROTOCOLO DE CANCELAMENTO: " + evento.nProt + " " + DataHoraBR(evento.dhRegEvento));
  // The band grows only for a protocol line that prints, ending 3 units below it; otherwise it is
  // 30 units tall.
  rlbCancelada->height = rllProtocoloCancelamento->visible ? rllProtocoloCancelamento->rect.bottom() + 3 : 30;
  if (cancelada) {
    rllXmotivo->text = QStringLiteral("NF-e CANCELADA");
  } else {
    const int cStat = n.procNFe.cStat;
    if (cStat <= 0) {
      // No answer has been recorded. Only for these two types does the text say that the invoice
      // was not sent; the others get no status text in this branch.
      if (tpEmis == TvxTipoEmissao::teNormal || tpEmis == TvxTipoEmissao::teSCAN) {
        rllXmotivo->text = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
        rllDadosVariaveis3_Descricao->visible = false;
        rllDadosVariaveis3->visible = false;
      }
    } else if (cStat == 100) {
      // 100 is the code for an authorised invoice, which needs no status text; its protocol cell
      // stays.
      rllXmotivo->visible = false;
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
      rllXmotivo->text = QStringLiteral("NF-e CANCELADA");
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
      rllXmotivo->text = QStringLiteral("NF-e DENEGADA");
    } else {
      // Any other code prints the reason that came with the answer. The protocol cell is hidden,
      // unlike for cancelled and denied invoices.
      rllXmotivo->text = Q(n.procNFe.xMotivo);
      rllDadosVariaveis3_Descricao->visible = false;
      rllDadosVariaveis3->visible = false;
    }
  }
  // The usual caption, set before the switch because the contingency cases below replace it.
  rllDadosVariaveis3_Descricao->text = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");

  // Switches off both users of the lower part, so each case turns on just what it needs.
  // PosicionarSituacao later reads these flags to place the status text.
  rllDadosVariaveis1a->visible = rllDadosVariaveis1b->visible = rllDadosVariaveis1c->visible = false;
  rlbCodigoBarrasFS->visible = false;
  // Shown for every type but the normal one; the DPEC case below decides again for itself.
  rlbAvisoContingencia->visible = tpEmis != TvxTipoEmissao::teNormal;
  const std::string protocolo = n.procNFe.nProt + " " + DataHoraBR(n.procNFe.dhRecbto);
  switch (tpEmis) {
    case TvxTipoEmissao::teContingencia:
    case TvxTipoEmissao::teFSDA: {
      rllDadosVariaveis3_Descricao->text = QStringLiteral("DADOS DA NF-E");
      // Uses the owner's component when there is one, and otherwise a temporary one made just for
      // this call.
      const std::string dados = Dono().VexaNFe() ? Dono().VexaNFe()->DadosContingencia(n)
                                                 : nfe::TVexaNFe().DadosContingencia(n);
      rlbCodigoBarrasFS->data = QByteArray::fromStdString(dados);
      rlbCodigoBarrasFS->visible = true;
      // The same digits as in the second barcode, grouped so that they can be read and typed.
      rllDadosVariaveis3->text = Q(nfe::AgruparChaveAcesso(dados));
      break;
    }
    case TvxTipoEmissao::teDPEC:
      rllDadosVariaveis1a->visible = rllDadosVariaveis1b->visible = true;
      // Without an authorisation protocol the notice prints and the cell shows the registration
      // number from the settings. Once the protocol is there, the notice goes and the cell shows
      // the protocol with its date.
      if (n.procNFe.nProt.empty()) {
        rlbAvisoContingencia->visible = true;
        rllAvisoContingencia->text = QStringLiteral(
            "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
        rllDadosVariaveis3_Descricao->text = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
        rllDadosVariaveis3->text = Q(p.ProtocoloNFe);
      } else {
        rlbAvisoContingencia->visible = false;
        rllDadosVariaveis3->text = Q(protocolo);
      }
      break;
    case TvxTipoEmissao::teOffLine:
      // Adds nothing to the contingency notice already shown; the lower part of the key box stays
      // free for the status text.
      break;
    default:  // normal and the SCAN and SVC contingencies
      // The consultation lines appear only once there is an answer. Until then the lower part is
      // free, and the text saying that the invoice was not sent can be placed there.
      if (n.procNFe.cStat > 0)
        rllDadosVariaveis1a->visible = rllDadosVariaveis1b->visible = rllDadosVariaveis1c->visible = true;
      // A protocol from the settings takes precedence over the one in the invoice's answer.
      rllDadosVariaveis3->text = Q(p.ProtocoloNFe.empty() ? protocolo : p.ProtocoloNFe);
      break;
  }
  // What the invoice does not give stays out: its caption prints, never a made-up date.
  std::string contingencia = "Data / Hora da entrada em contingência:";
  if (n.Ide.dhCont > 0) contingencia += " " + DataHoraBR(n.Ide.dhCont);
  contingencia += " Motivo contingência:";
  if (!n.Ide.xJust.empty()) contingencia += " " + n.Ide.xJust;
  rllContingencia->text = Q(contingencia);
}

}  // namespace danfe
