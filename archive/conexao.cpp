#include "archive/conexao.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "archive/mensagens.h"
#include "archive/migracao_colunas.h"
#include "archive/nomes_notas.h"
#include "archive/parada.h"
#include "archive/reconexao.h"

namespace archive {

namespace {

// Nothing may be cut silently: a value too long or of the wrong kind is refused.
constexpr const char* kModoSQL =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION,"
    "ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE'";

// A search by issuer, date or total reads its page in the grid's order from the last
// row shown, or by the criterion's own index when that is narrower. MariaDB (10.4 on)
// may instead walk the grid's order behind a "rowid filter" built from the
// criterion's index, which reads every row the criterion holds, on every page: a
// criterion every row meets (one company's own CNPJ) then costs a page the whole
// table. Servers without that filter (MySQL, older MariaDB) refuse the flag, error
// 1231, and need nothing.
constexpr const char* kSemFiltroDeLinhas = "SET SESSION optimizer_switch = 'rowid_filter=off'";

// LONGBLOB because invoices with many items pass the 64 KiB of a BLOB; InnoDB so a
// crash never leaves a half-written table; the unique key lets two desks import the
// same folder at once and still store each key once. Keys and CNPJs are digits cut
// from file names: ASCII makes the search index a quarter of its utf8mb4 size. The
// live search walks that index alone, in the grid's order from the last row shown:
// a page costs the rows it passes, never the whole table (a page of a text every row
// holds read all million entries, 0.14 s, when the index began with Chave).
constexpr const char* kCriarTabela =
    "CREATE TABLE IF NOT EXISTS CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, "
    "Chave VARCHAR(45) CHARACTER SET ascii COLLATE ascii_bin, UF INT(2), AnoMes INT(4), "
    "CNPJ VARCHAR(20) CHARACTER SET ascii, NumNota INT, "
    "PRIMARY KEY (CodXML), UNIQUE KEY Chave (Chave), KEY NumNota (NumNota), "
    "KEY Busca (NumNota, CodXML, Chave)) "
    "ENGINE = InnoDB ROW_FORMAT = DEFAULT";

// The events of the invoices (cancellations, correction letters, acknowledgements),
// one row per key, type and sequence, as the authority numbers them. Kept apart from
// CadXML, whose rows stay what they are: an event may come before its invoice, or for
// one the archive will never hold. ArqXML holds the event's XML as CadXML holds an
// invoice's.
constexpr const char* kCriarTabelaEventos =
    "CREATE TABLE IF NOT EXISTS CadEvento (CodEvento BIGINT AUTO_INCREMENT, "
    "Chave VARCHAR(45) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, TpEvento INT NOT NULL, "
    "NSeqEvento INT NOT NULL, DhEvento DATETIME NULL, NProt VARCHAR(64) CHARACTER SET ascii NULL, "
    "CStat INT NULL, DhRegEvento DATETIME NULL, XMotivo VARCHAR(255) NULL, ArqXML LONGBLOB, "
    "PRIMARY KEY (CodEvento), UNIQUE KEY Evento (Chave, TpEvento, NSeqEvento)) "
    "ENGINE = InnoDB ROW_FORMAT = DEFAULT";

void Executar(QSqlQuery& consulta, const QString& sql) {
  if (!consulta.exec(sql)) LancarErro(consulta);
}

// The settings each open connection was opened with, by name, so a lost one can be
// opened again without its owner handing the passwords around; and the Parada that
// may stop its owner.
struct Abertura {
  ConfiguracaoBanco config;
  std::shared_ptr<Parada> parada;
};

class Registro {
 public:
  void Guardar(const QString& nome, Abertura abertura) {
    std::lock_guard<std::mutex> trava(mutex_);
    aberturas_[nome] = std::move(abertura);
  }
  std::optional<Abertura> Ler(const QString& nome) {
    std::lock_guard<std::mutex> trava(mutex_);
    const auto it = aberturas_.find(nome);
    if (it == aberturas_.end()) return std::nullopt;
    return it->second;
  }
  void Esquecer(const QString& nome) {
    std::shared_ptr<Parada> parada;
    {
      std::lock_guard<std::mutex> trava(mutex_);
      const auto it = aberturas_.find(nome);
      if (it == aberturas_.end()) return;
      parada = std::move(it->second.parada);
      aberturas_.erase(it);
    }
    if (parada) parada->Esquecer(nome);
  }

