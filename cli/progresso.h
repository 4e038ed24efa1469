// The progress of a command over many inputs on stderr: count, rate and time left on
// one line rewritten in place, only where a person watches it (a terminal) and only
// when there is more than one input.
#pragma once

#include <chrono>
#include <cstdint>

namespace cli {

class Progresso {
 public:
  // What a message written while the line is shown does to it.
  enum class AoInterromper {
    Descer,  // the line stays as it was, the message goes under it
    Apagar,  // the line is cleared and the message written in its place
  };

  Progresso(std::int64_t total, AoInterromper aoInterromper);
  // One more input done; redraws the line at most every 200 ms, and at the last input.
  void Avancar();
  // Call before writing a message on stderr, so it is not written over the line.
  void Interromper();

 private:
  std::int64_t total_;
  std::int64_t feitos_ = 0;
  bool ativo_;
  AoInterromper aoInterromper_;
  std::chrono::steady_clock::time_point inicio_;
  std::chrono::steady_clock::time_point ultimo_{};
};

}  // namespace cli
