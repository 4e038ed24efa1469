// Who issued an invoice, to whom, when and for how much: the columns of CadXML that
// the searches by issuer, recipient, date and value read. They come from the
// invoice's own XML (the key says none of them but part of the issuer's CNPJ), at
// import and, for rows stored before these columns existed, by a migration.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace nfe {
class TNFe;
class TVexaNFe;
}  // namespace nfe

namespace archive {

// Widths of the columns, so a value is cut here rather than refused by the server.
inline constexpr int kLarguraDocumento = 20;  // CNPJ 14, CPF 11, idEstrangeiro up to 20
inline constexpr int kLarguraNome = 100;      // xNome holds up to 60 in every layout

struct ColunasNota {
  QString emitDoc;   // the issuer's CNPJ (letters allowed) or CPF, as written
  QString emitNome;
  QString destDoc;   // the recipient's CNPJ, CPF or idEstrangeiro; empty when none
  QString destNome;
  QVariant dhEmi;    // "AAAA-MM-DD HH:MM:SS", the issuer's clock time; null when absent
  QVariant vnf;      // "1234.56"; null when the invoice has no total
};

// The columns of a loaded invoice.
ColunasNota ColunasDaNota(const nfe::TNFe& nota);

// The columns of the first invoice of a stored XML, read with `vexa` (reused between
// calls, so a migration does not build a component per row). Raises what the reader
// raises, or std::runtime_error when the text holds no invoice.
ColunasNota ColunasDoXML(nfe::TVexaNFe& vexa, const QByteArray& xml);

}  // namespace archive
