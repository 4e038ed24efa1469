#include "app/trabalhador.h"

#include <QtGlobal>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "archive/parada.h"

namespace app {

namespace {

// A worker that sleeps between requests ends within this once woken; only those
// still at the server afterwards have their sessions ended, so a plain close never
// opens a connection.
constexpr std::chrono::milliseconds kCarencia{100};

}  // namespace

struct Trabalhador::Fim {
  std::mutex mutex;
  std::condition_variable sinal;
  bool corpo = false;
  bool encerramento = true;  // no session ending on its way
};

Trabalhador::Trabalhador(std::shared_ptr<archive::Parada> parada, std::function<void()> corpo,
                         std::function<void()> acordar)
    : parada_(std::move(parada)), acordar_(std::move(acordar)), fim_(std::make_shared<Fim>()) {
  corpo_ = std::thread([fim = fim_, corpo = std::move(corpo)] {
    try {
      corpo();
    } catch (const std::exception& erro) {
      qWarning("erro não tratado de um trabalhador: %s", erro.what());
    } catch (...) {
      qWarning("erro não tratado de um trabalhador");
    }
    {
      std::lock_guard<std::mutex> trava(fim->mutex);
      fim->corpo = true;
    }
    fim->sinal.notify_all();
  });
}

Trabalhador::~Trabalhador() {
  if (corpo_.joinable()) Encerrar({this});
}

void Trabalhador::Encerrar(std::initializer_list<Trabalhador*> trabalhadores) {
  const auto inicio = std::chrono::steady_clock::now();
  std::vector<Trabalhador*> ativos;
  for (Trabalhador* t : trabalhadores) {
    if (t == nullptr || !t->corpo_.joinable()) continue;
    ativos.push_back(t);
    t->parada_->Pedir();
    if (t->acordar_) t->acordar_();
  }
  for (Trabalhador* t : ativos) {
    if (!t->AguardarAte(inicio + kCarencia)) t->EncerrarSessoes();
  }
  for (Trabalhador* t : ativos) {
    t->AguardarAte(inicio + kPrazoEncerramento);
    t->Liberar();
  }
}

void Trabalhador::EncerrarSessoes() {
  {
    std::lock_guard<std::mutex> trava(fim_->mutex);
    fim_->encerramento = false;
  }
  encerramento_ = std::thread([fim = fim_, parada = parada_] {
    parada->EncerrarSessoes();
    {
      std::lock_guard<std::mutex> trava(fim->mutex);
      fim->encerramento = true;
    }
    fim->sinal.notify_all();
  });
}

bool Trabalhador::AguardarAte(std::chrono::steady_clock::time_point ate) {
  std::unique_lock<std::mutex> trava(fim_->mutex);
  return fim_->sinal.wait_until(trava, ate, [this] { return fim_->corpo && fim_->encerramento; });
}

void Trabalhador::Liberar() {
  bool corpoTerminou = false;
  bool encerramentoTerminou = false;
  {
    std::lock_guard<std::mutex> trava(fim_->mutex);
    corpoTerminou = fim_->corpo;
    encerramentoTerminou = fim_->encerramento;
  }
  const std::pair<std::thread*, bool> threads[] = {{&corpo_, corpoTerminou},
                                                   {&encerramento_, encerramentoTerminou}};
  for (const auto& [thread, terminou] : threads) {
    if (!thread->joinable()) continue;
    // Still blocked on a server that does not answer: it ends by itself within its
    // connection's time limits, owning all it touches.
    if (terminou) {
      thread->join();
    } else {
      thread->detach();
    }
  }
}

}  // namespace app
