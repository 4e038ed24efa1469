#include "app/trabalhador.h"

#include <QtGlobal>
#include <chrono>
#include <cstdlib>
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

// The threads let go while blocked on a server that does not answer. They use Qt's SQL
// connection registry, which is torn down when the process exits: the exit waits for
// them, as long as their connections' time limits (10 s to connect, 20 s to read) let
// them take, instead of pulling the registry from under them.
constexpr std::chrono::seconds kEsperaSoltosNaSaida{35};

struct Soltos {
  std::mutex mutex;
  std::condition_variable sinal;
  int vivos = 0;
};

Soltos& ThreadsSoltas() {
  static Soltos soltos;
  return soltos;
}

void AguardarSoltosNaSaida() {
  Soltos& soltos = ThreadsSoltas();
  std::unique_lock<std::mutex> trava(soltos.mutex);
  soltos.sinal.wait_for(trava, kEsperaSoltosNaSaida, [&] { return soltos.vivos == 0; });
}

// Registered when the first thread is let go, so after Qt's registry was made: exit
// handlers and static objects are undone in reverse order, this one first.
void EsperarNaSaida() {
  static std::once_flag registrado;
  std::call_once(registrado, [] { std::atexit(AguardarSoltosNaSaida); });
}

void SoltoTerminou() {
  Soltos& soltos = ThreadsSoltas();
  {
    std::lock_guard<std::mutex> trava(soltos.mutex);
    --soltos.vivos;
  }
  soltos.sinal.notify_all();
}

}  // namespace

struct Trabalhador::Fim {
  std::mutex mutex;
  std::condition_variable sinal;
  bool corpo = false;
  bool encerramento = true;  // no session ending on its way
  // Let go while still running (counted in ThreadsSoltas until they end).
  bool corpoSolto = false;
  bool encerramentoSolto = false;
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
      if (fim->corpoSolto) SoltoTerminou();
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
      if (fim->encerramentoSolto) SoltoTerminou();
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
    // Counted while the flags cannot change: a thread ending now sees its mark.
    const int soltos = (corpoTerminou || !corpo_.joinable() ? 0 : 1) +
                       (encerramentoTerminou || !encerramento_.joinable() ? 0 : 1);
    if (soltos > 0) {
      EsperarNaSaida();
      fim_->corpoSolto = !corpoTerminou && corpo_.joinable();
      fim_->encerramentoSolto = !encerramentoTerminou && encerramento_.joinable();
      std::lock_guard<std::mutex> contagem(ThreadsSoltas().mutex);
      ThreadsSoltas().vivos += soltos;
    }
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
