// The certificates a user trusts, from a folder, and the check of a signer's chain up
// to them. The Brazilian public-key infrastructure's roots are not shipped with the
// program and cannot be fetched offline, so without such a folder no chain is checked.
#pragma once

#include <openssl/x509.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stdexcept>

#include "assinatura/recursos.h"
#include "assinatura/resultado.h"

namespace assinatura {

class ErroAutoridades : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Autoridades {
 public:
  // Every certificate of the folder's files, PEM (any number per file) or DER; other
  // files are passed over. Raises ErroAutoridades when the folder cannot be listed or
  // holds no certificate.
  static Autoridades DaPasta(const std::filesystem::path& pasta);

  std::size_t Quantidade() const { return quantidade_; }

  // The chain from `folha` (helped by the certificates the signature also carries)
  // to any certificate of the folder, each valid at `momento`. Safe to call from
  // several threads at once.
  Cadeia Verificar(X509* folha, STACK_OF(X509) * intermediarios, std::chrono::sys_seconds momento,
                   bool porDataDoDocumento) const;

 private:
  Autoridades() = default;
  Loja509 loja_;
  std::size_t quantidade_ = 0;
};

}  // namespace assinatura
