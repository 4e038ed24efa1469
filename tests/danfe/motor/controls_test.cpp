/*
 * Checks where text controls, lines, images and barcodes put their drawing operations, and how
 * text is wrapped, shrunk or cut to fit a box. Tests build a control, set its public fields,
 * render it into a vector of DrawOp through a RenderTarget, and compare the operations with
 * coordinates worked out by hand. Measurements come from the shared FontBook, so the expected
 * widths hold with the Liberation faces loaded. motor_teste.h registers the QApplication that the
 * fonts need and prints QString values in failures.
 */
#include "danfe/motor/controls.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include "danfe/motor/barcode.h"
#include "danfe/motor/motor_teste.h"

namespace danfe::motor {
namespace {

// Courier New (Liberation Mono) at height 10 advances 6 units a character, so widths
// below are counted in characters.
constexpr double kCaractere = 6.0;

// Fixed-pitch font, so the expected wraps can be worked out by counting characters.
FontSpec Mono() { return FontSpec{QStringLiteral("Courier New"), 10, false, false}; }

// The origin (100, 200) is added to the control's own coordinates, which is why expected positions
// below start at 100 and 200. growth stands for the extra height of the band. No warning list is
// passed; tests that check warnings build their own RenderTarget.
std::vector<DrawOp> Desenhar(const Control& control, double growth = 0) {
  std::vector<DrawOp> ops;
  RenderTarget target{ops, FontBook::Instance(), QPointF(100, 200), growth};
  control.Render(target);
  return ops;
}

// The pointers refer to elements of ops, so the vector must outlive them and must not grow
// meanwhile. Passing a temporary works just within a single expression, as in
// TextosDe(Desenhar(x)).size(); otherwise keep the operations in a variable first.
std::vector<const TextOp*> TextosDe(const std::vector<DrawOp>& ops) {
  std::vector<const TextOp*> textos;
  for (const DrawOp& op : ops)
    if (const auto* texto = std::get_if<TextOp>(&op)) textos.push_back(texto);
  return textos;
}

// Where the system has no copy (Windows), the faces travel with the program.
TEST(Fontes, TheProgramsOwnCopyOfAFamilyComesBeforeTheSystems) {
  // The program's folder wins when the sample face is really in it: while the folder is empty, or
  // its path is, the system folder is returned. The copy further down changes the answer, so the
  // order of these checks matters. The test needs the Liberation faces installed at the system
  // path.
  QTemporaryDir programa;
  ASSERT_TRUE(programa.isValid());
  const QString sistema = QStringLiteral("/usr/share/fonts/truetype/liberation/");
  const QString amostra = QStringLiteral("LiberationSans-Regular.ttf");
  EXPECT_EQ(FontFolder(programa.path(), sistema, amostra), sistema);
  EXPECT_EQ(FontFolder(QString(), sistema, amostra), sistema);
  ASSERT_TRUE(QFile::copy(sistema + amostra, programa.filePath(amostra)));
  EXPECT_EQ(FontFolder(programa.path(), sistema, amostra), programa.path() + QLatin1Char('/'));
}

TEST(Fontes, LayoutFamiliesAreDrawnWithTheLiberationFaces) {
  FontBook& fonts = FontBook::Instance();
  EXPECT_TRUE(fonts.AllLoaded());
  EXPECT_EQ(fonts.Resolve(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
  // Lower case on purpose: family names match whatever their case.
  EXPECT_EQ(fonts.Resolve(QStringLiteral("times new roman")), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(fonts.Resolve(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
  // A family with no Liberation counterpart keeps its own name.
  EXPECT_EQ(fonts.Resolve(QStringLiteral("Outra")), QStringLiteral("Outra"));
  // Ten characters must measure 60 units; the widths in the tests below depend on this.
  EXPECT_NEAR(fonts.Get(Mono()).metrics.horizontalAdvance(QStringLiteral("0123456789")), 10 * kCaractere, 1e-6);
  // Equal specs share one identifier, and a change of weight gives another, so a drawn text's font
  // can be looked up from its identifier.
  EXPECT_EQ(fonts.Id(Mono()), fonts.Id(Mono()));
  FontSpec negrito = Mono();
  negrito.bold = true;
  EXPECT_NE(fonts.Id(Mono()), fonts.Id(negrito));
}

// One wrapping case: texto in a memo largura characters wide must give exactly linhas.
struct CasoQuebra {
  const char* nome;
  QString texto;
  int largura;  // characters
  bool quebraPalavras;
  QStringList linhas;
};

// Makes gtest show the case's name in place of the struct's raw bytes.
void PrintTo(const CasoQuebra& caso, std::ostream* os) { *os << caso.nome; }

class QuebraDoMemo : public ::testing::TestWithParam<CasoQuebra> {};

// The limit is inclusive: ten characters fit a width of 10. In "aaaa bbbb cccc dd" the first 9
// characters fit and adding " cccc" makes 14, so the line breaks at that blank, which is dropped.
// A word of 15 letters is cut after 10, and its other 5 share the next line with "xy". CR LF
// counts as one break, so the LF after it leaves an empty line. Without word wrap, 14 characters
// stay on one line and just the explicit break splits.
INSTANTIATE_TEST_SUITE_P(
    Casos, QuebraDoMemo,
    ::testing::Values(
        CasoQuebra{"cabe", QStringLiteral("abc def"), 10, true, {QStringLiteral("abc def")}},
        CasoQuebra{"largura_exata", QStringLiteral("aaaaa bbbb"), 10, true, {QStringLiteral("aaaaa bbbb")}},
        CasoQuebra{"quebra_no_ultimo_branco", QStringLiteral("aaaa bbbb cccc dd"), 10, true,
                   {QStringLiteral("aaaa bbbb"), QStringLiteral("cccc dd")}},
        CasoQuebra{"palavra_maior_que_a_linha_e_cortada", QStringLiteral("abcdefghijklmno xy"), 10, true,
                   {QStringLiteral("abcdefghij"), QStringLiteral("klmno xy")}},
        CasoQuebra{"quebras_de_linha_e_linhas_vazias", QStringLiteral("a\r\n\nb"), 10, true,
                   {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        CasoQuebra{"sem_quebra_de_palavras", QStringLiteral("aaaa bbbb cccc\nd"), 10, false,
                   {QStringLiteral("aaaa bbbb cccc"), QStringLiteral("d")}}),
    [](const ::testing::TestParamInfo<CasoQuebra>& caso) { return std::string(caso.param.nome); });

TEST_P(QuebraDoMemo, LinesBreakAtBlanksWithinTheWidth) {
  const CasoQuebra& caso = GetParam();
  Memo memo(QRectF(0, 0, caso.largura * kCaractere, 100), caso.texto);
  memo.font = Mono();
  memo.wordWrap = caso.quebraPalavras;
  EXPECT_EQ(memo.Lines(FontBook::Instance()), caso.linhas);
}

// A box of 2.9 lines has room for two whole lines, and the third is left out, not clipped. A memo
// that does not grow reports its box's height as content height; one that grows reports the height
// of its four lines.
TEST(Memo, ShowsOnlyWholeLinesUnlessItGrows) {
  const double linha = FontBook::Instance().Get(Mono()).lineHeight;
  Memo memo(QRectF(0, 0, 60, 2.9 * linha), QStringLiteral("um\ndois\ntres\nquatro"));
  memo.font = Mono();
  EXPECT_EQ(TextosDe(Desenhar(memo)).size(), 2u);
  EXPECT_DOUBLE_EQ(memo.ContentHeight(FontBook::Instance()), 2.9 * linha);

  memo.grows = true;
  // Kept in a variable because textos points into it.
  const auto ops = Desenhar(memo);
  const auto textos = TextosDe(ops);
  ASSERT_EQ(textos.size(), 4u);
  EXPECT_DOUBLE_EQ(memo.ContentHeight(FontBook::Instance()), 4 * linha);
  EXPECT_EQ(textos[3]->text, QStringLiteral("quatro"));
  // The fourth line starts three line heights below the origin, past the bottom of the 2.9-line
  // box.
  EXPECT_DOUBLE_EQ(textos[3]->rect.top(), 200 + 3 * linha);
  EXPECT_DOUBLE_EQ(textos[3]->rect.left(), 100);
}

// Lines must follow the fields as they are at the call, even after an earlier call with other
// values. At 10 characters the text gives "aaaa bbbb" and "cccc"; "curto" at 3 characters is cut
// in two.
TEST(Memo, ChangingTheTextWrapsAgain) {
  Memo memo(QRectF(0, 0, 10 * kCaractere, 100), QStringLiteral("aaaa bbbb cccc"));
  memo.font = Mono();
  EXPECT_EQ(memo.Lines(FontBook::Instance()).size(), 2u);
  memo.text = QStringLiteral("curto");
  EXPECT_EQ(memo.Lines(FontBook::Instance()), QStringList{QStringLiteral("curto")});
  memo.rect.setWidth(3 * kCaractere);
  EXPECT_EQ(memo.Lines(FontBook::Instance()).size(), 2u);
}

// A text wider than its box: Mono at 10 units is 6 units a character, at the 7-unit
// floor 4.2, so a box of 10 characters takes 14 at the floor.
struct CasoCaixa {
  const char* nome;
  QString texto;
  double wrapHeight;   // room for wrapped lines, units
  int alturaEsperada;  // font height the text is drawn at
  int linhas;          // lines drawn
  const char* aviso;   // start of the warning; empty: none
};

void PrintTo(const CasoCaixa& caso, std::ostream* os) { *os << caso.nome; }

class TextoNaCaixa : public ::testing::TestWithParam<CasoCaixa> {};

// Widths at work, in a box of 60 units: the 14-character amount takes 84 at height 10 and 58.8 at
// 7, so it shrinks whole. "RUA DAS FLORES 12" wraps at full size as "RUA DAS" and "FLORES 12", as
// 30 units hold two lines. The 26-character address needs four lines at 10 but two at 7, "RUA DAS
// FLORES" and "AMARELAS 12". The last has no wrap room and takes 134.4 units at the floor, so it
// is cut.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoNaCaixa,
    ::testing::Values(CasoCaixa{"cabe", QStringLiteral("1.234,56"), 0, 10, 1, ""},
                      CasoCaixa{"valor_encolhe_inteiro", QStringLiteral("999.999.999,99"), 0, 7, 1,
                                "Fonte reduzida"},
                      CasoCaixa{"texto_quebra_onde_ha_espaco", QStringLiteral("RUA DAS FLORES 12"),
                                30, 10, 2, ""},
                      CasoCaixa{"texto_encolhe_e_quebra",
                                QStringLiteral("RUA DAS FLORES AMARELAS 12"), 16, 7, 2,
                                "Fonte reduzida"},
                      CasoCaixa{"sem_espaco_corta_com_reticencias",
                                QStringLiteral("RUA DAS FLORES AMARELAS DO CAMPO"), 0, 7, 1,
                                "Texto encurtado"}),
    [](const ::testing::TestParamInfo<CasoCaixa>& caso) { return std::string(caso.param.nome); });

TEST_P(TextoNaCaixa, NeverCrossesTheBoxAndSaysWhatItChanged) {
  const CasoCaixa& caso = GetParam();
  // The box spans y 50 to 62, or 250 to 262 once drawn at the origin.
  Label rotulo(QRectF(0, 50, 10 * kCaractere, 12), caso.texto);
  rotulo.font = Mono();
  // With right alignment, a text too wide would start left of the box, which the baseline check
  // below catches.
  rotulo.alignment = Qt::AlignRight | Qt::AlignVCenter;
  rotulo.fitToBox = true;
  rotulo.wrapHeight = caso.wrapHeight;
  std::vector<DrawOp> ops;
  QStringList avisos;
  RenderTarget target{ops, FontBook::Instance(), QPointF(100, 200), 0, &avisos};
  rotulo.Render(target);

  const auto textos = TextosDe(ops);
  ASSERT_EQ(textos.size(), static_cast<size_t>(caso.linhas));
  QStringList desenhado;
  for (const TextOp* texto : textos) {
    // The operation's font identifier leads back to the font really used, so height and width are
    // checked after any shrinking.
    const FontEntry& fonte = FontBook::Instance().Entry(texto->font);
    EXPECT_EQ(fonte.font.pixelSize(), caso.alturaEsperada);
    EXPECT_LE(fonte.metrics.horizontalAdvance(texto->text), 10 * kCaractere + 1e-6) << texto->text.toStdString();
    EXPECT_GE(texto->baseline.x(), 100 - 1e-6);
    EXPECT_LE(texto->rect.bottom(), 200 + 62 + 1e-6);
    // Wrapped lines extend upwards: the bottom stays at 262 at most, while the top may rise above
    // the box by the wrap room. With wrapHeight 30 the limit is 232, 18 units above the box's top.
    EXPECT_GE(texto->rect.top(), 200 + 62 - std::max(12.0, caso.wrapHeight) - 1e-6);
    desenhado.append(texto->text);
  }
  // Turned into std::string so that characters are compared, not pointers.
  if (std::string(caso.aviso).empty()) {
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
  } else {
    // A text both shrunk and cut gives one warning, the one about the cut.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.front().startsWith(QLatin1String(caso.aviso))) << avisos.front().toStdString();
  }
  if (std::string(caso.aviso) == "Texto encurtado") {
    EXPECT_TRUE(desenhado.back().endsWith(QChar(0x2026)));
  } else {
    // A wrap drops the blank it breaks at, so joining the lines with a blank must give back the
    // whole text.
    EXPECT_EQ(desenhado.join(QLatin1Char(' ')), caso.texto);  // every character printed
  }
}

TEST(Memo, ThatCannotGrowShrinksItsFontThenCutsItsLastLine) {
  const QString texto = QStringLiteral("EMPRESA DE COMERCIO E INDUSTRIA DE PRODUTOS ALIMENTICIOS LTDA");
  // Room for three lines of 20 characters at height 10. The 61-character text needs four there, so
  // it has to shrink.
  Memo memo(QRectF(0, 0, 20 * kCaractere, 3 * FontBook::Instance().Get(Mono()).lineHeight), texto);
  memo.font = Mono();
  memo.fitToBox = true;
  std::vector<DrawOp> ops;
  QStringList avisos;
  RenderTarget target{ops, FontBook::Instance(), QPointF(0, 0), 0, &avisos};
  memo.Render(target);
  QStringList desenhado;
  for (const TextOp* linha : TextosDe(ops)) {
    EXPECT_LE(linha->rect.bottom(), memo.rect.bottom() + 1e-6);
    desenhado.append(linha->text);
  }
  EXPECT_EQ(desenhado.join(QLatin1Char(' ')), texto);
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos.front().startsWith(QLatin1String("Fonte reduzida")));

  // Three copies make 185 characters. At the 7-unit floor a line holds 28, so at least seven lines
  // would be needed, more than the box can take, and the text is cut.
  memo.text = texto + QLatin1Char(' ') + texto + QLatin1Char(' ') + texto;
  // target refers to these two lists and Render appends to them, so they are emptied before it is
  // used again.
  ops.clear();
  avisos.clear();
  memo.Render(target);
  const auto linhas = TextosDe(ops);
  ASSERT_FALSE(linhas.empty());
  EXPECT_TRUE(linhas.back()->text.endsWith(QChar(0x2026)));
  EXPECT_LE(linhas.back()->rect.bottom(), memo.rect.bottom() + 1e-6);
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos.front().startsWith(QLatin1String("Texto encurtado")));
}

// A growing label wraps a text too wide at the floor; one told not to (a number) keeps
// it on one line, cut, so that its box must be made wide enough.
TEST(Label, ThatMustNotWrapKeepsANumberOnOneLine) {
  for (const bool quebra : {true, false}) {
    SCOPED_TRACE(quebra);
    // 17 characters take 71.4 units at the 7-unit floor, wider than the 60-unit box, and there is
    // no blank to break at.
    Label rotulo(QRectF(0, 0, 10 * kCaractere, 12), QStringLiteral("99.999.999.999,99"));
    rotulo.font = Mono();
    rotulo.fitToBox = true;
    rotulo.autoSize = true;
    rotulo.wraps = quebra;
    std::vector<DrawOp> ops;
    QStringList avisos;
    RenderTarget target{ops, FontBook::Instance(), QPointF(0, 0), 0, &avisos};
    rotulo.Render(target);
    const auto textos = TextosDe(ops);
    ASSERT_EQ(textos.size(), quebra ? 2u : 1u);
    if (!quebra) {
      EXPECT_EQ(FontBook::Instance().Entry(textos.front()->font).font.pixelSize(),
                kMinimumLegibleHeight);
      EXPECT_TRUE(textos.front()->text.endsWith(QChar(0x2026)));
      // The content height follows the reduced font, not the height of 10 the label asked for.
      EXPECT_EQ(rotulo.ContentHeight(FontBook::Instance()),
                FontBook::Instance().Entry(textos.front()->font).lineHeight);
    }
  }
}

// A label and a memo measure, split and draw the text as it prints: a soft hyphen takes
// no room, a lone CR breaks the line, and a character no face has is drawn as the mark
// and named in the page's warnings.
TEST(TextoDosControles, IsMeasuredAndDrawnAsItPrints) {
  FontBook& fonts = FontBook::Instance();
  // The soft hyphen vanishes and the CR splits, leaving "abcd" over three characters. The text
  // width is that of the longer line, 24 units.
  Label rotulo(QRectF(0, 0, 200, 10), QStringLiteral("ab\u00ADcd\rx\u4E2Dy"));
  rotulo.font = Mono();
  rotulo.autoSize = true;
  EXPECT_DOUBLE_EQ(rotulo.TextWidth(fonts), 4 * kCaractere);
  EXPECT_DOUBLE_EQ(rotulo.ContentHeight(fonts), 2 * fonts.Get(Mono()).lineHeight);
  // Same text with U+2028, the Unicode line separator, in place of the CR: it breaks the line too.
  Memo memo(QRectF(0, 0, 200, 100), QStringLiteral("ab\u00ADcd\u2028x\u4E2Dy"));
  memo.font = Mono();
  const QStringList esperadas{QStringLiteral("abcd"), QStringLiteral("x\uFFFDy")};
  EXPECT_EQ(memo.Lines(fonts), esperadas);

  // The casts give both pointers one type, without which the braced list has no type to deduce.
  for (const Control* controle : {static_cast<const Control*>(&rotulo), static_cast<const Control*>(&memo)}) {
    std::vector<DrawOp> ops;
    QStringList avisos;
    RenderTarget target{ops, fonts, QPointF(0, 0), 0, &avisos};
    controle->Render(target);
    // The second pass adds its texts again but must not repeat the warning already in the list.
    controle->Render(target);  // warned once
    QStringList textos;
    for (const TextOp* texto : TextosDe(ops)) textos.append(texto->text);
    EXPECT_EQ(textos, esperadas + esperadas);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Caractere U+4E2D sem fonte que o desenhe: impresso como \uFFFD")});
  }
}

struct CasoAutoTamanho {
  const char* nome;
  Qt::Alignment alinhamento;
  double esquerdaEsperada;  // of a 4-character text in a 100-unit label at x 100
};

void PrintTo(const CasoAutoTamanho& caso, std::ostream* os) { *os << caso.nome; }

class RotuloAutoTamanho : public ::testing::TestWithParam<CasoAutoTamanho> {};

// The text is 24 units wide in a label from x 100 to 200. Right-aligned, it starts at 200 - 24 =
// 176; centred, at 150 - 12 = 138.
INSTANTIATE_TEST_SUITE_P(
    Casos, RotuloAutoTamanho,
    ::testing::Values(CasoAutoTamanho{"esquerda_fica", Qt::AlignLeft, 100},
                      CasoAutoTamanho{"direita_fica", Qt::AlignRight, 200 - 4 * kCaractere},
                      CasoAutoTamanho{"centro_fica", Qt::AlignHCenter, 150 - 2 * kCaractere}),
    [](const ::testing::TestParamInfo<CasoAutoTamanho>& caso) { return std::string(caso.param.nome); });

TEST_P(RotuloAutoTamanho, SizeFollowsTheTextAndTheAlignedEdgeStays) {
  // The longer line, "ABCD", sets the width and the two lines set the height; the given 100 x 30
  // box just fixes the aligned edge.
  Label rotulo(QRectF(0, 0, 100, 30), QStringLiteral("ABCD\nXY"));
  rotulo.font = Mono();
  rotulo.autoSize = true;
  rotulo.alignment = GetParam().alinhamento;
  rotulo.background = Qt::yellow;
  const double linha = FontBook::Instance().Get(Mono()).lineHeight;
  EXPECT_DOUBLE_EQ(rotulo.ContentHeight(FontBook::Instance()), 2 * linha);
  const auto ops = Desenhar(rotulo);
  // The background must be the first operation, so that the text is painted over it. Its rectangle
  // shows the size the label took.
  const auto* fundo = std::get_if<RectOp>(&ops.front());
  ASSERT_NE(fundo, nullptr);
  EXPECT_NEAR(fundo->rect.left(), GetParam().esquerdaEsperada, 1e-6);
  EXPECT_NEAR(fundo->rect.width(), 4 * kCaractere, 1e-6);
  EXPECT_NEAR(fundo->rect.height(), 2 * linha, 1e-9);
  EXPECT_EQ(TextosDe(ops).size(), 2u);
}

// A text holding {page} is flagged, since the page number is not part of the label's own text; a
// plain text is not.
TEST(Rotulo, PageFieldsAreMarkedForThePainter) {
  Label pagina(QRectF(0, 0, 50, 16), QStringLiteral("FL. {page}"));
  Label fixo(QRectF(0, 0, 50, 16), QStringLiteral("FL."));
  EXPECT_TRUE(TextosDe(Desenhar(pagina)).at(0)->pageFields);
  EXPECT_FALSE(TextosDe(Desenhar(fixo)).at(0)->pageFields);
}

// With a growth of 30, a bottom line moves whole (200 + 11 + 30 = 241), a stretched one keeps its
// top and lowers its end (200 + 12 + 30 = 242), and one with the default anchor stays from 200 to
// 212.
TEST(Linha, AnchorsFollowTheBandsGrowth) {
  Line fundo(QPointF(0, 11), QPointF(740, 11));
  fundo.anchor = VerticalAnchor::Bottom;
  Line lado(QPointF(0, 0), QPointF(0, 12));
  lado.anchor = VerticalAnchor::Stretch;
  Line fixa(QPointF(5, 0), QPointF(5, 12));
  const QLineF f = std::get<LineOp>(Desenhar(fundo, 30).at(0)).line;
  const QLineF l = std::get<LineOp>(Desenhar(lado, 30).at(0)).line;
  const QLineF x = std::get<LineOp>(Desenhar(fixa, 30).at(0)).line;
  EXPECT_EQ(f, QLineF(100, 241, 840, 241));
  EXPECT_EQ(l, QLineF(100, 200, 100, 242));
  EXPECT_EQ(x, QLineF(105, 200, 105, 212));
}

TEST(Imagem, FitsByItsMode) {
  Image imagem(QRectF(0, 0, 200, 100));
  // The pixels are left unset, as the test looks just at where the image goes.
  imagem.image = QImage(50, 50, QImage::Format_RGB32);
  imagem.fit = Image::Fit::Scale;
  // Scale keeps the proportions: the box allows 4 times the width but 2 times the height, so the
  // image becomes 100 x 100, centred at x 100 + 50.
  EXPECT_EQ(std::get<ImageOp>(Desenhar(imagem).at(0)).target, QRectF(150, 200, 100, 100));
  imagem.fit = Image::Fit::Stretch;
  EXPECT_EQ(std::get<ImageOp>(Desenhar(imagem).at(0)).target, QRectF(100, 200, 200, 100));
  imagem.fit = Image::Fit::Center;
  // Center keeps the image's own 50 x 50 and splits the spare room: 75 on either side, 25 above
  // and below.
  EXPECT_EQ(std::get<ImageOp>(Desenhar(imagem).at(0)).target, QRectF(175, 225, 50, 50));
  // A null image draws nothing, not an empty operation.
  imagem.image = QImage();
  EXPECT_TRUE(Desenhar(imagem).empty());
}

// 44 digits: an even count, so they pair up with none left over.
const QByteArray kChave = "35240612345678000190550010000012341000012345";

TEST(Code128, DigitsGoInSetCTwoToASymbol) {
  const Code128 codigo = EncodeCode128(kChave);
  ASSERT_TRUE(codigo.ok()) << codigo.error.toStdString();
  // Start C, 22 digit pairs, check character: 11 modules each; stop: 13.
  EXPECT_EQ(codigo.modules, 11 * 24 + 13);
  // A symbol character has three bars and the stop has four: 76 in all.
  EXPECT_EQ(codigo.bars.size(), 24u * 3 + 4);
  // Letters cannot go in set C: the same length in letters makes a longer symbol.
  EXPECT_GT(EncodeCode128(QByteArray(44, 'A')).modules, codigo.modules);
  // Empty data is an error, not an empty symbol.
  EXPECT_FALSE(EncodeCode128(QByteArray()).ok());
}

// The margin is taken from all four sides: x runs from 100 + 520 + 4 = 624 to 100 + 652 - 4 = 748,
// and y from 209 to 241. The bars must reach both ends, so the modules are scaled to the width
// available.
TEST(Code128, BarsFillTheRectangleInsideTheMargins) {
  Barcode barras(QRectF(520, 5, 132, 40), kChave);
  barras.margin = 4;
  const auto ops = Desenhar(barras);
  ASSERT_EQ(ops.size(), 1u);  // no text unless asked
  const BarsOp& op = std::get<BarsOp>(ops[0]);
  double esquerda = 1e9, direita = -1e9;
  for (const QRectF& barra : op.bars) {
    esquerda = std::min(esquerda, barra.left());
    direita = std::max(direita, barra.right());
    EXPECT_NEAR(barra.top(), 209, 1e-4);
    EXPECT_NEAR(barra.bottom(), 241, 1e-4);
  }
  EXPECT_NEAR(esquerda, 624, 1e-4);
  EXPECT_NEAR(direita, 748, 1e-4);

  barras.showText = true;
  // Named so that the pointers in comTexto stay valid.
  const auto opsComTexto = Desenhar(barras);
  const auto comTexto = TextosDe(opsComTexto);
  ASSERT_EQ(comTexto.size(), 1u);
  EXPECT_EQ(comTexto[0]->text, QString::fromLatin1(kChave));
  // Without data, neither bars nor text are drawn, even with showText still set.
  barras.data.clear();
  EXPECT_TRUE(Desenhar(barras).empty());
}

}  // namespace
}  // namespace danfe::motor
