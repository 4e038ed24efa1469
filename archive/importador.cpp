#include "archive/importador.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "archive/conexao.h"
#include "archive/linha_nota.h"
#include "archive/reconexao.h"
#include "nfe/notas/componente_nfe.h"

namespace archive {

namespace {

// A multi-row INSERT carries at most this many bytes, well under the server's default
// max_allowed_packet of 16 MiB.
constexpr qsizetype kBytesPorInsert = 4 * 1024 * 1024;
// Rows wait at most this long before they reach the server.
constexpr qint64 kMilissegundosPorEscrita = 1000;

struct LinhaPronta {
  std::size_t indice;  // into the list of files
  ColunasChave colunas;
  QByteArray xml;
};

class Importacao {
 public:
  Importacao(QSqlDatabase db, const std::vector<std::string>& arquivos,
             const OpcoesImportacao& opcoes)
      : db_(std::move(db)), arquivos_(arquivos), opcoes_(opcoes) {}

  ResultadoImportacao Executar() {
    const int total = static_cast<int>(arquivos_.size());
    const std::size_t lote =
        static_cast<std::size_t>(opcoes_.tamanhoLote > 0 ? opcoes_.tamanhoLote : 1);
    relogio_.start();
    for (std::size_t inicio = 0; inicio < arquivos_.size() && !parar_; inicio += lote) {
      const std::size_t fim = std::min(arquivos_.size(), inicio + lote);
      ImportarLote(inicio, fim, total);
    }
    Escrever();
    // A refused write is found after later files were read: report in file order,
    // and in the window's mode only the first, where the import really stopped.
    std::stable_sort(falhas_.begin(), falhas_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (opcoes_.modo == ModoFalha::PararNaPrimeira && falhas_.size() > 1) falhas_.resize(1);
    for (auto& falha : falhas_) resultado_.falhas.push_back(std::move(falha.second));
    return std::move(resultado_);
  }

 private:
  void ImportarLote(std::size_t inicio, std::size_t fim, int total) {
    // Cut every key first, so one SELECT asks for all of them.
    std::vector<std::optional<ColunasChave>> colunas(fim - inicio);
    std::vector<std::string> erros(fim - inicio);
    std::vector<QString> chaves;
    for (std::size_t i = inicio; i < fim; ++i) {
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
      if (!c) {
        Falhar(i, erros[i - inicio]);
      } else if (!erroConsulta.empty()) {
        Falhar(i, erroConsulta);
      } else if (guardadas.count(c->chave) != 0 || vistas_.count(c->chave) != 0) {
        ++resultado_.jaExistentes;
      } else {
        try {
          pendentes_.push_back({i, std::move(*c), LerXML(arquivos_[i])});
          bytesPendentes_ += pendentes_.back().xml.size();
          vistas_.insert(pendentes_.back().colunas.chave);
        } catch (const std::exception& erro) {
          Falhar(i, erro.what());
        }
      }
      if (opcoes_.progresso) opcoes_.progresso(static_cast<int>(i) + 1, total);
      if (bytesPendentes_ >= kBytesPorInsert ||
          (!pendentes_.empty() && relogio_.elapsed() >= kMilissegundosPorEscrita)) {
        Escrever();
      }
    }
    Escrever();
  }

  QByteArray LerXML(const std::string& caminho) {
    vexa_.Notas.Clear();
    vexa_.Notas.CarregarDeArquivo(caminho, false);
    if (vexa_.Notas.Count() == 0) {
      throw std::runtime_error("Nenhuma NF-e encontrada no arquivo (falta </NFe>)");
    }
    const std::string& texto = vexa_.Notas.Items(0).TextoXML();
    QByteArray xml(texto.data(), static_cast<qsizetype>(texto.size()));
    vexa_.Notas.Clear();
    return xml;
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

  // Returns the rows the server added (a key stored meanwhile by another program adds
  // none). Raises ErroBanco, or ErroConexaoPerdida when the server cannot be reached.
  int Inserir(std::vector<LinhaPronta>::iterator inicio, std::vector<LinhaPronta>::iterator fim) {
    QString sql =
        QStringLiteral("INSERT INTO CadXML (Chave, ArqXML, UF, AnoMes, CNPJ, NumNota) VALUES ");
    for (auto it = inicio; it != fim; ++it)
      sql += it == inicio ? "(?,?,?,?,?,?)" : ",(?,?,?,?,?,?)";
    // A duplicate key means another desk stored the invoice first: keep its row. The
    // same makes the batch safe to send again after a lost connection, whether or not
    // the server had stored it.
    sql += QStringLiteral(" ON DUPLICATE KEY UPDATE CodXML = CodXML");
    int inseridas = 0;
    ExecutarRepetivel(db_, [&](QSqlDatabase db) {
      QSqlQuery consulta(db);
      if (!consulta.prepare(sql)) LancarErro(consulta);
      for (auto it = inicio; it != fim; ++it) {
        consulta.addBindValue(QString::fromStdString(it->colunas.chave));
        consulta.addBindValue(it->xml);
        consulta.addBindValue(it->colunas.uf);
        consulta.addBindValue(it->colunas.anoMes);
        consulta.addBindValue(QString::fromStdString(it->colunas.cnpj));
        consulta.addBindValue(it->colunas.numNota);
      }
      if (!consulta.exec()) LancarErro(consulta);
      // The statement succeeded; a driver that cannot tell the count (-1) has stored
      // every row that was not stored already, which is all the counts can say then.
      const int afetadas = consulta.numRowsAffected();
      inseridas = afetadas >= 0 ? afetadas : static_cast<int>(fim - inicio);
    });
    return inseridas;
  }

  // The server is out of reach: stop before the next file, blaming none.
  void Interromper(const ErroConexaoPerdida& erro) {
    resultado_.conexaoPerdida = erro.what();
    parar_ = true;
  }

  void Falhar(std::size_t indice, std::string motivo) {
    falhas_.push_back({indice, {arquivos_[indice], std::move(motivo)}});
    if (opcoes_.modo == ModoFalha::PararNaPrimeira) parar_ = true;
  }

  QSqlDatabase db_;
  const std::vector<std::string>& arquivos_;
  const OpcoesImportacao& opcoes_;
  nfe::TVexaNFe vexa_;
  ResultadoImportacao resultado_;
  std::vector<std::pair<std::size_t, FalhaImportacao>> falhas_;  // by file index
  std::vector<LinhaPronta> pendentes_;
  qsizetype bytesPendentes_ = 0;
  std::unordered_set<std::string> vistas_;  // keys read in this import
  QElapsedTimer relogio_;                   // since the last write
  bool parar_ = false;
};

}  // namespace

ResultadoImportacao Importar(const QString& nomeConexao, const std::vector<std::string>& arquivos,
                             const OpcoesImportacao& opcoes) {
  QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
  Importacao importacao(db, arquivos, opcoes);
  return importacao.Executar();
}

}  // namespace archive
