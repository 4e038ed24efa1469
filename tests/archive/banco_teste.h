// A throwaway database on the private test server: each test executable creates its
// own, uniquely named, so CTest can run them in parallel, and drops it at the end.
#pragma once

#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "archive/conexao.h"
#include "archive/configuracao.h"

namespace archive::teste {

inline std::string Ambiente(const char* nome, const char* padrao) {
  const char* valor = std::getenv(nome);
  return valor != nullptr && *valor != '\0' ? valor : padrao;
}

// The server the test script started, with a database name of our own.
inline ConfiguracaoBanco ConfiguracaoTeste(const std::string& banco) {
  ConfiguracaoBanco config;
  config.servidor = Ambiente("QUELTRA_DB_HOST", "127.0.0.1");
  config.porta = std::stoi(Ambiente("QUELTRA_DB_PORT", "3306"));
  config.usuario = Ambiente("QUELTRA_DB_USER", "root");
  config.senhas = {Ambiente("QUELTRA_DB_PASSWORD", "4061738")};
  config.banco = banco;
  return config;
}

class BancoTeste {
 public:
  explicit BancoTeste(const std::string& prefixo)
      : nome_("queltra_" + prefixo + "_" + std::to_string(::getpid())) {
    Administrar("DROP DATABASE IF EXISTS `" + nome_ + "`");
    Administrar("CREATE DATABASE `" + nome_ + "`");
  }
  ~BancoTeste() {
    try {
      Administrar("DROP DATABASE IF EXISTS `" + nome_ + "`");
    } catch (...) {
    }
  }
  BancoTeste(const BancoTeste&) = delete;
  BancoTeste& operator=(const BancoTeste&) = delete;

  const std::string& Nome() const { return nome_; }
  ConfiguracaoBanco Configuracao() const { return ConfiguracaoTeste(nome_); }

 private:
  static void Administrar(const std::string& sql) {
    const QString nome = QStringLiteral("administracao");
    {
      QSqlDatabase db = AbrirConexao(ConfiguracaoTeste("mysql"), nome);
      QSqlQuery consulta(db);
      if (!consulta.exec(QString::fromStdString(sql))) {
        throw std::runtime_error(consulta.lastError().text().toStdString());
      }
    }
    FecharConexao(nome);
  }

  std::string nome_;
};

// Runs one statement on a connection; fails loudly so a broken set-up never passes.
inline QSqlQuery Executar(QSqlDatabase db, const QString& sql) {
  QSqlQuery consulta(db);
  if (!consulta.exec(sql)) throw std::runtime_error(consulta.lastError().text().toStdString());
  return consulta;
}

inline qlonglong Escalar(QSqlDatabase db, const QString& sql) {
  QSqlQuery consulta = Executar(db, sql);
  if (!consulta.next()) throw std::runtime_error("sem resultado: " + sql.toStdString());
  return consulta.value(0).toLongLong();
}

}  // namespace archive::teste
