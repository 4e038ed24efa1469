/*
 * Checks the title and keywords meant for a PDF's properties, computed from an invoice in memory
 * with no file written. The cases differ only in the recipient's document, so the rest of the
 * keywords must stay the same.
 */
#include "danfe/quadro/informacoes_pdf.h"

#include <gtest/gtest.h>

#include <string>

namespace danfe {
namespace {

struct CasoDestinatario {
  const char* nome;
  std::string cnpjCpf;
  std::string idEstrangeiro;
  std::string documento;  // between the recipient's name and the total
};

TEST(InformacoesPDF, KeywordsNameTheRecipientsDocumentWhenItHasOne) {
  // An eleven-digit number gets the CNPJ label too. With neither document, the part disappears
  // together with its separator.
  const CasoDestinatario casos[] = {
      {"cnpj", "12345678000190", "", "; CNPJ: 12345678000190"},
      {"cpf", "12345678909", "", "; CNPJ: 12345678909"},
      {"estrangeiro_com_id", "", "PASS 8842-X", "; ID estrangeiro: PASS 8842-X"},
      {"estrangeiro_sem_id", "", "", ""},
  };
  for (const CasoDestinatario& caso : casos) {
    SCOPED_TRACE(caso.nome);
    nfe::TNFe nota;
    nota.Ide.nNF = 1234;
    nota.Ide.dEmi = 45444;  // 1 June 2024
    nota.Dest.xNome = "Comprador";
    nota.Dest.CNPJCPF = caso.cnpjCpf;
    nota.Dest.idEstrangeiro = caso.idEstrangeiro;
    // The argument counts ten-thousandths: 12345000 is 1234.5, printed as 1.234,50.
    nota.Total.ICMSTot.vNF = nfe::cur::DeEscalado(12345000);
    const motor::PdfInfo info = InformacoesPDF(nota);
    EXPECT_EQ(info.keywords.toStdString(), "Número:000.001.234; Data de emissão: 01/06/2024; Destinatário: Comprador" +
                                               caso.documento + "; Valor total: 1.234,50");
    EXPECT_EQ(info.title, QStringLiteral("DANFE - Nota fiscal nº 000.001.234"));
  }
}

}  // namespace
}  // namespace danfe