 private:
  std::mutex mutex_;
  std::map<QString, Abertura> aberturas_;
};

Registro& Configuracoes() {
  static Registro registro;
  return registro;
}

const char* const kParadaPedida = "interrompida: o programa está sendo encerrado";

// True when the server refused the user's password (1045 "Access denied for user",
// 1698 the same for a user who signs in by the system's account): another password
// may do. Anything else (no server, 2002/2003; no database, 1049) no password mends.
bool RecusaDeSenha(const QSqlError& erro) {
  const QString codigo = erro.nativeErrorCode();
  return codigo == QLatin1String("1045") || codigo == QLatin1String("1698");
}

// Tries each password on `db` (already given host, port, database, user and waits)
// and sets the session's mode. Returns the password that connected; raises
// ErroConexao with the first reason that was not a refused password, else the last
// one, or at once when `parada` was asked to stop (even after a password connected:
// the session may have been unknown to it when it ended the others).
std::string Conectar(QSqlDatabase& db, const ConfiguracaoBanco& config,
                     const std::shared_ptr<Parada>& parada) {
  std::string detalhe = "nenhuma senha configurada";
  // The first refusal that was not of the password: a server that is not there, or a
  // database that does not exist (which the server says only once the password is
  // right), is why nothing connected, not the wrong passwords tried after it.
  std::optional<std::string> outroMotivo;
  for (const std::string& senha : config.senhas) {
    // Against a server that does not answer, each password costs the whole connection
    // time limit.
    if (parada && parada->Pedida()) break;
    db.setPassword(QString::fromStdString(senha));
    if (db.open()) {
      db.setPassword(QString());
      QSqlQuery modo(db);
      const bool semFiltro = modo.exec(QString::fromLatin1(kModoSQL)) &&
                             (modo.exec(QString::fromLatin1(kSemFiltroDeLinhas)) ||
                              modo.lastError().nativeErrorCode() == QLatin1String("1231"));
      if (!semFiltro || (parada && !modo.exec(QStringLiteral("SELECT CONNECTION_ID()")))) {
        detalhe = modo.lastError().text().toStdString();
        modo = QSqlQuery();
        db.close();
        break;
      }
      if (parada) {
        const qlonglong sessao = modo.next() ? modo.value(0).toLongLong() : 0;
        ConfiguracaoBanco desta = config;
        desta.senhas = {senha};
        if (!parada->Registrar(db.connectionName(), desta, sessao)) {
          parada->Esquecer(db.connectionName());
          modo = QSqlQuery();
          db.close();
          throw ErroConexao(kParadaPedida);
        }
      }
      return senha;
    }
    // The driver's text names the user and whether a password was used, never it.
    const QSqlError erro = db.lastError();
    detalhe = erro.text().toStdString();
    if (!outroMotivo && !RecusaDeSenha(erro)) outroMotivo = detalhe;
  }
  db.setPassword(QString());
  throw ErroConexao(parada && parada->Pedida() ? kParadaPedida : outroMotivo.value_or(detalhe));
}

bool ArqXMLEstreito(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SHOW COLUMNS FROM CadXML LIKE 'ArqXML'"));
  if (!consulta.next()) {
    ConferirLeitura(consulta);
    return false;
  }
  const QString tipo = consulta.value(1).toString().toLower();
  return tipo == QLatin1String("tinyblob") || tipo == QLatin1String("blob") ||
         tipo == QLatin1String("mediumblob");
}

// What the indexes of CadXML say about Chave.
struct IndicesChave {
  bool unica = false;      // a UNIQUE index on Chave alone: no key can be stored twice
  bool comChave = false;   // some index starts with Chave, so counting keys is cheap
  bool nomeChave = false;  // an index is named Chave (a plain one, unless `unica`)
  bool busca = false;      // the search index: Busca (NumNota, CodXML, Chave)
  bool buscaAntiga = false;  // an index named Busca on other columns (earlier versions')
};

IndicesChave LerIndices(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SHOW INDEX FROM CadXML"));
  struct Indice {
    bool comecaPorChave = false;
    bool unico = false;
    int colunas = 0;
    QStringList nomesColunas;  // in the index's order
  };
  std::map<QString, Indice> indices;
  while (consulta.next()) {
    Indice& indice = indices[consulta.value(QStringLiteral("Key_name")).toString()];
    ++indice.colunas;
    // SHOW INDEX lists the columns in Seq_in_index order.
    indice.nomesColunas << consulta.value(QStringLiteral("Column_name")).toString().toLower();
    if (consulta.value(QStringLiteral("Seq_in_index")).toInt() == 1) {
      indice.comecaPorChave = consulta.value(QStringLiteral("Column_name"))
                                  .toString()
                                  .compare(QLatin1String("Chave"), Qt::CaseInsensitive) == 0;
      indice.unico = consulta.value(QStringLiteral("Non_unique")).toInt() == 0;
    }
  }
  ConferirLeitura(consulta);
  IndicesChave resultado;
  for (const auto& [nome, indice] : indices) {
    resultado.comChave = resultado.comChave || indice.comecaPorChave;
    resultado.unica = resultado.unica || (indice.comecaPorChave && indice.unico && indice.colunas == 1);
    resultado.nomeChave = resultado.nomeChave || nome.compare(QLatin1String("Chave"), Qt::CaseInsensitive) == 0;
    if (nome == QLatin1String("Busca")) {
      const bool emOrdem = indice.nomesColunas.join(QLatin1Char(',')) == QLatin1String("numnota,codxml,chave");
      resultado.busca = emOrdem;
      resultado.buscaAntiga = !emOrdem;
    }
  }
  return resultado;
}

bool ChavesDistintas(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SELECT COUNT(Chave) - COUNT(DISTINCT Chave) FROM CadXML"));
  const bool distintas = consulta.next() && consulta.value(0).toLongLong() == 0;
  ConferirLeitura(consulta);
  return distintas;
}

// A UNIQUE key on Chave when the stored keys are distinct; a plain one when they are
// not, for the old program's archives that hold a key twice (they are kept, and a
// later start tries again). Only a repeated key makes the plain one: any other
// refusal (a statement interrupted by a closing window, a lock wait) is raised, so
// the next start finds the table still without its unique key and tries again.
void IndexarChave(QSqlDatabase db) {
  const IndicesChave indices = LerIndices(db);
  if (indices.unica) return;
  QSqlQuery consulta(db);
  if (ChavesDistintas(db)) {
    // A plain key left under the name by an earlier run gives way in the same step.
    const QString sql = indices.nomeChave
                            ? QStringLiteral("ALTER TABLE CadXML DROP KEY Chave, ADD UNIQUE KEY Chave (Chave)")
                            : QStringLiteral("ALTER TABLE CadXML ADD UNIQUE KEY Chave (Chave)");
    if (consulta.exec(sql)) return;
    // Another program stored a repeated key between the count and the change.
    if (consulta.lastError().nativeErrorCode() != QLatin1String("1062")) LancarErro(consulta);
  }
  if (!indices.nomeChave) Executar(consulta, QStringLiteral("ALTER TABLE CadXML ADD KEY Chave (Chave)"));
}

}  // namespace

ErroConexao::ErroConexao(std::string detalhe)
    : std::runtime_error("Não foi possível conectar ao banco de dados."),
      detalhe_(std::move(detalhe)) {}

QSqlDatabase AbrirConexao(const ConfiguracaoBanco& config, const QString& nomeConexao,
                          std::shared_ptr<Parada> parada) {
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
  // 0 would mean "wait for ever" to the client library: never ask for that.
  const int conexao = config.segundosConexao > 0 ? config.segundosConexao : 10;
  const int leitura = config.segundosLeitura > 0 ? config.segundosLeitura : 20;
  db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                      "MYSQL_OPT_WRITE_TIMEOUT=%2")
                           .arg(conexao)
                           .arg(leitura));
  ConfiguracaoBanco reabertura = config;
  try {
    // Reopening tries only the password that worked: against a server that does not
    // answer, every password tried costs the whole connection time limit.
    reabertura.senhas = {Conectar(db, config, parada)};
  } catch (const ErroConexao&) {
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nomeConexao);
    throw;
  }
  Configuracoes().Guardar(nomeConexao, {reabertura, std::move(parada)});
  return db;
}

