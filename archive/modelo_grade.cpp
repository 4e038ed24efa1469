#include "archive/modelo_grade.h"

#include <QSqlDatabase>
#include <utility>

#include "archive/conexao.h"

namespace archive {

namespace {

// The grid's titles, in column order.
const char* const kTitulos[] = {"CONTROLE", "ARQUIVO XML", "CHAVE",  "UF",
                                "ANO/MÊS",  "CNPJ",        "Nº NOTA"};
constexpr int kColunas = static_cast<int>(std::size(kTitulos));

}  // namespace

ModeloGrade::ModeloGrade(QString nomeConexao, QObject* parent)
    : QAbstractTableModel(parent), nomeConexao_(std::move(nomeConexao)) {}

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
  return !parent.isValid() && !fim_;
}

void ModeloGrade::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || fim_ || linhas_.empty()) return;
  const LinhaGrade& ultima = linhas_.back();
  PaginaGrade pagina = LerPagina(QSqlDatabase::database(nomeConexao_, false), filtro_,
                                 PosicaoGrade{ultima.numNota, ultima.codXML}, kTamanhoPagina);
  fim_ = pagina.fim;
  if (pagina.linhas.empty()) return;
  const int primeira = rowCount();
  beginInsertRows({}, primeira, primeira + static_cast<int>(pagina.linhas.size()) - 1);
  for (LinhaGrade& linha : pagina.linhas) linhas_.push_back(std::move(linha));
  endInsertRows();
}

void ModeloGrade::Substituir(PaginaGrade pagina) {
  beginResetModel();
  linhas_ = std::move(pagina.linhas);
  fim_ = pagina.fim;
  endResetModel();
}

void ModeloGrade::DefinirFiltro(const Filtro& filtro) {
  PrepararFiltro(filtro);
  Atualizar();
}

std::uint64_t ModeloGrade::PrepararFiltro(const Filtro& filtro) {
  // The rows on screen still belong to the old filter until the answer arrives; a
  // scroll meanwhile must page them on, not mix in rows of the new search.
  filtroPedido_ = filtro;
  return ++bilhete_;
}

bool ModeloGrade::AplicarPagina(std::uint64_t bilhete, PaginaGrade pagina) {
  if (bilhete != bilhete_) return false;
  filtro_ = filtroPedido_;
  Substituir(std::move(pagina));
  return true;
}

void ModeloGrade::Atualizar() {
  // A refresh supersedes any search still running elsewhere.
  ++bilhete_;
  filtro_ = filtroPedido_;
  Substituir({});
  Substituir(LerPagina(QSqlDatabase::database(nomeConexao_, false), filtro_, std::nullopt,
                       kTamanhoPagina));
}

std::int64_t ModeloGrade::CodXML(int linha) const {
  return linhas_.at(static_cast<std::size_t>(linha)).codXML;
}

}  // namespace archive
