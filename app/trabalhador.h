// A worker's thread, which a closing window stops without waiting on the server. Told
// to stop, the worker's connections open, reopen and try nothing more
// (archive::Parada); a worker still at the server a moment later has its sessions
// ended there. One blocked in the client library on a server that does not answer at
// all (stopped, unreachable) cannot be woken: it is waited for until a deadline, then
// left to end by itself within its connection's time limits. So a worker's body must
// own or share everything it touches, never borrow from the object that started it.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>

namespace archive {
class Parada;
}

namespace app {

class Trabalhador {
 public:
  // How long the window waits for its workers when it closes: ending a session at the
  // server takes a new connection and a few milliseconds.
  static constexpr std::chrono::milliseconds kPrazoEncerramento{1500};

  // Starts `corpo` at once on a thread of its own; it opens its connections with
  // `parada`. `acordar`, when given, is run when the worker is told to stop, to wake a
  // body that sleeps between requests.
  Trabalhador(std::shared_ptr<archive::Parada> parada, std::function<void()> corpo,
              std::function<void()> acordar = {});
  // Encerrar({this}) when that was not done already.
  ~Trabalhador();
  Trabalhador(const Trabalhador&) = delete;
  Trabalhador& operator=(const Trabalhador&) = delete;

  // Stops these workers together, so their waits overlap rather than add up, and
  // returns within about kPrazoEncerramento, each one ended or left behind. A worker
  // that sleeps ends at once and costs the server nothing. Null entries are skipped.
  static void Encerrar(std::initializer_list<Trabalhador*> trabalhadores);

 private:
  struct Fim;  // shared with the threads, which may outlive this object

  void EncerrarSessoes();
  bool AguardarAte(std::chrono::steady_clock::time_point ate);
  void Liberar();

  std::shared_ptr<archive::Parada> parada_;
  std::function<void()> acordar_;
  std::shared_ptr<Fim> fim_;
  std::thread corpo_;
  std::thread encerramento_;  // ends the sessions at the server, when needed
};

}  // namespace app
