// The grid's table model: the seven columns of CadXML with their titles, rows paged in
// lazily (canFetchMore/fetchMore) by keyset, so a table of a million invoices opens and
// scrolls without reading them all. The XML column only shows "(BLOB)".
//
// The model reads nothing itself: it asks for pages through the function it is given
// (the window hands them to a worker thread) and takes the answers, on its own thread,
// through AplicarPagina or FalharPagina. Every request carries a ticket, so an answer
// that is no longer wanted (an older search, a next page of rows since replaced) is
// dropped, never shown.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "archive/busca.h"

namespace archive {

struct PedidoPagina {
  std::uint64_t bilhete = 0;
  Filtro filtro;
  SelecaoNotas criterios;  // the window's filter row; empty: the text alone
  std::optional<PosicaoGrade> apos;  // empty: the first page of a search or refresh
  int tamanho = 0;
  bool Continuacao() const { return apos.has_value(); }
};

class ModeloGrade : public QAbstractTableModel {
  // No Q_OBJECT: the model adds no signals or slots, so it needs no moc.
 public:
  enum Coluna { colCodXML, colArqXML, colChave, colUF, colAnoMes, colCNPJ, colNumNota };
  static constexpr int kTamanhoPagina = 256;

  // Sends a request on its way; it must not raise. Its answer may come back before it
  // returns (a reader on the same thread) or later.
  using Pedir = std::function<void(const PedidoPagina& pedido)>;

  explicit ModeloGrade(Pedir pedir, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // True while more rows follow those shown and no next page is on its way.
  bool canFetchMore(const QModelIndex& parent) const override;
  // Asks for the page after the rows shown (of the search they belong to).
  void fetchMore(const QModelIndex& parent) override;

  // Asks for the first page of `filtro` among the rows `criterios` selects. The rows
  // shown stay until it arrives, and a scroll meanwhile pages them on, not into the
  // new search.
  void Buscar(const Filtro& filtro, const SelecaoNotas& criterios = {});
  // The same search again from its start (after an import).
  void Atualizar() { Buscar(filtroPedido_, criteriosPedido_); }
  // The filter last asked for, shown or still being searched.
  const Filtro& FiltroAtual() const { return filtroPedido_; }
  const SelecaoNotas& CriteriosAtuais() const { return criteriosPedido_; }
  // True while some request has not been answered.
  bool Pendente() const { return bilheteRespondido_ < bilhete_ || continuando_; }

  // The answer to `pedido`. A first page replaces the rows, a next page is added to
  // them. Returns false (and changes nothing) when the answer is stale.
  bool AplicarPagina(const PedidoPagina& pedido, PaginaGrade pagina);
  // Whether an answer to `pedido` would still be used.
  bool Vigente(const PedidoPagina& pedido) const;
  // `pedido` failed. A first page leaves the grid empty (what it showed belongs to
  // another search); a next page leaves the rows shown, and the next fetchMore asks
  // again. Returns false when the request was stale, so its error need not be shown.
  bool FalharPagina(const PedidoPagina& pedido);

  // The CodXML of a shown row (for the double click that prints it).
  std::int64_t CodXML(int linha) const;
  // The key of a shown row as stored (null in rows other programs wrote without one).
  const QVariant& Chave(int linha) const;

 private:
  void Substituir(PaginaGrade pagina);

  Pedir pedir_;
  Filtro filtro_;        // of the rows shown: later pages continue them
  Filtro filtroPedido_;  // the latest asked for; becomes filtro_ when its page arrives
  SelecaoNotas criterios_, criteriosPedido_;  // as filtro_ and filtroPedido_
  std::vector<LinhaGrade> linhas_;
  bool fim_ = true;
  std::uint64_t bilhete_ = 0;            // of the latest first page asked for
  std::uint64_t bilheteRespondido_ = 0;  // the latest first page answered or failed
  std::uint64_t bilheteLinhas_ = 0;      // of the search whose rows are shown
  bool continuando_ = false;             // a next page of the rows shown is on its way
};

}  // namespace archive
