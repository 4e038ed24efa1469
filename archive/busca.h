// Reading CadXML for the grid: pages of rows without the XML column, in the stable
// order (NumNota, CodXML), either all rows or those matching the search text.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/selecao_notas.h"

namespace archive {

// One grid row. Null columns (rows written by other programs) stay null.
struct LinhaGrade {
  std::int64_t codXML = 0;
  QVariant chave, uf, anoMes, cnpj, numNota;
  // Read by LerPaginaSelecao only.
  QVariant emitCNPJ, destDoc, dhEmi, vnf;
};

// The search: no value shows every row; a text (empty included) shows the rows whose
// Chave or decimal NumNota contains it, '%' and '_' acting as LIKE wildcards and a
// quote or backslash as plain characters. Letters are matched in upper case, as keys
// hold them; a text with a character outside ASCII finds no row. A key pasted with
// the blanks the DANFE prints it with is searched without them (SemEspacosDeChave).
using Filtro = std::optional<QString>;

// Where the next page starts: after the row with this (NumNota, CodXML).
struct PosicaoGrade {
  QVariant numNota;  // null sorts first
  std::int64_t codXML = 0;
};

struct PaginaGrade {
  std::vector<LinhaGrade> linhas;
  bool fim = false;  // no row after these
};

// Reads up to `tamanho` rows after `apos` (from the start when empty) on the
// connection `db`, reopening it once when it was lost. Raises ErroBanco when the
// server refuses, ErroConexaoPerdida when it cannot be reached.
PaginaGrade LerPagina(QSqlDatabase db, const Filtro& filtro,
                      const std::optional<PosicaoGrade>& apos, int tamanho);

// LerPagina for the rows `selecao` selects, in the same order and pages, with the
// issuer's and recipient's documents, the emission time and the total too.
PaginaGrade LerPaginaSelecao(QSqlDatabase db, const SelecaoNotas& selecao,
                             const std::optional<PosicaoGrade>& apos, int tamanho);

// A page of the grid: the search text alone reads as LerPagina does; with the
// window's filter row (issuer, recipient, dates) the text becomes one more criterion
// of `criterios`, read as LerPaginaSelecao does.
PaginaGrade LerPaginaGrade(QSqlDatabase db, const Filtro& filtro, const SelecaoNotas& criterios,
                           const std::optional<PosicaoGrade>& apos, int tamanho);

// The first page of a search on the connection named `nomeConexao` (opened on the
// calling thread): what a worker runs before handing the page to the model.
PaginaGrade BuscarPrimeiraPagina(const QString& nomeConexao, const Filtro& filtro, int tamanho);

// The row stored under exactly the access key `chave` (the newest, should a table
// without the unique key hold it twice), or nothing. Reads the Chave index only.
// Raises ErroBanco.
std::optional<std::int64_t> CodXMLDaChave(QSqlDatabase db, const QString& chave);

// The stored XML of the row `codXML` (bytes unchanged), or nothing when no such row
// exists. Raises ErroBanco.
std::optional<QByteArray> LerXML(QSqlDatabase db, std::int64_t codXML);

}  // namespace archive
