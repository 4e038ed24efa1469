/*
 * Converts between calendar fields and dt day counts. Both directions pass through whole days
 * since 1970-01-01, shifted by kDiaZero, and the time of day is handled in integer milliseconds.
 * To encode a full moment, take CodificarData and CodificarHora and join them with
 * CombinarDataHora, whose sign rule DecodificarDataHora relies on. Encoding rejects fields out of
 * range, while decoding checks nothing.
 */
#include "nfe/base/data_hora.h"

#include <cmath>
#include <cstdint>

#include "nfe/base/erros.h"

namespace nfe {

namespace {

constexpr std::int64_t kMsPorDia = 86400000;

bool Bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int DiasNoMes(int ano, int mes) {
  static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && Bissexto(ano) ? 29 : kDias[mes - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DiasDesdeEpocaCivil(std::int64_t ano, int mes, int dia) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  ano -= mes <= 2;
  const std::int64_t era = (ano >= 0 ? ano : ano - 399) / 400;
  const std::int64_t anoDaEra = ano - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
  // 61 for May.
  const std::int64_t diaDoAno = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
  const std::int64_t diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
  return era * 146097 + diaDaEra - 719468;
}

void CivilDeDias(std::int64_t dias, int& ano, int& mes, int& dia) {
  // Undoes DiasDesdeEpocaCivil step by step, so the constants of the two must change together.
  dias += 719468;
  const std::int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
  const std::int64_t diaDaEra = dias - era * 146097;
  const std::int64_t anoDaEra =
      (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
  const std::int64_t diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
  const std::int64_t mp = (5 * diaDoAno + 2) / 153;
  dia = static_cast<int>(diaDoAno - (153 * mp + 2) / 5 + 1);
  mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  ano = static_cast<int>(anoDaEra + era * 400 + (mes <= 2));
}

// 1899-12-30, day 0 of dt, counted from 1970-01-01. Constant so that dates encoded
// while other files initialise their globals are right too.
constexpr std::int64_t kDiaZero = DiasDesdeEpocaCivil(1899, 12, 30);

}  // namespace

dt CodificarData(int ano, int mes, int dia) {
  // The month is tested before DiasNoMes runs, because that function uses it as an array index.
  if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > DiasNoMes(ano, mes)) {
    throw EConvertError("Invalid argument to date encode");
  }
  // kDiaZero is -25569, so 1970-01-01 encodes as 0 + 25569 = 25569.
  return static_cast<dt>(DiasDesdeEpocaCivil(ano, mes, dia) - kDiaZero);
}

dt CodificarHora(int hora, int minuto, int segundo, int milissegundo) {
  if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 ||
      milissegundo < 0 || milissegundo > 999) {
    throw EConvertError("Invalid argument to time encode");
  }
  const std::int64_t ms = ((hora * 60LL + minuto) * 60 + segundo) * 1000 + milissegundo;
  return static_cast<dt>(ms) / kMsPorDia;
}

// Day -1 at 06:00 must give -1 - 0.25 = -1.25; adding would give -0.75, which decodes as day 0 at
// 18:00.
dt CombinarDataHora(dt data, dt hora) { return data < 0 ? data - hora : data + hora; }

DataHoraPartes DecodificarDataHora(dt valor) {
  // Truncates towards zero instead of flooring: -1.25 gives day -1 and, from the absolute
  // remainder 0.25, 21600000 ms or 06:00. Flooring would give day -2.
  std::int64_t dias = static_cast<std::int64_t>(std::trunc(valor));
  std::int64_t ms = std::llround(std::fabs(valor - static_cast<dt>(dias)) * kMsPorDia);
  if (ms >= kMsPorDia) {
    // Rounding reached the next midnight, which lies away from day 0.
    ms -= kMsPorDia;
    dias += valor < 0 ? -1 : 1;
  }
  DataHoraPartes partes{};
  CivilDeDias(dias + kDiaZero, partes.ano, partes.mes, partes.dia);
  partes.milissegundo = static_cast<int>(ms % 1000);
  partes.segundo = static_cast<int>(ms / 1000 % 60);
  partes.minuto = static_cast<int>(ms / 60000 % 60);
  // No modulo is needed, since the carry above leaves ms below one day and the hour at 23 or less.
  partes.hora = static_cast<int>(ms / 3600000);
  return partes;
}

}  // namespace nfe
