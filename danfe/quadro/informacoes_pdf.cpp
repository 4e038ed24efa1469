#include "danfe/quadro/informacoes_pdf.h"

#include <string>

#include "nfe/formatacao/formatacao_data.h"
#include "nfe/formatacao/formatacao_numero.h"

namespace danfe {

motor::PdfInfo InformacoesPDF(const nfe::TNFe& nfe) {
  const std::string numero = nfe::FormatarNumeroBR("000,000,000", nfe.Ide.nNF);
  const std::string palavras =
      "Número:" + numero + "; Data de emissão: " + nfe::FormatarDataBR("dd/mm/yyyy", nfe.Ide.dEmi) +
      "; Destinatário: " + nfe.Dest.xNome + "; CNPJ: " + nfe.Dest.CNPJCPF + "; Valor total: " +
      nfe::FormatarNumeroBR("###,###,###,###,##0.00", nfe.Total.ICMSTot.vNF.ParaDouble());
  motor::PdfInfo info;
  info.title = QString::fromStdString("DANFE - Nota fiscal nº " + numero);
  info.keywords = QString::fromStdString(palavras);
  info.author = QStringLiteral("QUELTRA");
  info.creator = QStringLiteral("QUELTRA - DANFE");
  return info;
}

}  // namespace danfe
