#include "archive/importador.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "archive/colunas_nota.h"
#include "archive/conexao.h"
#include "archive/linha_nota.h"
#include "archive/migracao_colunas.h"
#include "archive/reconexao.h"
#include "nfe/base/chave_acesso.h"
#include "nfe/base/plataforma.h"
#include "nfe/leitura/leitor_eventos.h"
#include "nfe/notas/componente_nfe.h"

namespace archive {

namespace {

// A multi-row INSERT carries at most this many bytes, and never more than the server's
// max_allowed_packet allows (1 MiB on old servers, 16 MiB on MariaDB's default).
constexpr qsizetype kBytesPorInsert = 4 * 1024 * 1024;
// What a row adds to its statement besides the XML (the other columns and the
// protocol's framing of each value), and what a statement adds besides its rows:
// both generous, so a row judged to fit does fit.
constexpr qsizetype kBytesAlemDoXML = 1024;
constexpr qsizetype kBytesPorComando = 4096;
// Rows wait at most this long before they reach the server.
constexpr qint64 kMilissegundosPorEscrita = 1000;

struct LinhaPronta {
  std::size_t indice;  // into the list of files
  ColunasChave colunas;
  QByteArray xml;
  ColunasNota nota;
};

// A statement the server rolled back whole to end a deadlock (1213) or a lock wait
// that lasted too long (1205), as desks importing the same files meet: sent again,
// at most this many times.
constexpr int kTentativas = 20;
bool Passageiro(const ErroBanco& erro) { return erro.Codigo() == "1213" || erro.Codigo() == "1205"; }

// The desks that met wait different times, so they do not meet again at once.
void EsperarAntesDeRepetir(int tentativa) {
  QThread::msleep(
      static_cast<unsigned long>(10 * tentativa + QRandomGenerator::global()->bounded(10 * tentativa)));
}

struct EventoPronto {
  std::size_t indice;  // into the list of files
  nfe::EventoArquivado evento;
};

// Whether the event can be a row: the key it names is an access key, and it has a type.
// The answer an nfeProc carries for a rejected request may lack them.
bool Arquivavel(const nfe::EventoNFe& evento) {
  return nfe::ChaveAcesso::Ler(evento.chNFe) && evento.tpEvento != 0;
}

// Enough of a file's start to see its root element past a declaration and a comment.
constexpr std::size_t kBytesDoInicio = 4096;

// Whether the file holds events rather than invoices, told by its root element, since
// their names follow no rule ("<key>-procEventoNFe.xml", "ID110111<key>01-...",
// "110110-<key>-1-..."). A file that cannot be opened is left to the invoice's road,
// which names the reason.
bool ArquivoDeEventos(const std::string& caminho) {
  try {
    return nfe::DocumentoDeEventos(nfe::LerInicioDoArquivo(caminho, kBytesDoInicio));
  } catch (const std::exception&) {
    return false;
  }
}

// "AAAA-MM-DD HH:MM:SS" of a date and time as the NF-e writes it, the clock as written
// (its UTC offset dropped, as CadXML's DhEmi); NULL when it is not one.
QVariant DataHoraEvento(const std::string& texto) {
  if (texto.size() < 19) return {};
  for (std::size_t i = 0; i < 19; ++i) {
    const bool separador = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    const char esperado = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : ':';
    if (separador ? texto[i] != esperado : (texto[i] < '0' || texto[i] > '9')) return {};
  }
  const auto numero = [&](std::size_t de, std::size_t n) { return std::stoi(texto.substr(de, n)); };
  // The session's strict mode refuses a date that is no date: the event keeps NULL.
  if (!QDate(numero(0, 4), numero(5, 2), numero(8, 2)).isValid() ||
      !QTime(numero(11, 2), numero(14, 2), numero(17, 2)).isValid())
    return {};
  QString valor = QString::fromLatin1(texto.data(), 19);
  valor[10] = QLatin1Char(' ');
  return valor;
}

// "1 MB", "1,1 MB": sizes as the messages give them, in MiB with one decimal at most
// (a comma, whatever the machine's locale).
std::string Megabytes(qint64 bytes) {
  const qint64 decimos = (bytes * 10 + 512 * 1024) / (1024 * 1024);
  std::string texto = std::to_string(decimos / 10);
  if (decimos % 10 != 0) texto += "," + std::to_string(decimos % 10);
  return texto + " MB";
}


class Importacao {
 public:
  Importacao(QSqlDatabase db, const std::vector<std::string>& arquivos,
             const OpcoesImportacao& opcoes)
      : db_(std::move(db)), arquivos_(arquivos), opcoes_(opcoes) {}