void ReabrirConexao(QSqlDatabase db) {
  const std::optional<Abertura> abertura = Configuracoes().Ler(db.connectionName());
  if (!abertura) throw ErroConexao("conexão desconhecida: " + db.connectionName().toStdString());
  if (abertura->parada) abertura->parada->Esquecer(db.connectionName());
  db.close();
  Conectar(db, abertura->config, abertura->parada);
}

EstadoTabela VerificarTabela(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QString::fromLatin1(kCriarTabela));
  // Cheap, and an archive made before events were kept gets it here.
  Executar(consulta, QString::fromLatin1(kCriarTabelaEventos));
  EstadoTabela estado;
  estado.alargarArqXML = ArqXMLEstreito(db);
  const IndicesChave indices = LerIndices(db);
  estado.criarBusca = !indices.busca;
  estado.refazerBusca = indices.buscaAntiga;
  // A plain key where the keys are distinct is a unique key that was never made (a
  // migration cut short): counting them costs a scan of that index.
  estado.indexarChave = !indices.unica && (!indices.comChave || ChavesDistintas(db));
  estado.colunasNota = FaltamColunasNota(db);
  estado.preencherColunas = HaLinhasSemColunasNota(db);
  estado.nomes = !NomesProntos(db);
  return estado;
}

void PrepararTabela(QSqlDatabase db) { PrepararTabela(db, OpcoesPreenchimento{}); }

