// Every real invoice of the test data prints through the component's PDF road, and
// the PDF reads back with the key in its barcode and the identifying texts on page 1.
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <regex>

#include "danfe/retrato/textos_retrato.h"
#include "danfe/retrato/retrato_teste.h"
#include "nfe/formatacao/mascaras.h"

namespace danfe::teste {
namespace {

std::vector<std::string> Fixtures() {
  std::vector<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(CaminhoFixture("")))
    if (entrada.path().extension() == ".xml") nomes.push_back(entrada.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

class NotaReal : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { RegistrarLayoutRetrato(); }
};

// pdftotext may split the lines of a page differently from how they were drawn, but
// never a text drawn as one piece.
void EsperarNoTexto(const std::string& texto, const std::string& procurado) {
  EXPECT_NE(texto.find(procurado), std::string::npos) << "\"" << procurado << "\" not on the page";
}

TEST_P(NotaReal, PrintsToPdfWithItsKeyBarcodeAndIdentifyingTexts) {
  Notas notas(bench::LerArquivoInteiro(CaminhoFixture(GetParam())));
  ASSERT_GE(notas.vexa.Notas.Count(), 1);
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  notas.danfe.DefinirPathPDF(pasta.path().toStdString());
  notas.danfe.ImprimirDANFEPDF(&notas.NFe());
  const QString pdf = QString::fromStdString(notas.danfe.ArquivoPDF());
  ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();

  // A copy for looking at, when asked (scripts/renderizar_danfes).
  if (const QByteArray saida = qgetenv("QUELTRA_DANFE_SAIDA"); !saida.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(saida));
    const QString copia = QString::fromLocal8Bit(saida) + QLatin1Char('/') +
                          QString::fromStdString(GetParam()).replace(QStringLiteral(".xml"), QStringLiteral(".pdf"));
    QFile::remove(copia);
    QFile::copy(pdf, copia);
  }

  const nfe::TNFe& n = notas.NFe();
  const std::string chave = ChaveSemPrefixo(n.infNFe.ID);
  EXPECT_EQ(CodigosDeBarras(pdf, pasta.path()).substr(0, 44), chave);

  const std::string pagina1 = TextoPDF(pdf, 1);
  EsperarNoTexto(pagina1, nfe::AgruparChaveAcesso(chave));
  EsperarNoTexto(pagina1, NumeroNotaImpresso(n.Ide.nNF));
  EsperarNoTexto(pagina1, SerieImpressa(n.Ide.serie));
  EsperarNoTexto(pagina1, Moeda(n.Total.ICMSTot.vNF));
  // Names may wrap in their memo; their first word is always on the page.
  EsperarNoTexto(pagina1, n.Emit.xNome.substr(0, n.Emit.xNome.find(' ')));
  EsperarNoTexto(pagina1, n.Dest.xNome.substr(0, 20));

  const int paginas = PaginasPDF(pdf);
  ASSERT_GE(paginas, 1);
  for (int k = 1; k <= paginas; ++k) {
    const std::string texto = TextoPDF(pdf, k);
    const std::regex folha("FL\\. " + std::to_string(k) + "\\s*/" + std::to_string(paginas) + "\\b");
    EXPECT_TRUE(std::regex_search(texto, folha)) << "page " << k << " of " << paginas;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NotaReal, ::testing::ValuesIn(Fixtures()),
                         [](const ::testing::TestParamInfo<std::string>& parametro) {
                           std::string nome = parametro.param.substr(0, parametro.param.find('.'));
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

}  // namespace
}  // namespace danfe::teste
