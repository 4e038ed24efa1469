/*
 * Holds the rows of one search and matches each answer to the request behind it. Buscar takes a
 * new ticket while fetchMore reuses that of the rows shown; both hand the request to pedir_, and
 * AplicarPagina or FalharPagina settles it later. The filter asked for and the filter of the rows
 * shown are kept apart until a first page arrives.
 */
#include "archive/modelo_grade.h"

#include <algorithm>
#include <utility>

namespace archive {

namespace {

// The grid's titles, in column order.
const char* const kTitulos[] = {"CONTROLE", "ARQUIVO XML", "CHAVE",  "UF",
                                "ANO/MÊS",  "CNPJ",        "Nº NOTA"};
// The titles follow the order of Coluna; a title added without a case in data() gives a blank
// column.
constexpr int kColunas = static_cast<int>(std::size(kTitulos));

}  // namespace

ModeloGrade::ModeloGrade(Pedir pedir, QObject* parent)
    : QAbstractTableModel(parent), pedir_(std::move(pedir)) {}

int ModeloGrade::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloGrade::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColunas;
}

QVariant ModeloGrade::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
  const LinhaGrade& linha = linhas_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case colCodXML:
      return QVariant::fromValue(static_cast<qlonglong>(linha.codXML));
    case colArqXML:
      return QStringLiteral("(BLOB)");
    case colChave:
      return linha.chave;
    case colUF:
      return linha.uf;
    case colAnoMes:
      return linha.anoMes;
    case colCNPJ:
      return linha.cnpj;
    case colNumNota:
      return linha.numNota;
    default:
      return {};
  }
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColunas) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return QString::fromUtf8(kTitulos[section]);
}

bool ModeloGrade::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !fim_ && !continuando_;
}

void ModeloGrade::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent) || linhas_.empty()) return;
  const LinhaGrade& ultima = linhas_.back();
  // Set before pedir_, whose answer may arrive inside the call and clear it; set afterwards, it
  // would stay true and block paging.
  continuando_ = true;
  pedir_({bilheteLinhas_, filtro_, criterios_, PosicaoGrade{ultima.numNota, ultima.codXML},
          kTamanhoPagina});
}

void ModeloGrade::Buscar(const Filtro& filtro, const SelecaoNotas& criterios) {
  filtroPedido_ = filtro;
  criteriosPedido_ = criterios;
  // Raising the ticket makes earlier searches stale: with 4 and 5 sent, the answer to 4 is refused
  // and 5 replaces the rows.
  pedir_({++bilhete_, filtro, criterios, std::nullopt, kTamanhoPagina});
}

bool ModeloGrade::AplicarPagina(const PedidoPagina& pedido, PaginaGrade pagina) {
  if (pedido.Continuacao()) {
    if (!continuando_ || pedido.bilhete != bilheteLinhas_) return false;
    continuando_ = false;
    fim_ = pagina.fim;
    // An empty page has no valid row range for beginInsertRows, so only fim_ changes.
    if (pagina.linhas.empty()) return true;
    const int primeira = rowCount();
    // The last index is inclusive: 256 rows arriving after 256 shown are rows 256 to 511.
    beginInsertRows({}, primeira, primeira + static_cast<int>(pagina.linhas.size()) - 1);
    for (LinhaGrade& linha : pagina.linhas) linhas_.push_back(std::move(linha));
    endInsertRows();
    return true;
  }
  // Stale answers count as answered too; the maximum keeps a late 4 from undoing 5, which would
  // make Pendente true again.
  bilheteRespondido_ = std::max(bilheteRespondido_, pedido.bilhete);
  if (pedido.bilhete != bilhete_) return false;
  filtro_ = pedido.filtro;
  criterios_ = pedido.criterios;
  bilheteLinhas_ = pedido.bilhete;
  continuando_ = false;  // a next page of the rows replaced is stale now
  Substituir(std::move(pagina));
  return true;
}

// Must keep the same tests as AplicarPagina, but changes nothing.
bool ModeloGrade::Vigente(const PedidoPagina& pedido) const {
  if (pedido.Continuacao()) return continuando_ && pedido.bilhete == bilheteLinhas_;
  return pedido.bilhete == bilhete_;
}

bool ModeloGrade::FalharPagina(const PedidoPagina& pedido) {
  if (pedido.Continuacao()) {
    if (!continuando_ || pedido.bilhete != bilheteLinhas_) return false;
    continuando_ = false;
    return true;
  }
  // Sent through AplicarPagina as an empty last page, so the ticket check is shared and fim_ stops
  // further paging.
  PaginaGrade vazia;
  vazia.fim = true;
  return AplicarPagina(pedido, std::move(vazia));
}

void ModeloGrade::Substituir(PaginaGrade pagina) {
  beginResetModel();
  linhas_ = std::move(pagina.linhas);
  fim_ = pagina.fim;
  endResetModel();
}

std::int64_t ModeloGrade::CodXML(int linha) const {
  // at() throws std::out_of_range for a row not held, negative ones included.
  return linhas_.at(static_cast<std::size_t>(linha)).codXML;
}

const QVariant& ModeloGrade::Chave(int linha) const {
  return linhas_.at(static_cast<std::size_t>(linha)).chave;
}

}  // namespace archive
