// The footers of page 1 (ISSQN, additional data with the print footer), the
// additional information's assembly and split, and its continuation after the items.
#include <QDateTime>

#include "danfe/quadro/quebra_linhas.h"
#include "danfe/retrato/formulario_retrato.h"
#include "danfe/retrato/textos_retrato.h"

namespace danfe {

using motor::Band;
using motor::Label;
using motor::Line;

namespace {

// Joins memo lines with line breaks, removing every ";" (it only marked a break).
QString SemPontoEVirgula(const std::vector<std::string>& linhas) {
  // The semicolons go after the joining, so a line holding nothing else stays as an empty line:
  // "A;B", ";" and "C" give "AB", an empty line and "C".
  QString texto;
  for (size_t i = 0; i < linhas.size(); ++i) {
    if (i > 0) texto += QLatin1Char('\n');
    texto += Q(linhas[i]);
  }
  texto.remove(QLatin1Char(';'));
  return texto;
}

}  // namespace

// Lays out three existing bands and keeps the pointers that the filling methods below write
// through, so it has to run before them.
void TfrlDANFeRLRetrato::CriarRodape() {
  Band& i = *rlbISSQN;
  TituloBloco(i, 8, QStringLiteral("CÁLCULO DO ISSQN"));
  i.Add<motor::Frame>(QRectF(0, 20, kLarguraConteudo, 31));
  // The dividers make four columns, and each later caption starts 3 to the right of its divider
  // (185 and 188, 370 and 373, 555 and 558), so both move together.
  for (double x : {185, 370, 555}) i.Add<Line>(QPointF(x, 20), QPointF(x, 50));
  Legenda(i, 3, 23, QStringLiteral("INSCRIÇÃO MUNICIPAL"));
  Legenda(i, 188, 23, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"));
  Legenda(i, 373, 23, QStringLiteral("BASE DE CÁLCULO DO ISSQN"));
  Legenda(i, 558, 23, QStringLiteral("VALOR DO ISSQN"));
  rllISSQNInscricao = Valor(i, 7, 33, 170);
  rllISSQNValorServicos = Valor(i, 196, 33, 170, Qt::AlignRight);
  rllISSQNBaseCalculo = Valor(i, 380, 33, 170, Qt::AlignRight);
  rllISSQNValorISSQN = Valor(i, 564, 33, 170, Qt::AlignRight);

  Band& d = *rlbDadosAdicionais;
  TituloBloco(d, 8, QStringLiteral("DADOS ADICIONAIS"));
  d.Add<motor::Frame>(QRectF(0, 20, kLarguraConteudo, 136));
  d.Add<Line>(QPointF(468, 20), QPointF(468, 156));
  Legenda(d, 3, 23, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"));
  Legenda(d, 471, 23, QStringLiteral("RESERVADO AO FISCO"));
  rlmDadosAdicionais = d.Add<motor::Memo>(QRectF(8, 34, 417, 119), QString());
  rlmDadosAdicionais->font = motor::FontSpec{QStringLiteral("Courier New"), 9, false, false};
  rlmDadosAdicionais->wordWrap = false;  // lines are already cut to the box's width
  Marcar(rlmDadosAdicionais, ClasseFonte::DadosAdicionais);
  rllUsuario = d.Add<Label>(QRectF(0, 158, 400, 7), QString());
  rllUsuario->font.height = 7;
  Marcar(rllUsuario, ClasseFonte::Outros);
  rllSistema = d.Add<Label>(QRectF(338, 158, 400, 7), QString());
  rllSistema->font.height = 7;
  rllSistema->alignment = Qt::AlignRight | Qt::AlignVCenter;
  Marcar(rllSistema, ClasseFonte::Outros);

  Band& c = *rlbContinuacaoInformacoesComplementares;
  c.fitContent = true;
  // The box is four separate lines so that its foot can follow the text. AjustarContinuacao relies
  // on this order: 0 top, 1 left, 2 right, 3 bottom.
  caixaContinuacao[0] = c.Add<Line>(QPointF(0, 10), QPointF(kLarguraConteudo, 10));
  caixaContinuacao[1] = c.Add<Line>(QPointF(0, 10), QPointF(0, 40));
  caixaContinuacao[2] = c.Add<Line>(QPointF(739, 10), QPointF(739, 40));
  caixaContinuacao[3] = c.Add<Line>(QPointF(0, 40), QPointF(kLarguraConteudo, 40));
  Legenda(c, 3, 13, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
  rlmContinuacaoDadosAdicionais = c.Add<motor::Memo>(QRectF(8, 24, 673, 12), QString());
  rlmContinuacaoDadosAdicionais->font = motor::FontSpec{QStringLiteral("Courier New"), 9, false, false};
  rlmContinuacaoDadosAdicionais->wordWrap = false;
  rlmContinuacaoDadosAdicionais->grows = true;
  Marcar(rlmContinuacaoDadosAdicionais, ClasseFonte::DadosAdicionais);
}

void TfrlDANFeRLRetrato::PreencherRodapeImpressao() {
  const ParametrosDANFE& p = Parametros();
  rllUsuario->visible = !p.Usuario.empty();
  // The clock is read when the form is filled. The date shares the user's label, so it is hidden
  // too when no user is set.
  rllUsuario->text = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                     QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                     QStringLiteral(" - ") + Q(p.Usuario);
  rllSistema->visible = !p.Sistema.empty();
  rllSistema->text = Q(p.Sistema);
  rlbHomologacao->visible = NFe().Ide.tpAmb == nfe::TvxTipoAmbiente::taHomologacao;
}

void TfrlDANFeRLRetrato::PreencherISSQN() {
  const nfe::TNFe& n = NFe();
  const nfe::TISSQNtot& t = n.Total.ISSQNtot;
  const nfe::cur zero(0);
  const bool valores = t.vServ > zero || t.vBC > zero || t.vISS > zero;
  // Totals the invoice holds print, whether or not the issuer gave its municipal
  // registration: an auditor adds them up against the service items.
  rlbISSQN->visible = valores || Parametros().MostraDadosISSQN;
  if (!rlbISSQN->visible) return;
  rllISSQNInscricao->text = Q(n.Emit.IM);
  rllISSQNValorServicos->text = Q(Moeda(t.vServ));
  rllISSQNBaseCalculo->text = Q(Moeda(t.vBC));
  rllISSQNValorISSQN->text = Q(Moeda(t.vISS));
}

// Rebuilds the list of cut lines that DistribuirDadosAdicionais and AjustarContinuacao read, so it
// runs before both. The protocol and SUFRAMA lines go in ahead of the free text, which makes them
// the last to be pushed off page 1.
void TfrlDANFeRLRetrato::MontarDadosAdicionais() {
  const nfe::TNFe& n = NFe();
  const int largura = CaracteresLinhaInfAd();
  rlmDadosAdicionaisAuxiliar.clear();
  const nfe::TvxTipoEmissao tpEmis = n.Ide.tpEmis;
  // The protocol is printed just when the emission type is one of these two and the status is 100.
  if ((tpEmis == nfe::TvxTipoEmissao::teContingencia || tpEmis == nfe::TvxTipoEmissao::teFSDA) &&
      n.procNFe.cStat == 100)
    InsereLinhas("PROTOCOLO DE AUTORIZAÇÃO DE USO: " + n.procNFe.nProt + " " + DataHoraBR(n.procNFe.dhRecbto),
                 largura, rlmDadosAdicionaisAuxiliar);
  if (!n.Dest.ISUF.empty())
    InsereLinhas("INSCRIÇÃO SUFRAMA: " + n.Dest.ISUF, largura, rlmDadosAdicionaisAuxiliar);
  // The parts are joined with nothing added between them and cut in a single call, so their order
  // here is the printed order.
  const std::string texto =
      TVexaNFeDANFeRL::TextoDocumentosReferenciados(n, Parametros().ImprimirDadosDocReferenciados, " ") +
      ManterInfAdFisco() + ManterObsFisco() + ManterProcreferenciado() + ManterInfContr() + ManterInfCompl();
  InsereLinhas(texto, largura, rlmDadosAdicionaisAuxiliar);
}

void TfrlDANFeRLRetrato::DistribuirDadosAdicionais() {
  const size_t maximo = static_cast<size_t>(MaxLinhasInfAd());
  const std::vector<std::string>& linhas = rlmDadosAdicionaisAuxiliar;
  // Cleared first, so that a text that fits the box leaves no earlier overflow behind.
  rlmContinuacaoDadosAdicionais->text.clear();
  if (linhas.size() > maximo) {
    std::string resto;
    for (size_t i = maximo; i < linhas.size(); ++i) resto += linhas[i];
    std::vector<std::string> continuacao;
    InsereLinhas(resto, CaracteresLinhaContinuacao(), continuacao);
    rlmContinuacaoDadosAdicionais->text = SemPontoEVirgula(continuacao);
    rlmDadosAdicionais->text =
        SemPontoEVirgula(std::vector<std::string>(linhas.begin(), linhas.begin() + static_cast<long>(maximo)));
  } else {
    rlmDadosAdicionais->text = SemPontoEVirgula(linhas);
  }
}

// Uses the same test as DistribuirDadosAdicionais, so the band shows just when lines were carried
// over. It runs after that method because it measures the memo's text.
void TfrlDANFeRLRetrato::AjustarContinuacao() {
  const bool visivel = rlmDadosAdicionaisAuxiliar.size() > static_cast<size_t>(MaxLinhasInfAd());
  rlbContinuacaoInformacoesComplementares->visible = visivel;
  if (!visivel) return;
  motor::FontBook& fontes = motor::FontBook::Instance();
  const double alturaMemo = rlmContinuacaoDadosAdicionais->ContentHeight(fontes);
  rlmContinuacaoDadosAdicionais->rect.setHeight(alturaMemo);
  // With a text 36 high, the memo starts at 24 and ends at 60, the bottom line goes to 62 and the
  // band becomes 63 high.
  const double fundo = rlmContinuacaoDadosAdicionais->rect.bottom() + 2;
  caixaContinuacao[3]->p1.setY(fundo);
  caixaContinuacao[3]->p2.setY(fundo);
  for (int i = 1; i <= 3; ++i) {
    Line* l = caixaContinuacao[static_cast<size_t>(i)];
    if (i < 3) l->p2.setY(fundo);
    l->rect = QRectF(l->p1, l->p2).normalized();
  }
  rlbContinuacaoInformacoesComplementares->height = fundo + 1;
}

}  // namespace danfe
