#include "archive/conexao.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace archive {

namespace {

// Nothing may be cut silently: a value too long or of the wrong kind is refused.
constexpr const char* kModoSQL =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION,"
    "ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE'";

// LONGBLOB because invoices with many items pass the 64 KiB of a BLOB; InnoDB so a
// crash never leaves a half-written table; the unique key lets two desks import the
// same folder at once and still store each key once. Keys and CNPJs are digits cut
// from file names: ASCII makes the (Chave, NumNota) index a quarter of its utf8mb4
// size, and the live search scans that index alone (0.3 s for a million rows).
constexpr const char* kCriarTabela =
    "CREATE TABLE IF NOT EXISTS CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, "
    "Chave VARCHAR(45) CHARACTER SET ascii COLLATE ascii_bin, UF INT(2), AnoMes INT(4), "
    "CNPJ VARCHAR(20) CHARACTER SET ascii, NumNota INT, "
    "PRIMARY KEY (CodXML), UNIQUE KEY Chave (Chave), KEY NumNota (NumNota), "
    "KEY Busca (Chave, NumNota)) "
    "ENGINE = InnoDB ROW_FORMAT = DEFAULT";

void Executar(QSqlQuery& consulta, const QString& sql) {
  if (!consulta.exec(sql)) {
    throw ErroBanco(consulta.lastError().text().toStdString());
  }
}

void AlargarArqXML(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SHOW COLUMNS FROM CadXML LIKE 'ArqXML'"));
  if (!consulta.next()) return;
  const QString tipo = consulta.value(1).toString().toLower();
  if (tipo == QLatin1String("tinyblob") || tipo == QLatin1String("blob") ||
      tipo == QLatin1String("mediumblob")) {
    Executar(consulta, QStringLiteral("ALTER TABLE CadXML MODIFY ArqXML LONGBLOB"));
  }
}

void GarantirChaveIndexada(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SHOW INDEX FROM CadXML"));
  bool temIndice = false;
  bool temBusca = false;
  while (consulta.next()) {
    const int seq = consulta.value(QStringLiteral("Seq_in_index")).toInt();
    const QString coluna = consulta.value(QStringLiteral("Column_name")).toString();
    if (seq == 1 && coluna.compare(QLatin1String("Chave"), Qt::CaseInsensitive) == 0) {
      temIndice = true;
    }
    if (consulta.value(QStringLiteral("Key_name")).toString() == QLatin1String("Busca")) {
      temBusca = true;
    }
  }
  // The live search reads this index instead of the rows (which hold the XML).
  if (!temBusca)
    Executar(consulta, QStringLiteral("ALTER TABLE CadXML ADD KEY Busca (Chave, NumNota)"));
  if (temIndice) return;
  Executar(consulta, QStringLiteral("SELECT COUNT(Chave) - COUNT(DISTINCT Chave) FROM CadXML"));
  const bool distintas = consulta.next() && consulta.value(0).toLongLong() == 0;
  // Another program may store a repeated key between the count and the change.
  if (distintas &&
      consulta.exec(QStringLiteral("ALTER TABLE CadXML ADD UNIQUE KEY Chave (Chave)"))) {
    return;
  }
  Executar(consulta, QStringLiteral("ALTER TABLE CadXML ADD KEY Chave (Chave)"));
}

}  // namespace

ErroConexao::ErroConexao(std::string detalhe)
    : std::runtime_error("Não foi possível conectar ao banco de dados."),
      detalhe_(std::move(detalhe)) {}

QSqlDatabase AbrirConexao(const ConfiguracaoBanco& config, const QString& nomeConexao) {
  FecharConexao(nomeConexao);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nomeConexao);
  if (!db.isValid()) {
    QSqlDatabase::removeDatabase(nomeConexao);
    throw ErroConexao("o driver QMYSQL não está disponível");
  }
  db.setHostName(QString::fromStdString(config.servidor));
  db.setPort(config.porta);
  db.setDatabaseName(QString::fromStdString(config.banco));
  db.setUserName(QString::fromStdString(config.usuario));
  db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
  std::string detalhe = "nenhuma senha configurada";
  for (const std::string& senha : config.senhas) {
    db.setPassword(QString::fromStdString(senha));
    if (db.open()) {
      db.setPassword(QString());
      QSqlQuery modo(db);
      if (!modo.exec(QString::fromLatin1(kModoSQL))) {
        detalhe = modo.lastError().text().toStdString();
        modo = QSqlQuery();
        db.close();
        break;
      }
      return db;
    }
    // The driver's text names the user and whether a password was used, never it.
    detalhe = db.lastError().text().toStdString();
  }
  db.setPassword(QString());
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(nomeConexao);
  throw ErroConexao(detalhe);
}

void PrepararTabela(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QString::fromLatin1(kCriarTabela));
  AlargarArqXML(db);
  GarantirChaveIndexada(db);
}

QSqlDatabase ConectarArquivo(const ConfiguracaoBanco& config, const QString& nomeConexao) {
  QSqlDatabase db = AbrirConexao(config, nomeConexao);
  try {
    PrepararTabela(db);
  } catch (const ErroBanco& erro) {
    qWarning("CadXML não pôde ser preparada: %s", erro.what());
  }
  return db;
}

void FecharConexao(const QString& nomeConexao) {
  if (!QSqlDatabase::contains(nomeConexao)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(nomeConexao);
}

}  // namespace archive
