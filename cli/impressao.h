// Printing a command's DANFEs on a print queue instead of files: the queue is chosen
// and checked before any work, and every invoice of the command goes out as one job.
// The window prints on the current printer when a name matches none; a command run
// from a script has nobody to notice, so here a wrong name, no print service or a
// stopped queue is said, and nothing is sent.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "danfe/componente/componente_danfe.h"
#include "nfe/notas/componente_nfe.h"

namespace cli {

// The installed queue named pedida, compared without regard to case, able to take a
// job now (nome), or why not: the message to print (erro) and the exit status
// (status: kUsoErrado for a name no queue has, kFalhaEmEntrada when there is no queue
// at all, the print service does not answer or the queue is stopped).
struct EscolhaDeImpressora {
  QString nome;
  std::string erro;
  int status = 0;
};
EscolhaDeImpressora EscolherImpressora(std::string_view pedida);

// The invoices of every input of a command, gathered to be printed as one job: each
// invoice's pages numbered from 1, as the window prints several rows.
class LoteDeImpressao {
 public:
  // configurar gives the component the same settings the PDF files are written with.
  explicit LoteDeImpressao(const std::function<void(danfe::TVexaNFeDANFeRL&)>& configurar);

  // Adds the invoices of notas, which came from the input named entrada. They are
  // read again from their stored text: an input that failed half-way was dropped
  // whole before this, and what was added stays valid after notas is cleared.
  void Juntar(const nfe::TNotasFiscais& notas, const std::string& entrada);
  int Quantas() const { return vexa_.Notas.Count(); }

  // Prints every invoice added, copias copies, on the queue named impressora (as
  // EscolherImpressora found it), handing avisar what the print changed or left out
  // with the input it came from. Raises std::runtime_error when the queue refuses the
  // job, with a message in Portuguese.
  using Avisar = std::function<void(const std::string& entrada,
                                    const danfe::TVexaNFeDANFeRL::AvisoDANFE& aviso)>;
  void Imprimir(const QString& impressora, int copias, const Avisar& avisar);

 private:
  nfe::TVexaNFe vexa_;
  danfe::TVexaNFeDANFeRL danfe_;
  std::map<std::string, std::string> entradaDaChave_;  // a key as the warnings name it
};

}  // namespace cli