  ResultadoImportacao Executar() {
    const int total = static_cast<int>(arquivos_.size());
    try {
      LerLimiteDoServidor();
    } catch (const ErroConexaoPerdida& erro) {
      Interromper(erro);
    }
    const std::size_t lote =
        static_cast<std::size_t>(opcoes_.tamanhoLote > 0 ? opcoes_.tamanhoLote : 1);
    relogio_.start();
    for (std::size_t inicio = 0; inicio < arquivos_.size() && !parar_; inicio += lote) {
      const std::size_t fim = std::min(arquivos_.size(), inicio + lote);
      ImportarLote(inicio, fim, total);
    }
    Escrever();
    // A refused write is found after later files were read: report in file order,
    // and in the window's mode only up to the first that stopped the import.
    std::stable_sort(falhas_.begin(), falhas_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (opcoes_.modo == ModoFalha::PararNaPrimeira) {
      const auto primeira = std::find_if(falhas_.begin(), falhas_.end(),
                                         [](const auto& f) { return f.second.interrompe; });
      if (primeira != falhas_.end()) falhas_.erase(primeira + 1, falhas_.end());
    }
    for (auto& falha : falhas_) resultado_.falhas.push_back(std::move(falha.second));
    return std::move(resultado_);
  }

 private:
  void ImportarLote(std::size_t inicio, std::size_t fim, int total) {
    // Cut every key first, so one SELECT asks for all of them.
    std::vector<std::optional<ColunasChave>> colunas(fim - inicio);
    std::vector<std::string> erros(fim - inicio);
    std::vector<QString> chaves;
    std::vector<bool> deEventos(fim - inicio, false);
    for (std::size_t i = inicio; i < fim; ++i) {
      if (ArquivoDeEventos(arquivos_[i])) {
        deEventos[i - inicio] = true;
        continue;
      }
      try {
        colunas[i - inicio] = CortarColunas(arquivos_[i]);
        chaves.push_back(QString::fromStdString(colunas[i - inicio]->chave));
      } catch (const std::exception& erro) {
        erros[i - inicio] = erro.what();
      }
    }
    std::unordered_set<std::string> guardadas;
    std::string erroConsulta;
    try {
      guardadas = ChavesGuardadas(chaves);
    } catch (const ErroConexaoPerdida& erro) {
      Interromper(erro);
      return;
    } catch (const std::exception& erro) {
      erroConsulta = erro.what();
    }
    for (std::size_t i = inicio; i < fim && !parar_; ++i) {
      if (opcoes_.cancelar != nullptr && opcoes_.cancelar->load()) {
        resultado_.cancelada = true;
        parar_ = true;
        break;
      }
      auto& c = colunas[i - inicio];
      if (deEventos[i - inicio]) {
        LerEventos(i);
      } else if (!c) {
        Falhar(i, erros[i - inicio]);
      } else if (!erroConsulta.empty()) {
        Falhar(i, erroConsulta);
      } else if (guardadas.count(c->chave) != 0 || vistas_.count(c->chave) != 0) {
        ++resultado_.jaExistentes;
      } else {
        try {
          ColunasNota nota;
          std::vector<nfe::EventoArquivado> eventos;
          QByteArray xml = LerXML(arquivos_[i], nota, eventos);
          const qsizetype bytes = xml.size() + kBytesAlemDoXML;
          if (limitePacote_ > 0 && bytes + kBytesPorComando > limitePacote_) {
            // Sent, it would make the server close the connection: refuse it here
            // and go on with the others.
            Falhar(i,
                   "o arquivo (" + Megabytes(xml.size()) +
                       ") excede o limite do servidor (max_allowed_packet = " +
                       Megabytes(limitePacote_) + ")",
                   false);
          } else {
            if (!pendentes_.empty() && bytesPendentes_ + bytes > orcamentoPorInsert_) {
              Escrever();
              // The import stopped at an earlier file: this one is not stored.
              if (parar_) break;
            }
            pendentes_.push_back({i, std::move(*c), std::move(xml), std::move(nota)});
            bytesPendentes_ += bytes;
            vistas_.insert(pendentes_.back().colunas.chave);
            for (nfe::EventoArquivado& evento : eventos) AcrescentarEvento(i, std::move(evento));
          }
        } catch (const std::exception& erro) {
          Falhar(i, erro.what());
        }
      }
      if (opcoes_.progresso) opcoes_.progresso(static_cast<int>(i) + 1, total);
      if (bytesPendentes_ >= orcamentoPorInsert_ ||
          ((!pendentes_.empty() || !eventosPendentes_.empty()) &&
           relogio_.elapsed() >= kMilissegundosPorEscrita)) {
        Escrever();
      }
    }
    Escrever();
  }

  QByteArray LerXML(const std::string& caminho, ColunasNota& nota,
                    std::vector<nfe::EventoArquivado>& eventos) {
    vexa_.Notas.Clear();
    vexa_.Notas.CarregarDeArquivo(caminho, false);
    if (vexa_.Notas.Count() == 0) {
      throw std::runtime_error("Nenhuma NF-e encontrada no arquivo (falta </NFe>)");
    }
    const std::string& texto = vexa_.Notas.Items(0).TextoXML();
    QByteArray xml(texto.data(), static_cast<qsizetype>(texto.size()));
    // The answers an nfeProc carries after its protNFe are events like any other.
    if (texto.find("<retEvento") != std::string::npos) eventos = nfe::LerEventosDoArquivo(texto);
    // Read while the model is loaded: the migration would parse the XML again.
    nota = ColunasDaNota(vexa_.Notas.Items(0).NFe);
    vexa_.Notas.Clear();
    return xml;
  }

  // Reads the events of a file that holds no invoice; a file of that kind holding none
  // it can store (no key, no type) is an error, as an invoice file without an invoice.
  void LerEventos(std::size_t i) {
    try {
      std::vector<nfe::EventoArquivado> eventos = nfe::LerEventosDoArquivo(nfe::LerArquivoInteiro(arquivos_[i]));
      std::erase_if(eventos, [](const nfe::EventoArquivado& e) { return !Arquivavel(e.evento); });
      if (eventos.empty())
        throw std::runtime_error("Nenhum evento de NF-e com chave e tipo encontrado no arquivo");
      for (nfe::EventoArquivado& evento : eventos) AcrescentarEvento(i, std::move(evento));
    } catch (const std::exception& erro) {
      Falhar(i, erro.what());
    }
  }

  void AcrescentarEvento(std::size_t i, nfe::EventoArquivado evento) {
    if (!Arquivavel(evento.evento)) return;
    bytesPendentes_ += static_cast<qsizetype>(evento.xml.size()) + kBytesAlemDoXML;
    eventosPendentes_.push_back({i, std::move(evento)});
  }

  // Writes the events read so far, one statement each: a folder holds far fewer
  // events than invoices, and each row's count must be told apart (see GravarEvento).
  void EscreverEventos() {
    std::vector<EventoPronto> eventos = std::move(eventosPendentes_);
    eventosPendentes_.clear();
    bytesPendentes_ = 0;
    if (eventos.empty() || !resultado_.conexaoPerdida.empty()) return;
    std::map<std::tuple<std::string, int, int>, bool> guardados;
    try {
      guardados = EventosGuardados(eventos);
    } catch (const ErroConexaoPerdida& erro) {
      Interromper(erro);
      return;
    } catch (const ErroBanco&) {
      // Each statement then says whether its row was there.
    }
    std::size_t falhou = arquivos_.size();  // a file whose event was refused
    for (const EventoPronto& pronto : eventos) {
      if (pronto.indice == falhou) continue;
      // What a re-import meets: nothing to send, as for an invoice stored before.
      const nfe::EventoNFe& e = pronto.evento.evento;
      const auto guardado = guardados.find({e.chNFe, e.tpEvento, e.nSeqEvento});
      if (guardado != guardados.end() && (guardado->second || !e.Registrado())) {
        ++resultado_.jaExistentes;
        continue;
      }
      try {
        if (GravarEvento(pronto.evento))
          ++resultado_.eventos;
        else
          ++resultado_.jaExistentes;
      } catch (const ErroConexaoPerdida& erro) {
        Interromper(erro);
        return;
      } catch (const ErroBanco& erro) {
        Falhar(pronto.indice, erro.what());
        falhou = pronto.indice;
        if (parar_) return;
      }
    }
  }

  // The stored events of the keys of `eventos`, by key, type and sequence: whether the
  // authority registered each.
  std::map<std::tuple<std::string, int, int>, bool> EventosGuardados(const std::vector<EventoPronto>& eventos) {
    std::set<std::string> chaves;
    for (const EventoPronto& pronto : eventos) chaves.insert(pronto.evento.evento.chNFe);
    QString sql = QStringLiteral("SELECT Chave, TpEvento, NSeqEvento, CStat IN (135,136,155) FROM CadEvento "
                                 "WHERE Chave IN (");
    for (std::size_t i = 0; i < chaves.size(); ++i) sql += i == 0 ? "?" : ",?";
    sql += ')';
    std::map<std::tuple<std::string, int, int>, bool> guardados;
    ExecutarRepetivel(db_, [&](QSqlDatabase db) {
      guardados.clear();
      QSqlQuery consulta(db);
      consulta.setForwardOnly(true);
      if (!consulta.prepare(sql)) LancarErro(consulta);
      for (const std::string& chave : chaves) consulta.addBindValue(QString::fromStdString(chave));
      if (!consulta.exec()) LancarErro(consulta);
      while (consulta.next()) {
        guardados[{consulta.value(0).toString().toStdString(), consulta.value(1).toInt(),
                   consulta.value(2).toInt()}] = consulta.value(3).toInt() == 1;
      }
      ConferirLeitura(consulta);
    });
    return guardados;
  }

  // Stores one event; false when the archive held it already. A row whose answer did
  // not register the event (a rejection, or a request kept without its answer) gives
  // way to one that did under the same key, type and sequence, which is the event the
  // authority knows; otherwise the first stored stays. The key makes a second run
  // harmless, so a lost connection reruns it; a deadlock's victim is sent again.
  bool GravarEvento(const nfe::EventoArquivado& arquivado) {
    const nfe::EventoNFe& e = arquivado.evento;
    // The stored row gives way when it is unregistered and this one registered. CStat
    // last: each assignment sees the values of those before it.
    static const QString kSql = [] {
      const QString troca = QStringLiteral(
          "(CStat IS NULL OR CStat NOT IN (135,136,155)) AND VALUES(CStat) IN (135,136,155)");
      QString sql = QStringLiteral(
          "INSERT INTO CadEvento (Chave, TpEvento, NSeqEvento, DhEvento, NProt, CStat, DhRegEvento, "
          "XMotivo, ArqXML) VALUES (?,?,?,?,?,?,?,?,?) ON DUPLICATE KEY UPDATE ");
      const char* const colunas[] = {"DhEvento", "NProt", "DhRegEvento", "XMotivo", "ArqXML", "CStat"};
      for (const char* coluna : colunas) {
        if (coluna != colunas[0]) sql += QLatin1Char(',');
        sql += QStringLiteral("%1 = IF(%2, VALUES(%1), %1)").arg(QLatin1String(coluna), troca);
      }
      return sql;
    }();
    QString motivo = QString::fromStdString(e.xMotivo).trimmed();
    if (motivo.size() > 255) motivo.truncate(255);
    int afetadas = 0;
    for (int tentativa = 1;; ++tentativa) {
      try {
        ExecutarRepetivel(db_, [&](QSqlDatabase db) {
          QSqlQuery consulta(db);
          if (!consulta.prepare(kSql)) LancarErro(consulta);
          consulta.addBindValue(QString::fromStdString(e.chNFe));
          consulta.addBindValue(e.tpEvento);
          consulta.addBindValue(e.nSeqEvento);
          consulta.addBindValue(DataHoraEvento(e.dhEvento));
          consulta.addBindValue(e.nProt.empty() ? QVariant() : QVariant(QString::fromStdString(e.nProt)));
          consulta.addBindValue(e.cStat == 0 ? QVariant() : QVariant(e.cStat));
          consulta.addBindValue(DataHoraEvento(e.dhRegEvento));
          consulta.addBindValue(motivo.isEmpty() ? QVariant() : QVariant(motivo));
          consulta.addBindValue(QByteArray(arquivado.xml.data(), static_cast<qsizetype>(arquivado.xml.size())));
          if (!consulta.exec()) LancarErro(consulta);
          afetadas = consulta.numRowsAffected();
        });
        // 1 a new row, 2 a row replaced, 0 one kept as it was.
        return afetadas != 0;
      } catch (const ErroConexaoPerdida&) {
        throw;
      } catch (const ErroBanco& erro) {
        if (!Passageiro(erro) || tentativa == kTentativas) throw;
      }
      EsperarAntesDeRepetir(tentativa);
    }
  }

  // The server's largest statement; unknown (0) when it will not say, and then
  // batches keep their usual size.
  void LerLimiteDoServidor() {
    qint64 limite = 0;
    try {
      ExecutarRepetivel(db_, [&](QSqlDatabase db) {
        QSqlQuery consulta(db);
        consulta.setForwardOnly(true);
        if (!consulta.exec(QStringLiteral("SELECT @@max_allowed_packet"))) LancarErro(consulta);
        limite = consulta.next() ? consulta.value(0).toLongLong() : 0;
        ConferirLeitura(consulta);
      });
    } catch (const ErroConexaoPerdida&) {
      throw;
    } catch (const ErroBanco&) {
      limite = 0;
    }
    limitePacote_ = limite;
    // A server that refused to add the columns still takes the invoices; the next
    // start's migration fills them.
    try {
      ExecutarRepetivel(db_, [&](QSqlDatabase db) { temColunasNota_ = TemColunasNota(db); });
    } catch (const ErroConexaoPerdida&) {
      throw;
    } catch (const ErroBanco&) {
      temColunasNota_ = false;
    }
    if (limite > kBytesPorComando)
      orcamentoPorInsert_ = std::min(kBytesPorInsert, limite - kBytesPorComando);
  }

  std::unordered_set<std::string> ChavesGuardadas(const std::vector<QString>& chaves) {
    std::unordered_set<std::string> guardadas;
    if (chaves.empty()) return guardadas;
    QString sql = QStringLiteral("SELECT Chave FROM CadXML WHERE Chave IN (");
    for (std::size_t i = 0; i < chaves.size(); ++i) sql += i == 0 ? "?" : ",?";
    sql += ')';
    ExecutarRepetivel(db_, [&](QSqlDatabase db) {
      guardadas.clear();
      QSqlQuery consulta(db);
      consulta.setForwardOnly(true);
      if (!consulta.prepare(sql)) LancarErro(consulta);
      for (const QString& chave : chaves) consulta.addBindValue(chave);
      if (!consulta.exec()) LancarErro(consulta);
      while (consulta.next()) guardadas.insert(consulta.value(0).toString().toStdString());
      ConferirLeitura(consulta);
    });
    return guardadas;
  }

  // Writes the rows read so far, in file order. When the server refuses the batch,
  // the rows go one by one, so each earlier row is kept and the failing file is named.
  void Escrever() {
    relogio_.restart();
    EscreverNotas();
    EscreverEventos();
  }

  void EscreverNotas() {
    if (pendentes_.empty() || !resultado_.conexaoPerdida.empty()) return;
    std::vector<LinhaPronta> linhas = std::move(pendentes_);
    pendentes_.clear();
    bytesPendentes_ = 0;
    try {
      const int inseridas = Inserir(linhas.begin(), linhas.end());
      resultado_.importadas += inseridas;
      resultado_.jaExistentes += static_cast<int>(linhas.size()) - inseridas;
      return;
    } catch (const ErroConexaoPerdida& erro) {
      Interromper(erro);
      return;
    } catch (const ErroBanco&) {
      // One of the rows is refused: find which, keeping the others.
    }
    bool interrompida = false;
    for (auto it = linhas.begin(); it != linhas.end(); ++it) {
      if (interrompida) {
        // Read but not written: the import stopped at an earlier file.
        vistas_.erase(it->colunas.chave);
        continue;
      }
      try {
        const int n = Inserir(it, it + 1);
        resultado_.importadas += n;
        resultado_.jaExistentes += 1 - n;
      } catch (const ErroConexaoPerdida& erro) {
        Interromper(erro);
        interrompida = true;
      } catch (const ErroBanco& erro) {
        vistas_.erase(it->colunas.chave);
        Falhar(it->indice, erro.what());
        interrompida = opcoes_.modo == ModoFalha::PararNaPrimeira;
      }
    }
  }

  // Returns the rows this import stored (a key stored meanwhile by another program
  // adds none). Raises ErroBanco, or ErroConexaoPerdida when the server cannot be
  // reached.
  //
  // A statement that lost its connection may still be at the server, and commit
  // after it has been sent again: on a table without its unique key that stores the
  // rows twice. So it is never simply sent again: the old session is ended at the
  // server, which leaves the statement stored whole or not at all, and only the keys
  // still missing are sent.
  int Inserir(std::vector<LinhaPronta>::iterator inicio, std::vector<LinhaPronta>::iterator fim) {
    std::vector<const LinhaPronta*> linhas;
    for (auto it = inicio; it != fim; ++it) linhas.push_back(&*it);
    try {
      return EnviarRepetindo(linhas);
    } catch (const ErroConexaoPerdida&) {
      throw;
    } catch (const ErroBanco& erro) {
      if (!erro.ConexaoPerdida()) throw;
    }
    const std::vector<const LinhaPronta*> faltam = Faltantes(linhas);
    // Whole or not at all: with a key of it still missing, none of it was stored, and
    // the keys found are another desk's. With none missing it may have been stored
    // whole, and then they are this import's; nothing tells the two apart.
    int inseridas = faltam.empty() ? static_cast<int>(linhas.size()) : 0;
    if (faltam.empty()) return inseridas;
    try {
      inseridas += EnviarRepetindo(faltam);
    } catch (const ErroConexaoPerdida&) {
      throw;
    } catch (const ErroBanco& erro) {
      // The server answered in between: losing the connection again is this
      // statement's doing (a packet the server will not take), not the server's.
      if (!erro.ConexaoPerdida()) throw;
      throw ErroBanco(std::string("o servidor encerrou a conexão ao receber este arquivo: ") +
                      erro.what());
    }
    return inseridas;
  }

  // The rows whose keys CadXML does not hold yet.
  std::vector<const LinhaPronta*> Faltantes(const std::vector<const LinhaPronta*>& linhas) {
    std::vector<QString> chaves;
    for (const LinhaPronta* linha : linhas) chaves.push_back(QString::fromStdString(linha->colunas.chave));
    const std::unordered_set<std::string> guardadas = ChavesGuardadas(chaves);
    std::vector<const LinhaPronta*> faltam;
    for (const LinhaPronta* linha : linhas)
      if (guardadas.count(linha->colunas.chave) == 0) faltam.push_back(linha);
    return faltam;
  }

  // Sends the rows, again while the server refuses them only for the moment: desks
  // importing the same files meet on the unique key, and the server then rolls one
  // statement back whole (a deadlock's victim, 1213, or one that waited too long for
  // a lock, 1205). Nothing of it is stored, so the keys still missing are sent again;
  // those another desk stored meanwhile are its rows, not counted here.
  int EnviarRepetindo(std::vector<const LinhaPronta*> linhas) {
    for (int tentativa = 1;; ++tentativa) {
      try {
        return Enviar(linhas);
      } catch (const ErroConexaoPerdida&) {
        throw;
      } catch (const ErroBanco& erro) {
        if (erro.ConexaoPerdida() || !Passageiro(erro) || tentativa == kTentativas) throw;
      }
      EsperarAntesDeRepetir(tentativa);
      linhas = Faltantes(linhas);
      if (linhas.empty()) return 0;
    }
  }

  // Sends the rows once. When the connection is lost on the way, the session that
  // carried them is ended at the server before this returns, so nothing sent later
  // can meet them still queued there.
  int Enviar(const std::vector<const LinhaPronta*>& linhas) {
    qlonglong sessao = db_.isOpen() ? IdentificadorSessao(db_) : 0;
    if (sessao == 0) {
      Reabrir(0);  // a connection lost by an earlier read carries no statement
      sessao = IdentificadorSessao(db_);
    }
    try {
      return EnviarLinhas(db_, linhas, temColunasNota_);
    } catch (const ErroBanco& erro) {
      if (erro.ConexaoPerdida()) Reabrir(sessao);
      throw;
    }
  }

  // One multi-row INSERT of the rows; the count the server added.
  static int EnviarLinhas(QSqlDatabase db, const std::vector<const LinhaPronta*>& linhas,
                          bool comColunasNota) {
    QString sql = comColunasNota
                      ? QStringLiteral("INSERT INTO CadXML (Chave, ArqXML, UF, AnoMes, CNPJ, NumNota, "
                                       "EmitCNPJ, EmitNome, DestDoc, DestNome, DhEmi, VNF) VALUES ")
                      : QStringLiteral("INSERT INTO CadXML (Chave, ArqXML, UF, AnoMes, CNPJ, NumNota) VALUES ");
    const QString linhaSql =
        comColunasNota ? QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?)");
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      if (i > 0) sql += QLatin1Char(',');
      sql += linhaSql;
    }
    // A duplicate key means another desk stored the invoice first: keep its row.
    sql += QStringLiteral(" ON DUPLICATE KEY UPDATE CodXML = CodXML");
    QSqlQuery consulta(db);
    if (!consulta.prepare(sql)) LancarErro(consulta);
    for (const LinhaPronta* linha : linhas) {
      consulta.addBindValue(QString::fromStdString(linha->colunas.chave));
      consulta.addBindValue(linha->xml);
      consulta.addBindValue(linha->colunas.uf);
      consulta.addBindValue(linha->colunas.anoMes);
      consulta.addBindValue(QString::fromStdString(linha->colunas.cnpj));
      consulta.addBindValue(linha->colunas.numNota);
      if (comColunasNota) {
        consulta.addBindValue(linha->nota.emitDoc);
        consulta.addBindValue(linha->nota.emitNome);
        consulta.addBindValue(linha->nota.destDoc);
        consulta.addBindValue(linha->nota.destNome);
        consulta.addBindValue(linha->nota.dhEmi);
        consulta.addBindValue(linha->nota.vnf);
      }
    }
    if (!consulta.exec()) LancarErro(consulta);
    // The statement succeeded; a driver that cannot tell the count (-1) has stored
    // every row that was not stored already, which is all the counts can say then.
    const int afetadas = consulta.numRowsAffected();
    return afetadas >= 0 ? afetadas : static_cast<int>(linhas.size());
  }

