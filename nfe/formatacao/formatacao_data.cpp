#include "nfe/formatacao/formatacao_data.h"

#include <cmath>
#include <cstddef>

#include "nfe/base/data_hora.h"

namespace nfe {
namespace {

// Day counts of 1 January of year 1 and of the day after 31 December 9999: the range
// the calendar decoder is defined on.
constexpr dt kPrimeiroDia = -693593.0;
constexpr dt kDepoisDoUltimoDia = 2958466.0;

char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void AnexarNumero(std::string& saida, int valor, int largura) {
  const std::string digitos = std::to_string(valor);
  for (int i = static_cast<int>(digitos.size()); i < largura; ++i) saida += '0';
  saida += digitos;
}

// How many characters from `i` repeat the (case-folded) letter at `i`.
std::size_t Repeticoes(std::string_view mascara, std::size_t i) {
  std::size_t fim = i + 1;
  while (fim < mascara.size() && Minuscula(mascara[fim]) == Minuscula(mascara[i])) ++fim;
  return fim - i;
}

}  // namespace

std::string FormatarDataHoraBR(std::string_view mascara, dt valor) {
  // The fraction of a negative count is a time of that same day, so the day is the
  // truncated value; NaN fails both comparisons.
  const dt dia = std::trunc(valor);
  if (!(dia >= kPrimeiroDia && dia < kDepoisDoUltimoDia)) return {};
  if (mascara.empty()) mascara = "DD/MM/YYYY hh:nn:ss";
  const DataHoraPartes p = DecodificarDataHora(valor);

  std::string saida;
  saida.reserve(mascara.size() + 4);
  std::size_t i = 0;
  while (i < mascara.size()) {
    const char letra = Minuscula(mascara[i]);
    const std::size_t repete = Repeticoes(mascara, i);
    int campo = 0;
    switch (letra) {
      case 'd':
        campo = p.dia;
        break;
      case 'm':
        campo = p.mes;
        break;
      case 'h':
        campo = p.hora;
        break;
      case 'n':
        campo = p.minuto;
        break;
      case 's':
        campo = p.segundo;
        break;
      case 'y':
        if (repete >= 4) {
          AnexarNumero(saida, p.ano, 4);
          i += 4;
        } else if (repete >= 2) {
          AnexarNumero(saida, p.ano % 100, 2);
          i += 2;
        } else {
          saida += mascara[i++];
        }
        continue;
      default:
        saida += mascara[i++];
        continue;
    }
    const int largura = repete >= 2 ? 2 : 1;
    AnexarNumero(saida, campo, largura);
    i += static_cast<std::size_t>(largura);
  }
  return saida;
}

std::string FormatarDataBR(std::string_view mascara, dt valor) {
  return FormatarDataHoraBR(mascara.empty() ? std::string_view("DD/MM/YYYY") : mascara,
                            std::trunc(valor));
}

}  // namespace nfe
