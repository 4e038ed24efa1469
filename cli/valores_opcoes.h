// The kinds of value the commands' options take, each read the one way every command
// reads it, with the reason a value is refused ("valor inválido para --de: 2024-13-40
// (não há mês 13)").
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>

#include "archive/selecao_notas.h"
#include "cli/opcoes.h"

namespace cli {

LerArgumento Texto(std::string& destino);
LerArgumento Texto(std::optional<std::string>& destino);
LerArgumento Texto(std::optional<QString>& destino);  // from UTF-8
// A whole number from `minimo` to `maximo`.
LerArgumento Inteiro(int minimo, int maximo, std::optional<int>& destino);
// A day, AAAA-MM-DD.
LerArgumento Data(std::optional<QDate>& destino);
// The key's year and month, AAMM.
LerArgumento AnoMes(std::optional<int>& destino);
// An amount of money: 1234,56 or 1234.56.
LerArgumento Dinheiro(std::optional<QString>& destino);

// The criteria buscar and exportar share, read into `selecao`: --emitente,
// --destinatario, --de and --ate.
void DeclararPartesEDatas(LeitorDeOpcoes& leitor, archive::SelecaoNotas& selecao);

}  // namespace cli
