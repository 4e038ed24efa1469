// The stored XML of one grid row, read on a thread of its own with a connection of its
// own, so a slow or lost server never freezes the window when the user double-clicks
// a row. Only the newest request matters: one still waiting when another arrives is
// dropped before it reaches the server, and the answer or error of one already at the
// server is dropped when it comes back (the preview of a row double-clicked before
// would open over the one the user asked for last).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/trabalhador.h"
#include "archive/configuracao.h"

namespace app {

class LeituraXMLAssincrona {
 public:
  // The XML of the row, or nothing when the row is no longer stored.
  using AoLer = std::function<void(std::optional<QByteArray> xml)>;
  using AoFalhar = std::function<void(const QString& erro)>;

  // The callbacks run on the thread of `contexto`, for the newest request only, and
  // not at all once `contexto` is gone. The connection `nomeConexao` is opened on first
  // use with `config`.
  LeituraXMLAssincrona(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                       AoLer aoLer, AoFalhar aoFalhar);
  // Stops the worker (Trabalhador::Encerrar) unless that was done already.
  ~LeituraXMLAssincrona();
  LeituraXMLAssincrona(const LeituraXMLAssincrona&) = delete;
  LeituraXMLAssincrona& operator=(const LeituraXMLAssincrona&) = delete;

  // From the thread of `contexto`.
  void Pedir(std::int64_t codXML);

  Trabalhador* Trabalho() { return trabalho_.get(); }

 private:
  struct Estado;  // the thread's, shared with this object

  static void Ler(const std::shared_ptr<Estado>& estado, std::int64_t codXML,
                  std::uint64_t bilhete);

  std::shared_ptr<Estado> estado_;
  std::unique_ptr<Trabalhador> trabalho_;
};

}  // namespace app
