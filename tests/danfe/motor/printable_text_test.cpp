#include "danfe/motor/printable_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "danfe/motor/controls.h"
#include "danfe/motor/motor_teste.h"

namespace danfe::motor {
namespace {

struct CasoTexto {
  const char* nome;
  QString entrada;
  QString impresso;
};

void PrintTo(const CasoTexto& caso, std::ostream* os) { *os << caso.nome; }

class TextoImpresso : public ::testing::TestWithParam<CasoTexto> {};

INSTANTIATE_TEST_SUITE_P(
    Casos, TextoImpresso,
    ::testing::Values(
        CasoTexto{"ascii_com_quebra", QStringLiteral("PRODUTO 1\nCFOP 5102 ~{}"),
                  QStringLiteral("PRODUTO 1\nCFOP 5102 ~{}")},
        CasoTexto{"acento_combinado_e_composto", QStringLiteral("cafe\u0301 a\u0303o"),
                  QStringLiteral("caf\u00E9 \u00E3o")},
        CasoTexto{"acento_sem_forma_composta_fica", QStringLiteral("q\u0301"), QStringLiteral("q\u0301")},
        CasoTexto{"hifen_opcional_entre_letra_e_acento", QStringLiteral("e\u00AD\u0301"),
                  QStringLiteral("\u00E9")},
        CasoTexto{"hifen_opcional_e_largura_zero", QStringLiteral("ca\u00ADsa\u200B\u200C\u200D\u2060\uFEFFs"),
                  QStringLiteral("casas")},
        CasoTexto{"tabulacao", QStringLiteral("a\tb\t\tc"), QStringLiteral("a b  c")},
        CasoTexto{"quebras_de_linha", QStringLiteral("a\r\nb\rc\nd\u2028e\u2029f\u0085g\u000Bh\u000Ci"),
                  QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni")},
        CasoTexto{"cr_lf_duplo_sao_duas_quebras", QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\n\nb")},
        CasoTexto{"controles_de_direcao",
                  QStringLiteral("\u200Ea\u200Fb\u202Ac\u202Bd\u202Ce\u202Df\u202Eg\u2066h\u2067i\u2068j\u2069"),
                  QStringLiteral("abcdefghij")},
        CasoTexto{"outros_controles", QStringLiteral("a\u0000b\u0007c\u001Bd\u007Fe\u0080f\u009Fg"),
                  QStringLiteral("abcdefg")},
        CasoTexto{"latin1_e_simbolos_ficam", QStringLiteral("Ação nº 5 \u00A0 R$ \u20AC \u2603 \U0001F600"),
                  QStringLiteral("Ação nº 5 \u00A0 R$ \u20AC \u2603 \U0001F600")}),
    [](const ::testing::TestParamInfo<CasoTexto>& caso) { return std::string(caso.param.nome); });

TEST_P(TextoImpresso, IsWhatAControlDraws) {
  const CasoTexto& caso = GetParam();
  EXPECT_EQ(PrintableText(caso.entrada), caso.impresso);
}

TEST(TextoImpressoAscii, ComesBackAsTheSameString) {
  const QString texto = QString::fromLatin1("NF-e 000.001.234 - SERIE 1\nVALOR R$ 1.234,56");
  const QString impresso = PrintableText(texto);
  EXPECT_EQ(impresso, texto);
  EXPECT_EQ(impresso.constData(), texto.constData());  // no copy for the texts of nearly every label
}

// With the font: what neither the Liberation face nor its DejaVu fallback has becomes
// the mark, named once; what either has stays (a symbol each DejaVu face has).
TEST(TextoImpressoNaFonte, MarksWhatNoFaceDraws) {
  FontBook& fonts = FontBook::Instance();
  for (const auto& [spec, simbolo] :
       {std::pair{FontSpec{}, QStringLiteral("\u2603")},
        std::pair{FontSpec{QStringLiteral("Times New Roman"), 11, true, false}, QStringLiteral("\u2660")},
        std::pair{FontSpec{QStringLiteral("Courier New"), 10, false, false}, QStringLiteral("\u2603")}}) {
    SCOPED_TRACE(spec.family.toStdString());
    const FontEntry& fonte = fonts.Get(spec);
    ASSERT_NE(fonte.face, nullptr);
    ASSERT_NE(fonte.fallback, nullptr);
    std::vector<char32_t> trocados;
    EXPECT_EQ(PrintableText(QStringLiteral("\u4E2D") + simbolo + QStringLiteral(" q\u0301 \u4E2D\uAC00\t\U00020000"),
                            fonte, &trocados),
              QStringLiteral("\uFFFD") + simbolo + QStringLiteral(" q\u0301 \uFFFD\uFFFD \uFFFD"));
    EXPECT_EQ(trocados, (std::vector<char32_t>{0x4E2D, 0xAC00, 0x20000}));
  }
  // A lone surrogate is no character: it is marked as well.
  std::vector<char32_t> trocados;
  const QString sozinho = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
  EXPECT_EQ(PrintableText(sozinho, fonts.Get(FontSpec{}), &trocados), QStringLiteral("a\uFFFDb"));
  EXPECT_EQ(trocados.size(), 1u);
  // Another family is Qt's to find glyphs for.
  const FontEntry& outra = fonts.Get(FontSpec{QStringLiteral("Outra Fonte Qualquer"), 11, false, false});
  EXPECT_EQ(PrintableText(QStringLiteral("\u4E2D"), outra, nullptr), QStringLiteral("\u4E2D"));
}

// Qt measures a character Liberation lacks with the DejaVu face the PDF draws it from.
TEST(TextoImpressoNaFonte, QtMeasuresTheFallbackFace) {
  FontBook& fonts = FontBook::Instance();
  for (const bool negrito : {false, true}) {
    const FontEntry& fonte = fonts.Get(FontSpec{QStringLiteral("Arial"), 100, negrito, false});
    ASSERT_NE(fonte.fallback, nullptr);
    for (const char32_t c : {char32_t{0x2603}, char32_t{0x1F600}, char32_t{0xFFFD}}) {
      const double esperado = 100.0 * fonte.fallback->Advance(fonte.fallback->Glyph(c)) / fonte.fallback->unitsPerEm();
      EXPECT_NEAR(fonte.metrics.horizontalAdvance(QString::fromUcs4(&c, 1)), esperado, 0.05) << uint32_t{c};
    }
  }
}

}  // namespace
}  // namespace danfe::motor