void PrepararTabela(QSqlDatabase db, const OpcoesPreenchimento& preenchimento) {
  const EstadoTabela estado = VerificarTabela(db);
  QSqlQuery consulta(db);
  if (estado.alargarArqXML) {
    Executar(consulta, QStringLiteral("ALTER TABLE CadXML MODIFY ArqXML LONGBLOB"));
  }
  // The live search reads this index instead of the rows (which hold the XML). The
  // (Chave, NumNota) one of earlier versions gives way in the same step.
  if (estado.criarBusca) {
    Executar(consulta, estado.refazerBusca
                           ? QStringLiteral("ALTER TABLE CadXML DROP KEY Busca, ADD KEY Busca (NumNota, CodXML, Chave)")
                           : QStringLiteral("ALTER TABLE CadXML ADD KEY Busca (NumNota, CodXML, Chave)"));
  }
  if (estado.indexarChave) IndexarChave(db);
  if (estado.colunasNota) AdicionarColunasNota(db);
  if ((estado.colunasNota || estado.preencherColunas) && !PreencherColunasNota(db, preenchimento)) return;
  // After the fill, so a server that refuses the triggers still gets its columns
  // filled; the names of the rows filled before them are read with the others.
  if (estado.nomes) {
    try {
      PrepararNomes(db, preenchimento.parar);
    } catch (const ErroBanco& erro) {
      // The names table only speeds up name searches, which read each row's own name
      // without it. A server that refuses it or its triggers (CREATE TRIGGER needs the
      // TRIGGER privilege, and SUPER while the binary log is on) still opens the
      // archive; the next start tries again.
      if (erro.ConexaoPerdida()) throw;
    }
  }
}

QSqlDatabase ConectarArquivo(const ConfiguracaoBanco& config, const QString& nomeConexao,
                             const OpcoesPreparo& opcoes) {
  QSqlDatabase db = AbrirConexao(config, nomeConexao, opcoes.parada);
  try {
    if (!VerificarTabela(db).MigracaoPendente()) return db;
    if (opcoes.aoMigrar) opcoes.aoMigrar();
    // The normal read limit would give up on the server long before it is done.
    ConfiguracaoBanco longa = config;
    longa.segundosLeitura = kSegundosMigracao;
    const QString nomeMigracao = nomeConexao + QStringLiteral("_migracao");
    OpcoesPreenchimento preenchimento;
    preenchimento.progresso = opcoes.progressoMigracao;
    if (opcoes.parada) preenchimento.parar = &opcoes.parada->Sinal();
    try {
      PrepararTabela(AbrirConexao(longa, nomeMigracao, opcoes.parada), preenchimento);
    } catch (...) {
      FecharConexao(nomeMigracao);
      throw;
    }
    FecharConexao(nomeMigracao);
  } catch (const ErroBanco& erro) {
    qCWarning(mensagensArquivo, "CadXML não pôde ser preparada: %s", erro.what());
  } catch (const ErroConexao& erro) {
    qCWarning(mensagensArquivo, "CadXML não pôde ser preparada: %s", erro.Detalhe().c_str());
  }
  return db;
}

qlonglong IdentificadorSessao(QSqlDatabase db) {
  QSqlQuery consulta(db);
  if (!consulta.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !consulta.next()) return 0;
  return consulta.value(0).toLongLong();
}

void EncerrarNoServidor(const ConfiguracaoBanco& config, const std::vector<qlonglong>& sessoes,
                        AlvoKill alvo) {
  if (sessoes.empty()) return;
  // Each caller its own name: two windows may close at once.
  static std::atomic<int> contador{0};
  const QString nome = QStringLiteral("encerramento_%1").arg(++contador);
  const QString kill = alvo == AlvoKill::Consulta ? QStringLiteral("KILL QUERY %1")
                                                  : QStringLiteral("KILL CONNECTION %1");
  try {
    QSqlDatabase db = AbrirConexao(config, nome);
    QSqlQuery consulta(db);
    for (const qlonglong sessao : sessoes) {
      // A number the server gave, not outside text. 1094: the session ended already.
      if (!consulta.exec(kill.arg(sessao)) &&
          consulta.lastError().nativeErrorCode() != QLatin1String("1094")) {
        qWarning("a sessão %lld não pôde ser encerrada: %s", sessao,
                 qPrintable(consulta.lastError().text()));
      }
    }
  } catch (const ErroConexao& erro) {
    qWarning("as sessões não puderam ser encerradas: %s", erro.Detalhe().c_str());
  }
  FecharConexao(nome);
}

void InterromperConsulta(const ConfiguracaoBanco& config, qlonglong idSessao) {
  if (idSessao > 0) EncerrarNoServidor(config, {idSessao}, AlvoKill::Consulta);
}

void FecharConexao(const QString& nomeConexao) {
  Configuracoes().Esquecer(nomeConexao);
  if (!QSqlDatabase::contains(nomeConexao)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(nomeConexao);
}

}  // namespace archive
