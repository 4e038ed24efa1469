/*
 * Checks the printed forms of Brazilian documents, postal codes, phone numbers and access keys,
 * with tables of inputs and exact outputs. The masks differ in what they do with a wrong length:
 * the CPF, CNPJ and CEP ones pad or cut to fit, MascaraCNPJCPF leaves the text without a mask, and
 * the telephone one picks its shape from the digits present. AplicarMascaraNumerica is tested as
 * the general form, with the mask given by the caller.
 */
#include "nfe/formatacao/mascaras.h"

#include <gtest/gtest.h>

namespace nfe {
namespace {

struct Caso {
  const char* entrada;
  const char* saida;
};

TEST(MascaraCPF, PadsOrCutsToElevenDigits) {
  // Zeros are added on the left but extra digits are cut on the right: "123" ends up as 001-23,
  // and fifteen digits keep their first eleven.
  const Caso casos[] = {
      {"12345678909", "123.456.789-09"},
      {"123", "000.000.001-23"},
      {"123.456.789-09", "123.456.789-09"},
      {"123456789091234", "123.456.789-09"},
      {"", "000.000.000-00"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascaraCPF(c.entrada), c.saida) << c.entrada;
}

TEST(MascaraCNPJ, PadsOrCutsToFourteenDigits) {
  // The thirteen digits of "1222333000181" gain one zero in front, giving 01.222.333/0001-81.
  // Punctuation already in the input is not counted.
  const Caso casos[] = {
      {"11222333000181", "11.222.333/0001-81"},
      {"11.222.333/0001-81", "11.222.333/0001-81"},
      {"1222333000181", "01.222.333/0001-81"},
      {"abc", "00.000.000/0000-00"},
      // Since 2026 the root and branch may be letters, and they keep their places.
      {"PC3D315K000193", "PC.3D3.15K/0001-93"},
      {"12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"XT.9CD.VWJ/0001-72", "XT.9CD.VWJ/0001-72"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascaraCNPJ(c.entrada), c.saida) << c.entrada;
}

TEST(MascaraCNPJCPF, ChoosesTheFormByDigitCountAndPrintsAnyOtherCountAsWritten) {
  // Fourteen characters take the CNPJ form and eleven digits the CPF form. Eleven characters with
  // a letter, as in "1234567890A", fit neither and come out unmasked, and outer spaces are
  // dropped.
  const Caso casos[] = {
      {"", ""},
      {"sem digitos", ""},
      {"12345678909", "123.456.789-09"},
      {"123.456.789-09", "123.456.789-09"},
      {"11.222.333/0001-81", "11.222.333/0001-81"},
      // Chosen by length, not by "all digits": a CNPJ with letters is never a CPF.
      {"XT9CDVWJ000172", "XT.9CD.VWJ/0001-72"},
      {"UGVG75BM000152", "UG.VG7.5BM/0001-52"},
      // Neither a CNPJ nor a CPF: padded or cut, it would be a well-formed other number.
      {"1122233300018", "1122233300018"},
      {"123456789012", "123456789012"},
      {" 123 ", "123"},
      {"9CDVWJ000172", "9CDVWJ000172"},
      {"1234567890A", "1234567890A"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(MascaraCNPJCPF(c.entrada), c.saida) << c.entrada;
    const std::string_view saida = c.saida;
    // The expected answer is read from the printed form: empty, or holding a dot or dash, means
    // maskable. This works while no unmasked output in the table contains either character.
    EXPECT_EQ(DocumentoMascaravel(c.entrada),
              saida.empty() || saida.find_first_of(".-") != saida.npos)
        << c.entrada;
  }
}

TEST(MascaraCEP, OldFiveDigitFormGetsZeroSuffix) {
  // Up to five digits are padded to five and followed by 000, so "123" gives 00123-000. Seven are
  // padded to eight instead, and a ninth digit is cut.
  const Caso casos[] = {
      {"01310-100", "01310-100"}, {"12345", "12345-000"},   {"123", "00123-000"},
      {"", "00000-000"},          {"1310100", "01310-100"}, {"123456789", "12345-678"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascaraCEP(c.entrada), c.saida) << c.entrada;
}

TEST(MascaraCEPNumero, RestoresTheLeadingZeroLostByTheInteger) {
  // 1310100 has seven digits as a number and gets its zero back; the sign of a negative value is
  // ignored.
  const struct {
    std::int32_t cep;
    const char* saida;
  } casos[] = {
      {0, "00000-000"},
      {1310100, "01310-100"},
      {12345678, "12345-678"},
      {-1310100, "01310-100"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascaraCEPNumero(c.cep), c.saida) << c.cep;
}

TEST(MascaraTelefone, ChoosesTheMaskBySignificantDigits) {
  // The leading zero decides several rows. In "011 3333-4444" it is dropped, leaving ten digits
  // with area code 11, but 0800 and 0300 numbers keep it. In "55011999998888" the zero after 55
  // goes, which leaves 55, 11 and a nine-digit number. A number of zeros alone prints nothing,
  // even though "1234" is padded to eight digits.
  const struct {
    const char* telefone;
    const char* ddd;
    const char* saida;
  } casos[] = {
      {"(11) 3333-4444", "", "(11)3333-4444"},
      {"11999998888", "", "(11)99999-8888"},
      {"3333-4444", "", "3333-4444"},
      {"999998888", "", "99999-8888"},
      {"0800 123 4567", "", "0800-123-4567"},
      {"0300 100 1234", "", "0300-100-1234"},
      {"011 3333-4444", "", "(11)3333-4444"},
      {"551133334444", "", "+55(11)3333-4444"},
      {"5511999998888", "", "+55(11)99999-8888"},
      // More than twelve digits: zeros after the country code are dropped.
      {"55011999998888", "", "+55(11)99999-8888"},
      {"5501133334444", "", "+55(11)3333-4444"},
      {"000", "", ""},
      {"0", "", ""},
      {"", "", ""},
      {"sem numero", "11", ""},
      {"3333-4444", "11", "(11)3333-4444"},
      {"99999-8888", "21", "(21)99999-8888"},
      {"3333-4444", "113", "(11)3333-4444"},  // only two characters of the code
      {"1133334444", "21", "(11)3333-4444"},  // ten digits already carry their code
      // Without the leading zero, a 00 in the middle is an ordinary area code.
      {"8001234567", "", "(80)0123-4567"},
      {"1234", "", "0000-1234"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(MascaraTelefone(c.telefone, c.ddd), c.saida) << c.telefone << " / " << c.ddd;
  }
}

TEST(AplicarMascaraNumerica, FillsPlaceholdersFromTheRight) {
  // Filling from the right puts missing zeros at the front: ten digits in eleven places turn 800
  // into 0800. Extra characters are lost from the front, so "1234567890" in four places leaves
  // 7890, the opposite end from MascaraCPF. Letters fill places as digits do.
  const struct {
    const char* digitos;
    const char* mascara;
    const char* saida;
  } casos[] = {
      {"8001234567", "****-***-****", "0800-123-4567"},
      {"123", "****-****", "0000-0123"},
      {"  123\t", "****-****", "0000-0123"},
      {"1234567890", "****", "7890"},
      {"12", "", ""},
      {"", "(**)", "(00)"},
      {"ab", "*-*", "a-b"},
      {"çã", "**", "çã"},  // a placeholder takes a whole character
      {"xçã", "*", "ã"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(AplicarMascaraNumerica(c.digitos, c.mascara), c.saida)
        << c.digitos << " " << c.mascara;
  }
}

TEST(AgruparChaveAcesso, GroupsDigitsInFours) {
  // Groups are counted from the left, so a short remainder stands last, as in "1234 5". A leading
  // "NFe" is dropped, spaces already present are not doubled, and the letters of a CNPJ inside the
  // key stay in place.
  const Caso casos[] = {
      {"35180311222333000181550010000012341000012345",
       "3518 0311 2223 3300 0181 5500 1000 0012 3410 0001 2345"},
      {"NFe35180311222333000181550010000012341000012345",
       "3518 0311 2223 3300 0181 5500 1000 0012 3410 0001 2345"},
      {"3518 0311 2223", "3518 0311 2223"},
      {"12345", "1234 5"},
      {"1234", "1234"},
      {"", ""},
      {"522507PC3D315K000193550010000000011000000018",
       "5225 07PC 3D31 5K00 0193 5500 1000 0000 0110 0000 0018"},
      {"NFe522507PC3D315K000193550010000000011000000018",
       "5225 07PC 3D31 5K00 0193 5500 1000 0000 0110 0000 0018"},
  };
  for (const auto& c : casos) EXPECT_EQ(AgruparChaveAcesso(c.entrada), c.saida) << c.entrada;
}

}  // namespace
}  // namespace nfe
