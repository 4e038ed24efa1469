// The document information of a DANFE's PDF file: what a file manager or a search
// shows about it without opening it.
#pragma once

#include "danfe/motor/pdf_export.h"
#include "nfe/modelo/modelo.h"

namespace danfe {

// Title "DANFE - Nota fiscal nº 000.001.234"; keywords with the number, the issue
// date, the recipient's name and CNPJ/CPF (a foreign recipient's id instead, nothing
// when it has none) and the invoice total; author and creator
// name this program.
motor::PdfInfo InformacoesPDF(const nfe::TNFe& nfe);

}  // namespace danfe
