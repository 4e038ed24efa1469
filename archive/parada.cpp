#include "archive/parada.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

#include "archive/conexao.h"

namespace archive {

void Parada::EncerrarSessoes() const {
  ConfiguracaoBanco config;
  std::vector<qlonglong> sessoes;
  {
    std::lock_guard<std::mutex> trava(mutex_);
    config = config_;
    for (const auto& [nome, sessao] : sessoes_) sessoes.push_back(sessao);
  }
  if (sessoes.empty()) return;
  // Each caller its own name: two windows may close at once.
  static std::atomic<int> contador{0};
  const QString nome = QStringLiteral("parada_%1").arg(++contador);
  try {
    QSqlDatabase db = AbrirConexao(config, nome);
    QSqlQuery consulta(db);
    for (const qlonglong sessao : sessoes) {
      // A number the server gave, not outside text. 1094: the session ended already.
      if (!consulta.exec(QStringLiteral("KILL CONNECTION %1").arg(sessao)) &&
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

bool Parada::Registrar(const QString& nome, const ConfiguracaoBanco& config, qlonglong sessao) {
  std::lock_guard<std::mutex> trava(mutex_);
  config_ = config;
  sessoes_[nome] = sessao;
  return !pedida_;
}

void Parada::Esquecer(const QString& nome) {
  std::lock_guard<std::mutex> trava(mutex_);
  sessoes_.erase(nome);
}

}  // namespace archive
