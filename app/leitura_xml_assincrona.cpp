#include "app/leitura_xml_assincrona.h"

#include <QMetaObject>
#include <QSqlDatabase>
#include <QThread>
#include <exception>
#include <utility>

#include "archive/busca.h"
#include "archive/conexao.h"

namespace app {

LeituraXMLAssincrona::LeituraXMLAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                           QString nomeConexao, AoLer aoLer, AoFalhar aoFalhar)
    : contexto_(contexto),
      config_(std::move(config)),
      nomeConexao_(std::move(nomeConexao)),
      aoLer_(std::move(aoLer)),
      aoFalhar_(std::move(aoFalhar)) {
  thread_.reset(QThread::create([this] { Laco(); }));
  thread_->start();
}

LeituraXMLAssincrona::~LeituraXMLAssincrona() {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    parar_ = true;
  }
  sinal_.notify_one();
  thread_->wait();
}

void LeituraXMLAssincrona::Pedir(std::int64_t codXML) {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    pedido_ = codXML;
  }
  sinal_.notify_one();
}

void LeituraXMLAssincrona::Laco() {
  for (;;) {
    std::int64_t codXML = 0;
    {
      std::unique_lock<std::mutex> trava(mutex_);
      sinal_.wait(trava, [this] { return parar_ || pedido_.has_value(); });
      if (parar_) break;
      codXML = *pedido_;
      pedido_.reset();
    }
    Ler(codXML);
  }
  archive::FecharConexao(nomeConexao_);
}

void LeituraXMLAssincrona::Ler(std::int64_t codXML) {
  try {
    if (!QSqlDatabase::contains(nomeConexao_)) archive::AbrirConexao(config_, nomeConexao_);
    std::optional<QByteArray> xml = archive::LerXML(QSqlDatabase::database(nomeConexao_, false), codXML);
    // Copies of the callbacks travel with the answer: this object may be gone by the
    // time the window's thread runs it.
    QMetaObject::invokeMethod(
        contexto_.data(), [aoLer = aoLer_, xml = std::move(xml)] { aoLer(xml); },
        Qt::QueuedConnection);
  } catch (const std::exception& erro) {
    QMetaObject::invokeMethod(
        contexto_.data(),
        [aoFalhar = aoFalhar_, texto = QString::fromUtf8(erro.what())] { aoFalhar(texto); },
        Qt::QueuedConnection);
  }
}

}  // namespace app
