// The grid's table model: the seven columns of CadXML with their titles, rows paged in
// lazily (canFetchMore/fetchMore) by keyset, so a table of a million invoices opens and
// scrolls without reading them all. The XML column only shows "(BLOB)".
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

#include "archive/busca.h"

namespace archive {

class ModeloGrade : public QAbstractTableModel {
  // No Q_OBJECT: the model adds no signals or slots, so it needs no moc.
 public:
  enum Coluna { colCodXML, colArqXML, colChave, colUF, colAnoMes, colCNPJ, colNumNota };
  static constexpr int kTamanhoPagina = 256;

  // Reads through the connection `nomeConexao`, used from the model's thread only.
  explicit ModeloGrade(QString nomeConexao, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // Sets the search and reads its first page at once. Raises ErroBanco; the model is
  // then empty until the next successful search or refresh.
  void DefinirFiltro(const Filtro& filtro);
  // The filter last asked for, shown or still being searched.
  const Filtro& FiltroAtual() const { return filtroPedido_; }

  // For searches run off this thread: remembers the filter without reading and
  // returns a ticket; AplicarPagina shows a page only if its ticket is the latest.
  std::uint64_t PrepararFiltro(const Filtro& filtro);
  bool AplicarPagina(std::uint64_t bilhete, PaginaGrade pagina);

  // Re-reads the current filter from the start (after an import).
  void Atualizar();

  // The CodXML of a shown row (for the double click that prints it).
  std::int64_t CodXML(int linha) const;

 private:
  void Substituir(PaginaGrade pagina);

  QString nomeConexao_;
  Filtro filtro_;        // of the rows shown: later pages continue them
  Filtro filtroPedido_;  // the latest asked for; becomes filtro_ when its page arrives
  std::vector<LinhaGrade> linhas_;
  bool fim_ = true;
  std::uint64_t bilhete_ = 0;
};

}  // namespace archive
