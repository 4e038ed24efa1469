// What the window's selection actions do on their worker (TarefaAssincrona): read the
// selected rows' XML a few at a time, and check their signatures. Plain functions of
// a connection and the rows, so they own nothing of the window.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace app {

using AvancarSelecao = std::function<void(std::int64_t feitas, std::int64_t total)>;

// The stored XML of each of `codigos`, in their order; a row deleted meanwhile gives
// a null QByteArray. Ends early (with what it read) when `parar` turns true. Raises
// archive::ErroBanco.
std::vector<QByteArray> LerXMLsDaSelecao(QSqlDatabase db, const std::vector<std::int64_t>& codigos,
                                         const AvancarSelecao& avancar, const std::atomic<bool>& parar);

struct LinhaSelecionada {
  std::int64_t codXML = 0;
  QString chave;  // as the grid shows it; names the row when its XML names no key
};

struct VerificacaoDaSelecao {
  QString relatorio;  // the lines queltra-cli verificar writes, for every row in order
  int validas = 0, invalidas = 0, semAssinatura = 0, naoVerificadas = 0;
};

// Checks the signatures of each row's stored XML (and of its protocol). A row whose
// text is no XML, holds no invoice or was deleted counts as not checked, with a line
// saying why. Raises archive::ErroBanco.
VerificacaoDaSelecao VerificarSelecao(QSqlDatabase db, const std::vector<LinhaSelecionada>& linhas,
                                      const AvancarSelecao& avancar, const std::atomic<bool>& parar);

}  // namespace app
