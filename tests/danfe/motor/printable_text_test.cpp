#include "danfe/motor/printable_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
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

const FontSpec kFamilias[] = {FontSpec{}, FontSpec{QStringLiteral("Times New Roman"), 11, true, false},
                               FontSpec{QStringLiteral("Courier New"), 10, false, true}};

// With the font: what neither the Liberation face nor its DejaVu fallbacks have becomes
// the mark, named once; what any has stays. Serif and mono reach DejaVu Sans for what
// their own DejaVu design lacks (the snowman, the emoji).
TEST(TextoImpressoNaFonte, MarksWhatNoFaceDraws) {
  FontBook& fonts = FontBook::Instance();
  for (const FontSpec& spec : kFamilias) {
    SCOPED_TRACE(spec.family.toStdString());
    const FontEntry& fonte = fonts.Get(spec);
    ASSERT_NE(fonte.face, nullptr);
    ASSERT_FALSE(fonte.fallbacks.empty());
    std::vector<char32_t> trocados;
    EXPECT_EQ(PrintableText(QStringLiteral("\u4E2D\u2603 q\u0301 \u4E2D\uAC00\t\U00020000 \U0001F600"), fonte,
                            &trocados),
              QStringLiteral("\uFFFD\u2603 q\u0301 \uFFFD\uFFFD \uFFFD \U0001F600"));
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

// Qt measures a character with the face the PDF draws it from: the Liberation face when
// it has it, else the first fallback that has it.
TEST(TextoImpressoNaFonte, QtMeasuresTheFallbackFace) {
  FontBook& fonts = FontBook::Instance();
  for (FontSpec spec : kFamilias) {
    spec.height = 100;
    SCOPED_TRACE(spec.family.toStdString());
    const FontEntry& fonte = fonts.Get(spec);
    for (const char32_t c : {char32_t{0x2603}, char32_t{0x1F600}, char32_t{0xFFFD}, char32_t{0x2660}}) {
      std::vector<const TrueTypeFace*> faces{fonte.face};
      faces.insert(faces.end(), fonte.fallbacks.begin(), fonte.fallbacks.end());
      double esperado = -1;
      for (const TrueTypeFace* face : faces)
        if (const uint16_t glifo = face->Glyph(c); glifo != 0 && esperado < 0)
          esperado = 100.0 * face->Advance(glifo) / face->unitsPerEm();
      ASSERT_GT(esperado, 0) << uint32_t{c};
      EXPECT_NEAR(fonte.metrics.horizontalAdvance(QString::fromUcs4(&c, 1)), esperado, 0.05) << uint32_t{c};
    }
  }
}

}  // namespace
}  // namespace danfe::motor
