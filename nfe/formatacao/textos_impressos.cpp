/*
 * Turns coded fields into fixed captions through constant tables. Enumerations index an array by
 * position, while integer codes are searched by number in tables that may have gaps. Codes held as
 * text are first parsed to an integer for the search, but the original text is what a failed
 * search prints. Each call returns its own string and no state is kept between calls, so the order
 * of calls does not matter.
 */
#include "nfe/formatacao/textos_impressos.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace nfe {
namespace {

// Text of an enumeration value by its position; empty outside the table.
template <typename E, std::size_t N>
std::string PorValor(const std::array<std::string_view, N>& textos, E valor) {
  // A negative value becomes a huge unsigned index, so the single comparison below rejects both
  // ends of the range.
  const auto indice = static_cast<std::size_t>(valor);
  return indice < N ? std::string(textos[indice]) : std::string();
}

// The number is stored beside its text, so a table may skip codes, as the restrictions do between
// 4 and 9.
struct TextoNumerado {
  int numero;
  std::string_view texto;
};

// The entry's text, or `semEntrada` followed by `sufixo` when no entry has the number.
std::string PorNumero(std::span<const TextoNumerado> textos, int numero,
                      std::string_view semEntrada, std::string_view sufixo) {
  for (const TextoNumerado& t : textos) {
    if (t.numero == numero) return std::string(t.texto);
  }
  // Restriction 8 has no entry and gives "8NÃO DEFINIDO".
  std::string resultado(semEntrada);
  resultado += sufixo;
  return resultado;
}

// Decimal digits only (leading zeros allowed, an optional sign); any other text, and a
// number beyond int, reads as 0 rather than wrapping onto a valid code.
int NumeroDoTexto(std::string_view texto) {
  std::size_t i = 0;
  bool negativo = false;
  if (!texto.empty() && (texto[0] == '-' || texto[0] == '+')) {
    negativo = texto[0] == '-';
    i = 1;
  }
  // Catches the empty text and a lone sign, which hold no digit.
  if (i == texto.size()) return 0;
  // Wider than int so that one more digit can be added before the limit is tested; the test runs
  // after each digit, so even a very long text stops before this overflows.
  std::int64_t valor = 0;
  for (; i < texto.size(); ++i) {
    const char c = texto[i];
    // One stray character voids the whole text: "5 " reads as 0, not 5.
    if (c < '0' || c > '9') return 0;
    valor = valor * 10 + (c - '0');
    if (valor > std::numeric_limits<int>::max()) return 0;
  }
  // The limit applies to the magnitude, so the lowest int, "-2147483648", also reads as 0.
  return static_cast<int>(negativo ? -valor : valor);
}

// Suffixes for PorNumero; the second also stands alone as the answer of TextoCondicaoVIN.
constexpr std::string_view kNaoDefinido = "NÃO DEFINIDO";
constexpr std::string_view kNaoDefinida = "NÃO DEFINIDA";

// Indexed by the enumeration's position, not by the printed digit: position 5 prints "9 - SEM
// FRETE". Reordering either side would print wrong captions without any error.
constexpr std::array<std::string_view, 6> kModalidadeFrete{"0 - EMITENTE",  "1 - DEST/REM",
                                                           "2 - TERCEIROS", "3 - PROP/REMT",
                                                           "4 - PROP/DEST", "9 - SEM FRETE"};

constexpr std::array<std::string_view, 5> kIndicadorProcesso{
    "SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "OUTROS"};

// Position 0 prints code 1 and position 3 prints code 0, so the order here must follow the
// enumeration and not be sorted by code.
constexpr std::array<std::string_view, 4> kTipoOperacao{
    "1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA", "0-OUTROS"};

// The position is one less than the printed code.
constexpr std::array<std::string_view, 3> kCondicaoVeiculo{"1-ACABADO", "2-INACABADO",
                                                           "3-SEMI-ACABADO"};

constexpr std::array<std::string_view, 2> kTipoArma{"0-USO PERMITIDO", "1-USO RESTRITO"};

// Zero is a real entry here, unlike in the other numbered tables; 5 to 8 fall through to the
// fall-back text.
constexpr TextoNumerado kRestricao[] = {{0, "0-NÃO HÁ"},
                                        {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                                        {2, "2-RESERVA DE DOMICÍLIO"},
                                        {3, "3-RESERVA DE DOMÍNIO"},
                                        {4, "4-PENHOR DE VEÍCULOS"},
                                        {9, "9-OUTRAS"}};

// The leading zero belongs to the caption alone: 1 prints "01-PASSAGEIRO", but an unknown 9 prints
// "9NÃO DEFINIDA".
constexpr TextoNumerado kEspecie[] = {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"},  {3, "03-MISTO"},
                                      {4, "04-CORRIDA"},    {5, "05-TRAÇÃO"}, {6, "06-ESPECIAL"},
                                      {7, "07-COLEÇÃO"}};

// No entry may be numbered 0, because NumeroDoTexto returns 0 for unreadable text and such text
// would then print as that colour.
constexpr TextoNumerado kCorDenatran[] = {
    {1, "01-AMARELO"}, {2, "02-AZUL"},    {3, "03-BEGE"},      {4, "04-BRANCA"},
    {5, "05-CINZA"},   {6, "06-DOURADA"}, {7, "07-GRENÁ"},     {8, "08-LARANJA"},
    {9, "09-MARROM"},  {10, "10-PRATA"},  {11, "11-PRETA"},    {12, "12-ROSA"},
    {13, "13-ROXA"},   {14, "14-VERDE"},  {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};

constexpr TextoNumerado kTipoVeiculo[] = {{1, "01-BICICLETA"},
                                          {2, "02-CICLOMOTOR"},
                                          {3, "03-MOTONETA"},
                                          {4, "04-MOTOCICLETA"},
                                          {5, "05-TRICICLO"},
                                          {6, "06-AUTOMÓVEL"},
                                          {7, "07-MICROONIBUS"},
                                          {8, "08-ONIBUS"},
                                          {9, "09-BONDE"},
                                          {10, "10-REBOQUE"},
                                          {11, "11-SEMI-REBOQUE"},
                                          {12, "12-CHARRETE"},
                                          {13, "13-CAMIONETA"},
                                          {14, "14-CAMINHÃO"},
                                          {15, "15-CARROÇA"},
                                          {16, "16-CARRO DE MÃO"},
                                          {17, "17-CAMINHÃO TRATOR"},
                                          {18, "18-TRATOR DE RODAS"},
                                          {19, "19-TRATOR DE ESTEIRAS"},
                                          {20, "20-TRATOR MISTO"},
                                          {21, "21-QUADRICICLO"},
                                          {22, "22-CHASSI/PLATAFORMA"},
                                          {23, "23-CAMINHONETE"},
                                          {24, "24-SIDE-CAR"},
                                          {25, "25-UTILITÁRIO"},
                                          {26, "26-MOTOR-CASA"}};

// Searched through NumeroDoTexto as the colours are, so 0 must stay unused here too.
constexpr TextoNumerado kCombustivel[] = {{1, "01-ÁLCOOL"},
                                          {2, "02-GASOLINA"},
                                          {3, "03-DIESEL"},
                                          {4, "04-GASOGÊNIO"},
                                          {5, "05-GÁS METANO"},
                                          {6, "06-ELETRICO/F INTERNA"},
                                          {7, "07-ELETRICO/F EXTERNA"},
                                          {8, "08-GASOLINA/GNC"},
                                          {9, "09-ÁLCOOL/GNC"},
                                          {10, "10-DIESEL / GNC"},
                                          {11, "11-VIDE CAMPO OBSERVAÇÃO"},
                                          {12, "12-ÁLCOOL/GNV"},
                                          {13, "13-GASOLINA/GNV"},
                                          {14, "14-DIESEL/GNV"},
                                          {15, "15-GÁS NATURAL VEICULAR"},
                                          {16, "16-ÁLCOOL/GASOLINA"},
                                          {17, "17-GASOLINA/ÁLCOOL/GNV"},
                                          {18, "18-GASOLINA/ELÉTRICO"}};

}  // namespace

std::string TextoModalidadeFrete(TvxModalidadeFrete modFrete) {
  return PorValor(kModalidadeFrete, modFrete);
}

std::string TextoIndicadorProcesso(TvxIndicadorProcesso indProc) {
  return PorValor(kIndicadorProcesso, indProc);
}

std::string TextoTipoOperacaoVeiculo(TvxTipoOperacao tpOP) { return PorValor(kTipoOperacao, tpOP); }

std::string TextoCondicaoVeiculo(TvxCondicaoVeiculo condVeic) {
  return PorValor(kCondicaoVeiculo, condVeic);
}

std::string TextoTipoArma(TvxTipoArma tpArma) { return PorValor(kTipoArma, tpArma); }

// The text is compared as it comes, so "R " with a blank is not recognised. The unknown code
// itself is not printed, unlike in the numbered fields.
std::string TextoCondicaoVIN(std::string_view VIN) {
  if (VIN == "R") return "R-REMARCADO";
  if (VIN == "N") return "N-NORMAL";
  return std::string(kNaoDefinida);
}

std::string TextoRestricaoVeiculo(int tpRest) {
  // The temporary string lives until the call ends and PorNumero copies it into its result, so
  // passing it as a view is sound.
  return PorNumero(kRestricao, tpRest, std::to_string(tpRest), kNaoDefinido);
}

std::string TextoEspecieVeiculo(int espVeic) {
  return PorNumero(kEspecie, espVeic, std::to_string(espVeic), kNaoDefinida);
}

std::string TextoTipoVeiculo(int tpVeic) {
  return PorNumero(kTipoVeiculo, tpVeic, std::to_string(tpVeic), kNaoDefinido);
}

// "05" and "5" find the same entry; "99" gives "99NÃO DEFINIDA", and an empty field gives the
// suffix alone.
std::string TextoCorDenatran(std::string_view cCorDENATRAN) {
  return PorNumero(kCorDenatran, NumeroDoTexto(cCorDENATRAN), cCorDENATRAN, kNaoDefinida);
}

// The field's own text is echoed rather than the parsed number, so "020" keeps its zeros and gives
// "020NÃO DEFINIDO".
std::string TextoCombustivelVeiculo(std::string_view tpComb) {
  return PorNumero(kCombustivel, NumeroDoTexto(tpComb), tpComb, kNaoDefinido);
}

}  // namespace nfe
