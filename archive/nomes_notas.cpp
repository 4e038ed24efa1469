#include "archive/nomes_notas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "archive/conexao.h"
#include "archive/reconexao.h"
#include "archive/selecao_notas.h"

namespace archive {

namespace {

// Byte for byte, so "JOSÉ" and "José" (one name to the search) are both kept: a
// search compares each by itself, and no spelling can hide another.
constexpr const char* kCriarTabela =
    "CREATE TABLE IF NOT EXISTS CadNome ("
    "Papel CHAR(1) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
    "Nome VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL, "
    "PRIMARY KEY (Papel, Nome)) ENGINE = InnoDB";

constexpr const char* kGatilhoInsercao = "CadXML_NomesIns";
constexpr const char* kGatilhoAlteracao = "CadXML_NomesAlt";

// Same body for both: an UPDATE that leaves the names alone adds nothing. IGNORE
// because the name is usually there already. A CadNome dropped by hand must not make
// every write to CadXML fail: its marker row went with it, so searches do without it
// until the next start makes it again and reads every row's names.
QString CriarGatilho(const char* nome, const char* evento) {
  return QStringLiteral(
             "CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON CadXML FOR EACH ROW BEGIN "
             "DECLARE CONTINUE HANDLER FOR SQLSTATE '42S02' BEGIN END; "
             "INSERT IGNORE INTO CadNome (Papel, Nome) "
             "SELECT 'E', NEW.EmitNome FROM DUAL WHERE NEW.EmitNome IS NOT NULL "
             "UNION ALL SELECT 'D', NEW.DestNome FROM DUAL WHERE NEW.DestNome IS NOT NULL; END")
      .arg(QLatin1String(nome), QLatin1String(evento));
}

// The row that says the names stored before the triggers are in.
constexpr const char* kPapelCarga = "*";

// 1146: no such table.
constexpr const char* kTabelaInexistente = "1146";

constexpr int kNomesPorInsert = 500;

void Executar(QSqlQuery& consulta, const QString& sql) {
  if (!consulta.exec(sql)) LancarErro(consulta);
}

struct Estado {
  bool tabela = false;
  int gatilhos = 0;
  bool carregada = false;
};

Estado LerEstado(QSqlDatabase db) {
  Estado estado;
  QSqlQuery consulta(db);
  consulta.setForwardOnly(true);
  // The server says a table is missing when preparing, or else when running.
  const auto semTabela = [&]() -> Estado {
    if (consulta.lastError().nativeErrorCode() != QLatin1String(kTabelaInexistente)) LancarErro(consulta);
    return estado;
  };
  if (!consulta.prepare(QStringLiteral(
          "SELECT (SELECT COUNT(*) FROM CadNome WHERE Papel = ?), "
          "(SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() "
          "AND EVENT_OBJECT_TABLE = 'CadXML' AND TRIGGER_NAME IN (?, ?))")))
    return semTabela();
  consulta.addBindValue(QLatin1String(kPapelCarga));
  consulta.addBindValue(QLatin1String(kGatilhoInsercao));
  consulta.addBindValue(QLatin1String(kGatilhoAlteracao));
  if (!consulta.exec()) return semTabela();
  if (consulta.next()) {
    estado.tabela = true;
    estado.carregada = consulta.value(0).toLongLong() > 0;
    estado.gatilhos = consulta.value(1).toInt();
  }
  ConferirLeitura(consulta);
  return estado;
}

std::vector<QString> NomesDistintos(QSqlDatabase db, const char* coluna) {
  // A consistent read: no lock is held on CadXML, so other desks keep importing; what
  // they write meanwhile the triggers add.
  QSqlQuery consulta(db);
  consulta.setForwardOnly(true);
  Executar(consulta, QStringLiteral("SELECT DISTINCT %1 COLLATE utf8mb4_bin FROM CadXML WHERE %1 IS NOT NULL")
                         .arg(QLatin1String(coluna)));
  std::vector<QString> nomes;
  while (consulta.next()) nomes.push_back(consulta.value(0).toString());
  ConferirLeitura(consulta);
  return nomes;
}

void Inserir(QSqlDatabase db, Papel papel, const std::vector<QString>& nomes, std::size_t inicio,
             std::size_t fim) {
  QString sql = QStringLiteral("INSERT IGNORE INTO CadNome (Papel, Nome) VALUES ");
  for (std::size_t i = inicio; i < fim; ++i) sql += i == inicio ? QStringLiteral("(?,?)") : QStringLiteral(",(?,?)");
  QSqlQuery consulta(db);
  if (!consulta.prepare(sql)) LancarErro(consulta);
  const QString codigo(QLatin1Char(static_cast<char>(papel)));
  for (std::size_t i = inicio; i < fim; ++i) {
    consulta.addBindValue(codigo);
    consulta.addBindValue(nomes[i]);
  }
  if (!consulta.exec()) LancarErro(consulta);
}

}  // namespace

bool NomesProntos(QSqlDatabase db) {
  const Estado estado = LerEstado(db);
  return estado.tabela && estado.gatilhos == 2 && estado.carregada;
}

bool PrepararNomes(QSqlDatabase db, const std::atomic<bool>* parar) {
  QSqlQuery consulta(db);
  Executar(consulta, QString::fromLatin1(kCriarTabela));
  const Estado estado = LerEstado(db);
  if (estado.gatilhos < 2) {
    // Rows written while a trigger was missing may have names the table lacks: the
    // names of every row are read again once both triggers are there.
    if (!consulta.prepare(QStringLiteral("DELETE FROM CadNome WHERE Papel = ?"))) LancarErro(consulta);
    consulta.addBindValue(QLatin1String(kPapelCarga));
    if (!consulta.exec()) LancarErro(consulta);
    // Each waits for the statements writing CadXML to end, so every row committed
    // before it is seen by the read below.
    Executar(consulta, CriarGatilho(kGatilhoInsercao, "INSERT"));
    Executar(consulta, CriarGatilho(kGatilhoAlteracao, "UPDATE"));
  } else if (estado.carregada) {
    return true;
  }
  const std::pair<Papel, const char*> colunas[] = {{Papel::Emitente, "EmitNome"},
                                                   {Papel::Destinatario, "DestNome"}};
  for (const auto& [papel, coluna] : colunas) {
    const std::vector<QString> nomes = NomesDistintos(db, coluna);
    for (std::size_t inicio = 0; inicio < nomes.size(); inicio += kNomesPorInsert) {
      if (parar != nullptr && parar->load()) return false;
      Inserir(db, papel, nomes, inicio, std::min(nomes.size(), inicio + kNomesPorInsert));
    }
  }
  if (!consulta.prepare(QStringLiteral("INSERT IGNORE INTO CadNome (Papel, Nome) VALUES (?, '')")))
    LancarErro(consulta);
  consulta.addBindValue(QLatin1String(kPapelCarga));
  if (!consulta.exec()) LancarErro(consulta);
  return true;
}

std::vector<QString> NomesQueContem(QSqlDatabase db, Papel papel, const QString& parte) {
  QSqlQuery consulta(db);
  consulta.setForwardOnly(true);
  // The collation of CadXML's name columns: the same match as a LIKE on them.
  if (!consulta.prepare(QStringLiteral(
          "SELECT Nome FROM CadNome WHERE Papel = ? AND Nome COLLATE utf8mb4_unicode_ci LIKE ?")))
    LancarErro(consulta);
  consulta.addBindValue(QString(QLatin1Char(static_cast<char>(papel))));
  consulta.addBindValue(PadraoDeNome(parte));
  if (!consulta.exec()) LancarErro(consulta);
  std::vector<QString> nomes;
  while (consulta.next()) nomes.push_back(consulta.value(0).toString());
  ConferirLeitura(consulta);
  return nomes;
}

}  // namespace archive
