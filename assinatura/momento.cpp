/*
 * Turns the date text of an invoice into a UTC instant, or into nothing when the text departs from
 * the accepted shapes. Fields are read at fixed positions, date first, so a bare date returns
 * early; a full time is built as local time and then shifted by its offset.
 */
#include "assinatura/momento.h"

#include <charconv>

namespace assinatura {
namespace {

constexpr std::chrono::minutes kBrasilia{-3 * 60};

// Checks the bounds before reading and takes digits alone, since from_chars would accept a minus
// sign or stop early at a letter. valor changes only on success.
bool Numero(std::string_view texto, std::size_t inicio, std::size_t tamanho, int& valor) {
  if (inicio + tamanho > texto.size()) return false;
  for (std::size_t i = inicio; i < inicio + tamanho; ++i)
    if (texto[i] < '0' || texto[i] > '9') return false;
  std::from_chars(texto.data() + inicio, texto.data() + inicio + tamanho, valor);
  return true;
}

}  // namespace

std::optional<std::chrono::sys_seconds> MomentoDoTexto(std::string_view texto) {
  using namespace std::chrono;
  int ano = 0, mes = 0, dia = 0;
  if (!Numero(texto, 0, 4, ano) || texto.size() < 10 || texto[4] != '-' || !Numero(texto, 5, 2, mes) ||
      texto[7] != '-' || !Numero(texto, 8, 2, dia))
    return std::nullopt;
  const year_month_day data{year{ano}, month{static_cast<unsigned>(mes)}, day{static_cast<unsigned>(dia)}};
  if (!data.ok()) return std::nullopt;
  const sys_seconds meiaNoite{sys_days{data}};
  if (texto.size() == 10) return meiaNoite + hours{12} - kBrasilia;

  int hora = 0, minuto = 0, segundo = 0;
  if (texto.size() < 19 || texto[10] != 'T' || !Numero(texto, 11, 2, hora) || texto[13] != ':' ||
      !Numero(texto, 14, 2, minuto) || texto[16] != ':' || !Numero(texto, 17, 2, segundo) || hora > 23 ||
      minuto > 59 || segundo > 60)
    return std::nullopt;
  const sys_seconds local = meiaNoite + hours{hora} + minutes{minuto} + seconds{segundo};
  const std::string_view fuso = texto.substr(19);
  if (fuso.empty()) return local - kBrasilia;
  if (fuso == "Z") return local;
  int horasFuso = 0, minutosFuso = 0;
  if (fuso.size() != 6 || (fuso[0] != '+' && fuso[0] != '-') || !Numero(fuso, 1, 2, horasFuso) || fuso[3] != ':' ||
      !Numero(fuso, 4, 2, minutosFuso) || horasFuso > 14 || minutosFuso > 59)
    return std::nullopt;
  // East of Greenwich is positive, so subtracting gives UTC: for 10:00:00-03:00 the offset is -180
  // minutes and the result 13:00:00 UTC.
  const minutes deslocamento{(fuso[0] == '-' ? -1 : 1) * (horasFuso * 60 + minutosFuso)};
  return local - deslocamento;
}

}  // namespace assinatura
