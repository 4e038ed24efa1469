// The stored XML of one grid row, read on a thread of its own with a connection of its
// own, so a slow or lost server never freezes the window when the user double-clicks
// a row. Only the newest request matters: one still waiting when another arrives is
// dropped before it reaches the server.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "archive/configuracao.h"

class QThread;

namespace app {

class LeituraXMLAssincrona {
 public:
  // The XML of the row, or nothing when the row is no longer stored.
  using AoLer = std::function<void(std::optional<QByteArray> xml)>;
  using AoFalhar = std::function<void(const QString& erro)>;

  // The callbacks run on the thread of `contexto`, and not at all once it is gone.
  // The connection `nomeConexao` is opened on first use with `config`.
  LeituraXMLAssincrona(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                       AoLer aoLer, AoFalhar aoFalhar);
  // Waits for a read already at the server (bounded by the connection's read time
  // limit), then closes the connection.
  ~LeituraXMLAssincrona();
  LeituraXMLAssincrona(const LeituraXMLAssincrona&) = delete;
  LeituraXMLAssincrona& operator=(const LeituraXMLAssincrona&) = delete;

  void Pedir(std::int64_t codXML);

 private:
  void Laco();
  void Ler(std::int64_t codXML);

  QPointer<QObject> contexto_;
  archive::ConfiguracaoBanco config_;  // holds the passwords: never logged
  QString nomeConexao_;
  AoLer aoLer_;
  AoFalhar aoFalhar_;

  std::mutex mutex_;
  std::condition_variable sinal_;
  std::optional<std::int64_t> pedido_;  // the newest row asked for and not yet started
  bool parar_ = false;
  std::unique_ptr<QThread> thread_;
};

}  // namespace app
