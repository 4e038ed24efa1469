// Writing the stored XML of a selection of invoices out of the archive, each as
// `<key>-nfe.xml` with the stored bytes unchanged (a signed invoice must still
// verify), into a folder or into a zip. The selection is streamed (archive/exportacao.h):
// memory holds a batch of keys and a few XMLs, never the selection's XML.
// queltra-cli exportar and the window both export through it.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/exportacao.h"
#include "archive/selecao_notas.h"
#include "nfe/base/lote_arquivos.h"

namespace archive {

struct ContagemExportacao {
  std::int64_t escritas = 0;  // files written (for a zip: its entries, once it is complete)
  std::int64_t iguais = 0;    // files already there with the same bytes, left alone
  std::int64_t erros = 0;     // messages given to AoErrar
};

// One export, on the thread that owns `db` (a connection is used by the thread that
// opened it); the callbacks run on that thread too. Not copyable: the zip's reader
// points back at it.
class ExportadorNotas {
 public:
  using AoAvancar = std::function<void()>;                        // once per invoice handled (written, equal, failed)
  using AoErrar = std::function<void(const std::string& texto)>;  // one message per failure, no prefix
  // `parar` (may be null) is polled between invoices; when it turns true the export ends early:
  // a folder keeps the files already written, a zip is not created (nothing left under its name).
  // Either callback may be empty.
  ExportadorNotas(QSqlDatabase db, AoAvancar aoAvancar, AoErrar aoErrar, const std::atomic<bool>* parar = nullptr);
  ExportadorNotas(const ExportadorNotas&) = delete;
  ExportadorNotas& operator=(const ExportadorNotas&) = delete;

  // Each file beside the others, under a temporary name until it is whole and on the
  // disk (a full disk or a killed run leaves no half file); the files of a batch of
  // keys are synced together (nfe/base/lote_arquivos.h). One already there with the
  // same bytes is counted as equal; one that is empty or the start of the stored bytes
  // (what a failed write left) is replaced; one with other bytes is someone's, never
  // replaced, and reported; the others are still written. A failed write is reported
  // as "<file>: <the system's reason>". A row whose key could name no file (not 44 letters and digits:
  // a row another program wrote) is reported and skipped. Creates the folder if missing.
  // Raises ErroBanco (a lost connection is reopened once per statement).
  void ParaPasta(const SelecaoNotas& selecao, const QString& pasta);
  // A new zip at `caminho` (one already there is never replaced). Its entries are
  // named first, then read from the server while libzip writes them; the file appears
  // under its name only once complete. False when it was not created (a failure,
  // reported, or a stop). Raises ErroBanco while naming the entries.
  bool ParaZip(const SelecaoNotas& selecao, const std::string& caminho);

  const ContagemExportacao& Contar() const { return contagem_; }
  bool Interrompida() const { return interrompida_; }  // ended by `parar`

 private:
  bool Parar();
  void Erro(const std::string& texto);
  void Avancar();
  void Escrever(nfe::LoteDeArquivos& arquivos, const std::function<void()>& concluir, const QString& pasta,
                const NotaSelecionada& nota, const QByteArray& xml);
  QByteArray XMLDaEntrada(std::size_t indice);

  QSqlDatabase db_;
  AoAvancar aoAvancar_;
  AoErrar aoErrar_;
  const std::atomic<bool>* parar_;
  bool interrompida_ = false;
  ContagemExportacao contagem_;
  std::vector<std::int64_t> codigos_;  // CodXML of the zip's entries, in order
  std::vector<QByteArray> cache_;      // the XML of entries read ahead, from primeiroEmCache_
  std::size_t primeiroEmCache_ = 0;
};

}  // namespace archive
