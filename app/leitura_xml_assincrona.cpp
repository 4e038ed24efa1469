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

  std::mutex mutex;
  std::condition_variable sinal;
  std::optional<std::int64_t> pedido;  // the newest row asked for and not yet started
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
          std::int64_t codXML = 0;
          {
            std::unique_lock<std::mutex> trava(estado->mutex);
            estado->sinal.wait(trava,
                               [&estado] { return estado->parar || estado->pedido.has_value(); });
            if (estado->parar) break;
            codXML = *estado->pedido;
            estado->pedido.reset();
          }
          Ler(estado, codXML);
        }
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
  {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->pedido = codXML;
  }
  estado_->sinal.notify_one();
}

void LeituraXMLAssincrona::Ler(const std::shared_ptr<Estado>& estado, std::int64_t codXML) {
  try {
    if (!QSqlDatabase::contains(estado->nomeConexao)) {
      archive::AbrirConexao(estado->config, estado->nomeConexao, estado->parada);
    }
    std::optional<QByteArray> xml =
        archive::LerXML(QSqlDatabase::database(estado->nomeConexao, false), codXML);
    // Copies of the callbacks travel with the answer: the worker may be gone by the
    // time the window's thread runs it.
    QMetaObject::invokeMethod(
        estado->contexto.data(), [aoLer = estado->aoLer, xml = std::move(xml)] { aoLer(xml); },
        Qt::QueuedConnection);
  } catch (const std::exception& erro) {
    QMetaObject::invokeMethod(
        estado->contexto.data(),
        [aoFalhar = estado->aoFalhar, texto = QString::fromUtf8(erro.what())] { aoFalhar(texto); },
        Qt::QueuedConnection);
  }
}

}  // namespace app
