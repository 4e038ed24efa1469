// libxml2, libxmlsec1 and its OpenSSL engine, started once per process.
#pragma once

namespace assinatura {

// Starts the libraries the first time it is called, from any thread; later calls
// return at once. Raises std::runtime_error when they cannot be started.
void IniciarBibliotecas();

}  // namespace assinatura
