// Events of an NF-e (cancellation, correction letter, EPEC, the recipient's
// acknowledgements): the request (`evento`) an issuer or recipient signs and the
// authority's answer (`retEvento`), kept together in a `procEventoNFe`, in batches
// (`envEvento` of requests, `retEnvEvento` of answers) or after an invoice's protNFe
// inside its `nfeProc`. Both halves carry the key, type and sequence of the event, so
// a request and its answer are paired by those three, wherever each lies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nfe {

// One event as a document holds it. The views point into the text given to
// LerEventos and are valid while it is.
struct EventoNFe {
  std::string chNFe;
  std::int32_t tpEvento = 0;
  std::int32_t nSeqEvento = 0;
  std::string dhEvento;     // the request's, as written (with its UTC offset); empty without one
  std::int32_t cStat = 0;   // the answer's; 0 without one
  std::string nProt;        // the event's own protocol (never the authorisation's)
  std::string dhRegEvento;  // as written
  std::string xMotivo;
  std::string_view pedido;    // the `evento` element; empty when the document has none
  std::string_view resposta;  // the `retEvento` element; empty when the document has none
  std::string_view proc;      // the `procEventoNFe` element holding both, when one does

  // Whether the authority registered it (135; 136 registered but not linked to the
  // invoice; 155 a cancellation out of time).
  bool Registrado() const { return cStat == 135 || cStat == 136 || cStat == 155; }
};

// Every event in texto, UTF-8 text with its entities not decoded (field values are
// decoded one by one) or decoded (the tag reader's document): each `procEventoNFe`
// first, then each `evento` outside those with the `retEvento` of the same key, type
// and sequence, then each answer no request matched. An event with neither key nor
// type is left out. Tags are matched exactly (no namespace prefix); what lies inside
// a comment is not told apart from the rest.
std::vector<EventoNFe> LerEventos(std::string_view texto);

// Whether the document's root element (after a byte-order mark, the declaration,
// comments and blanks) is one that holds events only: procEventoNFe, envEvento,
// retEnvEvento, evento or retEvento. The start of a file is enough.
bool DocumentoDeEventos(std::string_view inicio);

// An event as the archive stores it: its fields, and its XML as an invoice's is
// stored (UTF-8, the fixed declaration in front). A `procEventoNFe` is stored as the
// document holds it; a request and its answer found apart become one `procEventoNFe`
// made of their own bytes; a request or an answer alone is stored as its element.
struct EventoArquivado {
  EventoNFe evento;  // its views cleared
  std::string xml;
};

// The events of a file's bytes, decoded from their encoding first. Raises what the
// decoding raises (an unsupported encoding).
std::vector<EventoArquivado> LerEventosDoArquivo(std::string_view bytes);

}  // namespace nfe
