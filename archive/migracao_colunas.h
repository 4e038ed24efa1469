// Giving CadXML the columns of archive/colunas_nota.h: adding them (one ALTER, with
// their indexes) and filling them for rows stored before, from each row's ArqXML.
// The fill reads rows whose EmitCNPJ is NULL in CodXML order, a batch at a time, each
// batch committed: killed at any point, the next run goes on where it stopped. A row
// whose XML cannot be read gets an empty EmitCNPJ, so it is not read again.
#pragma once

#include <QSqlDatabase>
#include <atomic>
#include <cstdint>
#include <functional>

namespace archive {

// True when a column or index of these is missing. Raises ErroBanco.
bool FaltamColunasNota(QSqlDatabase db);
// Adds whichever of the columns and indexes are missing, in one statement (rewriting
// a large table once). Raises ErroBanco.
void AdicionarColunasNota(QSqlDatabase db);
// True when the columns exist and some row still has them unfilled. Raises ErroBanco.
bool HaLinhasSemColunasNota(QSqlDatabase db);
// True when the table has EmitCNPJ (so an INSERT may name the columns). Raises ErroBanco.
bool TemColunasNota(QSqlDatabase db);

struct OpcoesPreenchimento {
  int tamanhoLote = 200;
  // Checked before each batch: true stops after the batches already committed.
  const std::atomic<bool>* parar = nullptr;
  // After each batch: rows filled so far, and how many were unfilled at the start.
  std::function<void(std::int64_t feitas, std::int64_t total)> progresso;
};

// Fills the columns of every row that lacks them. Returns false when stopped by
// `parar` before the end. Raises ErroBanco; what was committed stays.
bool PreencherColunasNota(QSqlDatabase db, const OpcoesPreenchimento& opcoes = {});

}  // namespace archive
