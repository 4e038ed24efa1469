#include "danfe/quadro/informacoes_pdf.h"

#include <string>

#include "nfe/formatacao/formatacao_data.h"
#include "nfe/formatacao/formatacao_numero.h"

namespace danfe {

motor::PdfInfo InformacoesPDF(const nfe::TNFe& nfe) {
  const std::string numero = nfe::FormatarNumeroBR("000,000,000", nfe.Ide.nNF);
  // A recipient abroad has no CNPJ or CPF: the id the invoice gives instead, if any,
  // rather than an empty entry a search for "CNPJ:" would find.
  std::string documento;
  if (!nfe.Dest.CNPJCPF.empty()) documento = "; CNPJ: " + nfe.Dest.CNPJCPF;
  else if (!nfe.Dest.idEstrangeiro.empty()) documento = "; ID estrangeiro: " + nfe.Dest.idEstrangeiro;
  const std::string palavras =
      "Número:" + numero + "; Data de emissão: " + nfe::FormatarDataBR("dd/mm/yyyy", nfe.Ide.dEmi) +
      "; Destinatário: " + nfe.Dest.xNome + documento + "; Valor total: " +
      nfe::FormatarNumeroBR("###,###,###,###,##0.00", nfe.Total.ICMSTot.vNF.ParaDouble());
  motor::PdfInfo info;
  info.title = QString::fromStdString("DANFE - Nota fiscal nº " + numero);
  info.keywords = QString::fromStdString(palavras);
  info.author = QStringLiteral("QUELTRA");
  info.creator = QStringLiteral("QUELTRA - DANFE");
  return info;
}

}  // namespace danfe
