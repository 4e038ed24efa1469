// Reading a selection of stored invoices to write them out, without ever holding the
// selection's XML: the rows' keys come a batch at a time in CodXML order, and the XML
// of a few rows at a time after that.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "archive/selecao_notas.h"

namespace archive {

struct NotaSelecionada {
  std::int64_t codXML = 0;
  QString chave;  // as stored; may be null or odd in rows other programs wrote
};

// The rows `selecao` selects. Raises ErroBanco.
std::int64_t ContarSelecao(QSqlDatabase db, const SelecaoNotas& selecao);

// Calls `lote` with the selected rows, `tamanho` at a time, in CodXML order, until
// the rows end or it returns false. Each batch is a statement of its own, after the
// last CodXML seen: rows stored meanwhile with a larger CodXML are met too. A lost
// connection is reopened once per statement. Raises ErroBanco.
void PercorrerSelecao(QSqlDatabase db, const SelecaoNotas& selecao, int tamanho,
                      const std::function<bool(const std::vector<NotaSelecionada>&)>& lote);

// The stored XML (bytes unchanged) of each of `codigos`, in the same order; a row
// deleted meanwhile gives a null QByteArray. Raises ErroBanco.
std::vector<QByteArray> LerXMLs(QSqlDatabase db, const std::vector<std::int64_t>& codigos);

}  // namespace archive
