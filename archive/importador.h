// The import: every listed file whose access key CadXML does not hold yet becomes one
// row with the normalised XML of its first invoice. A file of events (told by its
// content, whatever its name) and the answers an nfeProc carries after its protNFe
// become rows of CadEvento, one per key, type and sequence, whether or not the archive
// holds their invoice. Usable from a worker thread: it
// opens nothing itself but works on the connection of the name it is given, which
// must have been opened on the calling thread.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace archive {

enum class ModoFalha {
  PararNaPrimeira,  // the window: the first failing file ends the import
  Continuar,        // the command line: note the failure and go on
};

struct FalhaImportacao {
  std::string arquivo;  // the path as listed
  std::string motivo;   // the error's own text
  // False for a file refused before it was sent because the server could never take
  // it (larger than its max_allowed_packet): no retry helps, so even the window's
  // import goes on with the others.
  bool interrompe = true;
};

struct ResultadoImportacao {
  int importadas = 0;                   // invoice rows this import stored, none of another's
  int eventos = 0;                      // event rows (CadEvento) it stored or made registered
  int jaExistentes = 0;                 // skipped: invoice key or event stored before, earlier in
                                        // the list, or by another program at the same time
  // In file order. In PararNaPrimeira at most one that `interrompe`, the last.
  std::vector<FalhaImportacao> falhas;
  bool cancelada = false;
  // Set when the server could not be reached even after reopening the connection:
  // the import stopped there ("conexão com o servidor perdida: ..."). No file is
  // blamed; the rows counted in `importadas` are stored, and a rerun stores the rest.
  std::string conexaoPerdida;
  bool Sucesso() const { return falhas.empty() && !cancelada && conexaoPerdida.empty(); }
};

// What the import stored, as both the window and the command line say it:
// "3 notas, 1 eventos importados".
std::string ResumoImportados(const ResultadoImportacao& resultado);

struct OpcoesImportacao {
  ModoFalha modo = ModoFalha::PararNaPrimeira;
  // Called after each file, skipped or not, with (files done, total); from the
  // importing thread.
  std::function<void(int feitos, int total)> progresso;
  // When set and true, the import stops before the next file; rows of the files
  // already read are written first.
  const std::atomic<bool>* cancelar = nullptr;
  int tamanhoLote = 200;  // files checked with one SELECT and written by one INSERT
};

// Imports `arquivos` in order on the connection `nomeConexao`. Every observable rule
// of a file-by-file import holds: the first of two equal keys wins, rows of the files
// before a failure stay stored, a failing file leaves no row. Rows are written at
// least every second. A lost connection is reopened once and the statement run again
// (the key check makes a repeated batch harmless); when that fails the import stops
// with `conexaoPerdida` set. A batch the server rolled back to end a deadlock or a
// lock wait, as imports of the same files at once meet, is sent again. Never raises;
// other server errors are reported as the failure of the files concerned.
ResultadoImportacao Importar(const QString& nomeConexao, const std::vector<std::string>& arquivos,
                             const OpcoesImportacao& opcoes = {});

}  // namespace archive
