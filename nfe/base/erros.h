// Errors raised by the core. Their messages are the system's own texts, shown to
// users as they stand, so callers never rephrase them.
#pragma once

#include <stdexcept>
#include <string>

namespace nfe {

// Failure of the NF-e or DANFE components, with a Portuguese message.
class EVexaNFeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that is not the number, date or character reference it should be
// ("'abc' is not a valid integer value").
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside 0..Count-1 of a collection, or outside a reader's range of levels.
class EListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A path that names something other than a regular file (a FIFO, a socket, a
// device), refused before anything is read from it: "não é um arquivo comum (é um
// FIFO)". The text does not carry the path; callers name it.
class ErroArquivoNaoComum : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace nfe