  // Opens the connection again and ends the session that lost it, waiting until the
  // server has finished with it.
  void Reabrir(qlonglong sessaoAntiga) {
    try {
      ReabrirConexao(db_);
    } catch (const ErroConexao& erro) {
      throw ErroConexaoPerdida(erro.Detalhe());
    }
    if (sessaoAntiga <= 0) return;
    // Without knowing the old session gone, nothing may be sent: the import stops.
    const auto semCerteza = [](const QSqlQuery& consulta) {
      throw ErroConexaoPerdida("a sessão anterior não pôde ser encerrada no servidor: " +
                               consulta.lastError().text().toStdString());
    };
    QSqlQuery consulta(db_);
    // A session the server closed itself is unknown to it (1094): nothing to end.
    if (!consulta.exec(QStringLiteral("KILL CONNECTION %1").arg(sessaoAntiga)) &&
        consulta.lastError().nativeErrorCode() != QLatin1String("1094"))
      semCerteza(consulta);
    QElapsedTimer espera;
    espera.start();
    for (;;) {
      if (!consulta.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?")))
        semCerteza(consulta);
      consulta.addBindValue(sessaoAntiga);
      if (!consulta.exec() || !consulta.next()) semCerteza(consulta);
      if (consulta.value(0).toLongLong() == 0) return;
      // Rolling back a large statement takes a while; one that never ends would leave
      // the keys' state unknown, so the import stops there instead.
      if (espera.elapsed() > 60 * 1000)
        throw ErroConexaoPerdida("a sessão anterior não terminou no servidor");
      QThread::msleep(50);
    }
  }

  // The server is out of reach: stop before the next file, blaming none.
  void Interromper(const ErroConexaoPerdida& erro) {
    resultado_.conexaoPerdida = erro.what();
    parar_ = true;
  }

  void Falhar(std::size_t indice, std::string motivo, bool interrompe = true) {
    falhas_.push_back({indice, {arquivos_[indice], std::move(motivo), interrompe}});
    if (interrompe && opcoes_.modo == ModoFalha::PararNaPrimeira) parar_ = true;
  }

  QSqlDatabase db_;
  const std::vector<std::string>& arquivos_;
  const OpcoesImportacao& opcoes_;
  nfe::TVexaNFe vexa_;
  ResultadoImportacao resultado_;
  std::vector<std::pair<std::size_t, FalhaImportacao>> falhas_;  // by file index
  std::vector<LinhaPronta> pendentes_;
  std::vector<EventoPronto> eventosPendentes_;
  qsizetype bytesPendentes_ = 0;
  qint64 limitePacote_ = 0;  // the server's max_allowed_packet; 0 when unknown
  bool temColunasNota_ = false;
  qsizetype orcamentoPorInsert_ = kBytesPorInsert;
  std::unordered_set<std::string> vistas_;  // keys read in this import
  QElapsedTimer relogio_;                   // since the last write
  bool parar_ = false;
};

}  // namespace

std::string ResumoImportados(const ResultadoImportacao& resultado) {
  return std::to_string(resultado.importadas) + " notas, " + std::to_string(resultado.eventos) +
         " eventos importados";
}

ResultadoImportacao Importar(const QString& nomeConexao, const std::vector<std::string>& arquivos,
                             const OpcoesImportacao& opcoes) {
  QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
  Importacao importacao(db, arquivos, opcoes);
  return importacao.Executar();
}

}  // namespace archive
