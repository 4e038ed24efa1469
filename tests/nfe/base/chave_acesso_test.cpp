/*
 * Checks how CNPJs and 44-character access keys are recognised, verified and taken apart, with
 * letters as well as digits. Form and check digit are tested as separate questions: a CNPJ is
 * valid only when both hold, while a key is read on its form alone and reports its digit through
 * DigitoConfere. The other ways of reading a key, from a file name, an Id or typed text, must all
 * arrive at the same normalised text.
 */
#include "nfe/base/chave_acesso.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "nfe/base/cnpj.h"

namespace nfe {
namespace {

TEST(CNPJ, CheckDigitsOfNumericAndAlphanumericCNPJs) {
  // The registry's published examples, and a numeric CNPJ whose digits are as before.
  for (const char* cnpj :
       {"12ABC34501DE35", "PC3D315K000193", "XT9CDVWJ000172", "UGVG75BM000152", "11222333000181"}) {
    const std::string texto = cnpj;
    EXPECT_EQ(DigitosVerificadoresCNPJ(texto.substr(0, 12)), texto.substr(12)) << cnpj;
    EXPECT_TRUE(CNPJValido(texto)) << cnpj;
  }
}

TEST(CNPJ, RefusesWrongDigitsAndCharactersOutsideTheForm) {
  // The column forma tells the two kinds of refusal apart: 12ABC34501DE36 has the right form but
  // should end in 35, while a lower-case or punctuated CNPJ already fails on form. CNPJValido must
  // refuse every row.
  const struct {
    const char* texto;
    bool forma;
  } casos[] = {
      {"12ABC34501DE36", true},   // second check digit wrong
      {"PC3D315K000139", true},   // check digits swapped
      {"pc3d315k000193", false},  // the registry issues upper case only
      {"PC3D315K0001A3", false},  // check digits are digits
      {"PC3D315K00019", false},   // 13 characters
      {"PC.3D3.15K/0001-93", false},
      {"", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormaDeCNPJ(c.texto), c.forma) << c.texto;
    EXPECT_FALSE(CNPJValido(c.texto)) << c.texto;
  }
  // A character outside the form gives no digits at all, rather than digits computed from the
  // rest.
  EXPECT_EQ(DigitosVerificadoresCNPJ("PC3D315K00-1"), std::nullopt);
}

TEST(ChaveAcesso, CheckDigitWithLettersValuedByTheirCode) {
  const struct {
    const char* chave;
    char digito;
  } casos[] = {
      {"522507PC3D315K000193550010000000011000000018", '8'},
      {"261808PC3D315K000193550010000016871192213336", '6'},
      {"35180834128745000152550010000474281920007498", '8'},  // a real numeric key
      {"41170706117473000150550010000463202612756525", '5'},
  };
  for (const auto& c : casos) {
    const std::string chave = c.chave;
    // The digit is computed from the first 43 characters and compared with the 44th, which is not
    // passed in.
    EXPECT_EQ(DigitoVerificadorChave(chave.substr(0, 43)), c.digito) << chave;
    const std::optional<ChaveAcesso> lida = ChaveAcesso::Ler(chave);
    ASSERT_TRUE(lida) << chave;
    EXPECT_TRUE(lida->DigitoConfere()) << chave;
  }
  // A key of the right form whose last character is not its check digit is still a
  // key: nothing that reads invoices refuses one for that.
  const std::optional<ChaveAcesso> errada =
      ChaveAcesso::Ler("522507PC3D315K000193550010000000011000000017");
  ASSERT_TRUE(errada);
  EXPECT_FALSE(errada->DigitoConfere());
}

TEST(ChaveAcesso, LettersOnlyWhereTheIssuerCNPJsRootAndBranchAre) {
  // Counting from 1, letters may stand at positions 7 to 18, the CNPJ without its check digits; 19
  // and 20 must be digits. The second row puts 0 in place of P and keeps the final 8, as only the
  // form is judged here.
  const struct {
    const char* texto;
    bool chave;
  } casos[] = {
      {"522507PC3D315K000193550010000000011000000018", true},
      {"5225070C3D315K000193550010000000011000000018", true},
      {"52250APC3D315K000193550010000000011000000018", false},  // position 6
      {"522507PC3D315K0001A3550010000000011000000018", false},  // CNPJ check digit
      {"522507PC3D315K000193550010000000011000000A18", false},
      {"522507pc3d315k000193550010000000011000000018", false},
      {"522507PC3D315K00019355001000000001100000001", false},   // 43
      {"522507PC3D315K0001935500100000000110000000180", false}, // 45
      {"", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormaDeChaveAcesso(c.texto), c.chave) << c.texto;
    EXPECT_EQ(ChaveAcesso::Ler(c.texto).has_value(), c.chave) << c.texto;
  }
}

TEST(ChaveAcesso, FromAFileNameAnIdAndWhatAPersonTypes) {
  const std::string chave = "522507PC3D315K000193550010000000011000000018";
  const struct {
    const char* nome;
    std::optional<ChaveAcesso> lida;
  } casos[] = {
      {"NoInicio <key>-nfe.xml", ChaveAcesso::NoInicio(chave + "-nfe.xml")},
      {"NoInicio <key>", ChaveAcesso::NoInicio(chave)},
      {"DoId NFe<key>", ChaveAcesso::DoId("NFe" + chave)},
      {"DoId nfe<key>", ChaveAcesso::DoId("nfe" + chave)},
      {"DoId <key> without prefix", ChaveAcesso::DoId(chave)},
      {"Digitada lower case", ChaveAcesso::Digitada("522507pc3d315k000193550010000000011000000018")},
      {"Digitada as printed",
       ChaveAcesso::Digitada("5225 07PC 3D31 5K00 0193 5500 1000 0000 0110 0000 0018")},
  };
  for (const auto& c : casos) {
    // The readers already ran while the table was built; this stops before an empty result is
    // dereferenced.
    ASSERT_TRUE(c.lida) << c.nome;
    EXPECT_EQ(c.lida->Texto(), chave) << c.nome;
  }
  const ChaveAcesso lida = *ChaveAcesso::Ler(chave);
  // The key opens with 52, then 2507, then the 14 characters of the CNPJ, which keeps its letters.
  EXPECT_EQ(lida.UF(), 52);
  EXPECT_EQ(lida.AnoMes(), 2507);
  EXPECT_EQ(lida.CNPJEmitente(), "PC3D315K000193");

  // Only 25 characters of the key stand before the hyphen, too few for a key.
  EXPECT_FALSE(ChaveAcesso::NoInicio("522507PC3D315K00019355001-nfe.xml"));
  EXPECT_FALSE(ChaveAcesso::NoInicio("NFe" + chave));  // a file name is not an Id
  EXPECT_FALSE(ChaveAcesso::DoId("NFe"));
  // Typed keys may hold spaces and lower-case letters, as in the table above, but hyphens between
  // the groups are refused.
  EXPECT_FALSE(ChaveAcesso::Digitada("5225-07PC-3D31-5K00-0193-5500-1000-0000-0110-0000-0018"));
}

}  // namespace
}  // namespace nfe
