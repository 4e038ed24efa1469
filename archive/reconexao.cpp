#include "archive/reconexao.h"

#include <QSqlDriver>

namespace archive {

namespace {

constexpr const char* kPrefixo = "conexão com o servidor perdida: ";

}  // namespace

ErroConexaoPerdida::ErroConexaoPerdida(const std::string& motivo)
    : ErroBanco(kPrefixo + motivo, true) {}

bool ConexaoPerdida(const QSqlError& erro) {
  const QString codigo = erro.nativeErrorCode();
  if (codigo == QLatin1String("2006") || codigo == QLatin1String("2013") ||
      codigo == QLatin1String("2055")) {
    return true;
  }
  // Some failures reach the driver without a code (a prepared statement whose
  // connection died between preparing and running it).
  const QString texto = erro.text();
  return texto.contains(QLatin1String("gone away"), Qt::CaseInsensitive) ||
         texto.contains(QLatin1String("Lost connection"), Qt::CaseInsensitive);
}

void LancarErro(const QSqlQuery& consulta) {
  const QSqlError erro = consulta.lastError();
  // A query on a connection left closed has no server error at all.
  const bool perdida = ConexaoPerdida(erro) || !consulta.driver() || !consulta.driver()->isOpen();
  QString texto = erro.text();
  if (texto.trimmed().isEmpty()) texto = QStringLiteral("a conexão com o servidor não está aberta");
  throw ErroBanco(texto.toStdString(), perdida, erro.nativeErrorCode().toStdString());
}

void ConferirLeitura(const QSqlQuery& consulta) {
  if (consulta.lastError().isValid()) LancarErro(consulta);
}

void ExecutarRepetivel(QSqlDatabase db, const std::function<void(QSqlDatabase)>& operacao) {
  if (db.isOpen()) {
    try {
      operacao(db);
      return;
    } catch (const ErroBanco& erro) {
      if (!erro.ConexaoPerdida()) throw;
    }
  }
  try {
    ReabrirConexao(db);
  } catch (const ErroConexao& erro) {
    throw ErroConexaoPerdida(erro.Detalhe());
  }
  try {
    operacao(db);
  } catch (const ErroBanco& erro) {
    if (erro.ConexaoPerdida()) throw ErroConexaoPerdida(erro.what());
    throw;
  }
}

}  // namespace archive
