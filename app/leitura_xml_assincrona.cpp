/*
 * Hands row codes from the window's thread to a worker through a one-place slot, guarded by a
 * mutex and a condition variable, and posts each outcome back as a queued call. Pedir numbers the
 * request and fills the slot; the worker empties it and runs Ler. The number then decides, on the
 * window's thread, whether the callback still runs. Both sides share Estado through a shared_ptr,
 * so a worker let go at shutdown still owns what it touches.
 */
#include "app/leitura_xml_assincrona.h"

#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/parada.h"

namespace app {

struct LeituraXMLAssincrona::Estado {
  QPointer<QObject> contexto;
  archive::ConfiguracaoBanco config;  // holds the passwords: never logged
  QString nomeConexao;
  AoLer aoLer;
  AoFalhar aoFalhar;
  std::shared_ptr<archive::Parada> parada = std::make_shared<archive::Parada>();

  std::uint64_t bilhete = 0;  // of the newest request; on the thread of `contexto` only

  std::mutex mutex;
  std::condition_variable sinal;
  struct Pedido {
    std::int64_t codXML;
    std::uint64_t bilhete;
  };
  std::optional<Pedido> pedido;  // the newest row asked for and not yet started
  bool parar = false;
};

LeituraXMLAssincrona::LeituraXMLAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                           QString nomeConexao, AoLer aoLer, AoFalhar aoFalhar)
    : estado_(std::make_shared<Estado>()) {
  estado_->contexto = contexto;
  estado_->config = std::move(config);
  estado_->nomeConexao = std::move(nomeConexao);
  estado_->aoLer = std::move(aoLer);
  estado_->aoFalhar = std::move(aoFalhar);
  trabalho_ = std::make_unique<Trabalhador>(
      estado_->parada,
      [estado = estado_] {
        for (;;) {
          Estado::Pedido pedido{};
          {
            std::unique_lock<std::mutex> trava(estado->mutex);
            estado->sinal.wait(trava,
                               [&estado] { return estado->parar || estado->pedido.has_value(); });
            // Tested before the slot is read, so a request still waiting at shutdown is dropped.
            if (estado->parar) break;
            pedido = *estado->pedido;
            estado->pedido.reset();
          }
          // Outside the lock, so Pedir can replace the waiting request while the server is slow.
          Ler(estado, pedido.codXML, pedido.bilhete);
        }
        // Closed here because a Qt SQL connection belongs to the thread that opened it.
        archive::FecharConexao(estado->nomeConexao);
      },
      [estado = estado_] {
        {
          std::lock_guard<std::mutex> trava(estado->mutex);
          estado->parar = true;
        }
        estado->sinal.notify_one();
      });
}

LeituraXMLAssincrona::~LeituraXMLAssincrona() = default;

void LeituraXMLAssincrona::Pedir(std::int64_t codXML) {
  const std::uint64_t bilhete = ++estado_->bilhete;
  {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->pedido = Estado::Pedido{codXML, bilhete};
  }
  estado_->sinal.notify_one();
}

void LeituraXMLAssincrona::Ler(const std::shared_ptr<Estado>& estado, std::int64_t codXML,
                               std::uint64_t bilhete) {
  // Run on the thread of `contexto`; the estado travels with the answer, since this
  // object may be gone by then.
  auto responder = [&estado, bilhete](auto chamar) {
    QMetaObject::invokeMethod(
        estado->contexto.data(),
        [estado, bilhete, chamar = std::move(chamar)] {
          // Rows 7 and 9 asked for in turn get tickets 1 and 2. If 7 was already being read, its
          // answer arrives with 1, finds 2 here and runs no callback; an error takes the same
          // test.
          if (bilhete != estado->bilhete) return;  // a newer row was asked for meanwhile
          chamar(*estado);
        },
        Qt::QueuedConnection);
  };
  try {
    if (!QSqlDatabase::contains(estado->nomeConexao)) {
      archive::AbrirConexao(estado->config, estado->nomeConexao, estado->parada);
    }
    // The false returns the registered connection as it stands, without Qt trying to open it.
    std::optional<QByteArray> xml =
        archive::LerXML(QSqlDatabase::database(estado->nomeConexao, false), codXML);
    responder([xml = std::move(xml)](Estado& e) { e.aoLer(xml); });
  } catch (const std::exception& erro) {
    responder([texto = QString::fromUtf8(erro.what())](Estado& e) { e.aoFalhar(texto); });
  }
}

}  // namespace app
