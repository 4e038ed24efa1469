// The archive's rows a command works on: the rows of the keys a user typed, or every
// row a search finds. Shared by the commands that read stored invoices, so they agree
// on what a key is and on the order of a search.
#pragma once

#include <QSqlDatabase>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/busca.h"

namespace cli {

// The row stored under the key as a person types it (lower case and blanks allowed);
// nothing when the text is no key or no row holds it. Raises archive::ErroBanco.
std::optional<std::int64_t> LinhaDaChave(QSqlDatabase db, const std::string& chave);

// Every row of a search, page by page in the grid's order. Raises what
// archive::LerPagina raises.
std::vector<archive::LinhaGrade> LinhasDaBusca(QSqlDatabase db, const archive::Filtro& filtro);

// How a row is named in messages: its key, or its CodXML when it has none.
std::string RotuloDaLinha(const archive::LinhaGrade& linha);

}  // namespace cli
