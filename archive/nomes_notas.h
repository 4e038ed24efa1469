// The issuers' and recipients' names, each kept once in a table of their own, CadNome,
// so that part of a name is looked for among tens of thousands of short names instead
// of in an index entry of every invoice. Two triggers on CadXML add the names of every
// row written or changed, by any program or version that writes it (an older QUELTRA at
// another desk included); the names of rows stored before the triggers existed are
// added once, when they are made. A row of Papel '*' says that was done: without it,
// or without the triggers, the table may lack names and searches do not use it.
//
// The table holds a superset of the names in CadXML (a name no row carries any more
// stays), compared byte for byte, so every spelling of a name is there: searches
// match them without regard to case or accents and still check each row's own name.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <vector>

namespace archive {

enum class Papel : char { Emitente = 'E', Destinatario = 'D' };

// True when CadNome, its triggers and the names of the rows stored before them are
// all there, so NomesQueContem finds every name CadXML holds. False when CadNome is
// missing. Raises ErroBanco.
bool NomesProntos(QSqlDatabase db);

// Creates CadNome and the triggers when missing, and then adds the names of the rows
// already stored. Idempotent: cut short (by an error, or by `parar` between batches,
// which returns false), the next run does what is left. Needs the name columns of
// archive/migracao_colunas.h. Raises ErroBanco.
bool PrepararNomes(QSqlDatabase db, const std::atomic<bool>* parar = nullptr);

// The stored names of `papel` that contain `parte` (trimmed) without regard to case
// or accents, '%' and '_' matching themselves. Only meaningful when NomesProntos.
// Raises ErroBanco.
std::vector<QString> NomesQueContem(QSqlDatabase db, Papel papel, const QString& parte);

}  // namespace archive
