/*
 * Builds the callbacks that LeitorDeOpcoes runs on a value: each stores the parsed result and
 * returns an empty string, or returns the Portuguese reason for refusing it. The callbacks hold
 * their destinations by reference, so those variables must still exist when the reader runs.
 * Dates, months and amounts are parsed by the archive's functions; when a date or month is
 * refused, its text is examined again here to word the reason.
 */
#include "cli/valores_opcoes.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <limits>

namespace cli {
namespace {

// The number written in texto[inicio, inicio + tamanho), whose characters are digits.
int Numero(const std::string& texto, std::size_t inicio, std::size_t tamanho) {
  int valor = 0;
  std::from_chars(texto.data() + inicio, texto.data() + inicio + tamanho, valor);
  return valor;
}

std::string SemMes(int mes) { return "não há mês " + std::to_string(mes); }

// Why archive::LerData refused `texto`.
std::string MotivoDaData(const std::string& texto) {
  // The fixed positions read below depend on this shape: year at 0, month at 5, day at 8.
  static const QRegularExpression kForma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  if (!kForma.match(QString::fromStdString(texto)).hasMatch())
    return "a data se escreve AAAA-MM-DD";
  const int ano = Numero(texto, 0, 4), mes = Numero(texto, 5, 2), dia = Numero(texto, 8, 2);
  // QDate has no year 0, so the count of days below would not work for it.
  if (ano == 0) return "não há ano 0000";
  if (mes < 1 || mes > 12) return SemMes(mes);
  static constexpr std::array<const char*, 12> kMeses = {
      "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  // Reached once year and month are good, which also keeps the index within 0 to 11. "2023-02-30"
  // gives "fevereiro de 2023 tem 28 dias"; day 00 adds where the days start.
  return std::string(kMeses[static_cast<std::size_t>(mes - 1)]) + " de " + texto.substr(0, 4) +
         " tem " + std::to_string(QDate(ano, mes, 1).daysInMonth()) + " dias" +
         (dia == 0 ? ", a partir do 01" : "");
}

}  // namespace

LerArgumento Texto(std::string& destino) {
  return [&destino](const std::string& valor) {
    destino = valor;
    return std::string();
  };
}

LerArgumento Texto(std::optional<std::string>& destino) {
  return [&destino](const std::string& valor) {
    destino = valor;
    return std::string();
  };
}

LerArgumento Texto(std::optional<QString>& destino) {
  return [&destino](const std::string& valor) {
    destino = QString::fromStdString(valor);
    return std::string();
  };
}

LerArgumento Inteiro(int minimo, int maximo, std::optional<int>& destino) {
  return [minimo, maximo, &destino](const std::string& valor) {
    int numero = 0;
    const char* fim = valor.data() + valor.size();
    const auto [lido, erro] = std::from_chars(valor.data(), fim, numero);
    // Comparing lido with fim refuses trailing text such as "12x"; erro covers empty text and
    // numbers too large for an int. A refused value leaves destino as it was.
    if (erro == std::errc() && lido == fim && numero >= minimo && numero <= maximo) {
      destino = numero;
      return std::string();
    }
    // The largest int stands for no upper limit, so the message leaves it out.
    if (maximo == std::numeric_limits<int>::max())
      return "um número inteiro a partir de " + std::to_string(minimo);
    return "um número inteiro de " + std::to_string(minimo) + " a " + std::to_string(maximo);
  };
}

LerArgumento Data(std::optional<QDate>& destino) {
  return [&destino](const std::string& valor) {
    // Assigned before it is tested, so a refused date also clears a value stored earlier.
    destino = archive::LerData(valor);
    return destino ? std::string() : MotivoDaData(valor);
  };
}

LerArgumento AnoMes(std::optional<int>& destino) {
  return [&destino](const std::string& valor) {
    destino = archive::LerAnoMes(valor);
    if (destino) return std::string();
    static const QRegularExpression kForma(QStringLiteral("^\\d{4}$"));
    if (!kForma.match(QString::fromStdString(valor)).hasMatch())
      return std::string("o mês se escreve AAMM");
    // With four digits present the month is named as the reason: "2413" reads 13 from position 2
    // and gives "não há mês 13".
    return SemMes(Numero(valor, 2, 2));
  };
}

LerArgumento Dinheiro(std::optional<QString>& destino) {
  return [&destino](const std::string& valor) {
    destino = archive::LerValor(valor);
    return destino ? std::string()
                   : std::string(
                         "um valor como 1234,56 ou 1234.56, sem separador de milhar e "
                         "com até duas casas decimais");
  };
}

// Registers the options without reading anything: selecao is filled while leitor.Ler runs, so it
// must outlive that call.
void DeclararPartesEDatas(LeitorDeOpcoes& leitor, archive::SelecaoNotas& selecao) {
  leitor.Valor("--emitente", Texto(selecao.emitente));
  leitor.Valor("--destinatario", Texto(selecao.destinatario));
  leitor.Valor("--de", Data(selecao.de));
  leitor.Valor("--ate", Data(selecao.ate));
}

}  // namespace cli
