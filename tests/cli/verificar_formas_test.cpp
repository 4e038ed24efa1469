// A signed invoice changed after signing by forms the signature reads through (a
// comment, a CDATA section, a character reference): verificar still calls it valid,
// so ler must show what was signed, and where the reader shows a text otherwise
// (a decimal reference kept in a free text) verificar's line says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "assinatura/assinador_teste.h"
#include "assinatura/chaves_teste.h"
#include "cli/notas_assinadas_teste.h"

namespace {

using namespace cli::teste;

// Checks that verificar and ler agree on an invoice whose bytes changed after signing but whose
// signed content did not. Each row of kAlteracoes gives one replacement; the test signs a fixture,
// writes it both untouched and altered, runs verificar on the altered copy and ler on both. With
// an empty note the two readings must be identical; otherwise the verdict's line must carry the
// note.
struct Execucao {
  int status = -1;
  std::string saida, erros;
};

Execucao Executar(const QStringList& argumentos) {
  QProcess processo;
  processo.start(QStringLiteral(QUELTRA_CLI), argumentos);
  EXPECT_TRUE(processo.waitForFinished(120000)) << "queltra-cli did not finish";
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
}

// Replaces the first occurrence only, in its own copy of the text. It throws when de is absent:
// otherwise a changed fixture would leave both files equal and the test would pass without
// altering anything.
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  const std::size_t p = texto.find(de);
  if (p == std::string::npos) throw std::runtime_error("não achado: " + de);
  return texto.replace(p, de.size(), para);
}

struct Alteracao {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* nome;
  const char* de;
  const char* para;
  const char* nota;  // what the verdict's line adds, after "válida"
};

// The references spell the character they replace: &#51; and &#x33; are "3", &#48; is "0", &#54;
// is "6" and &#41; is ")". Each de must match the signed text exactly.
const Alteracao kAlteracoes[] = {
    {"CommentInVNF", "<vNF>347.28</vNF>", "<vNF>3<!---->47.28</vNF>", ""},
    {"CDATAInVNF", "<vNF>347.28</vNF>", "<vNF><![CDATA[347.28]]></vNF>", ""},
    {"DecimalReferenceInVNF", "<vNF>347.28</vNF>", "<vNF>&#51;47.28</vNF>", ""},
    {"HexadecimalReferenceInVNF", "<vNF>347.28</vNF>", "<vNF>&#x33;47.28</vNF>", ""},
    {"CommentHidingAnotherVNF", "<vNF>347.28</vNF>", "<!--<vNF>1.00</vNF>--><vNF>347.28</vNF>", ""},
    {"ReferenceInADate", "<dhEmi>2018-08-07", "<dhEmi>2018-08-&#48;7", ""},
    {"ReferenceInTheIssuersCNPJ", "<CNPJ>34128745000152</CNPJ>", "<CNPJ>&#51;4128745000152</CNPJ>", ""},
    {"ReferenceInACode", "<CFOP>6101</CFOP>", "<CFOP>&#54;101</CFOP>", ""},
    {"CDATAInAFreeText", "<xProd>QUINOA 100G (2X50G)</xProd>", "<xProd><![CDATA[QUINOA 100G (2X50G)]]></xProd>",
     ""},
    {"DecimalReferenceInAFreeText", "<xProd>QUINOA 100G (2X50G)</xProd>",
     "<xProd>QUINOA 100G (2X50G&#41;</xProd>",
     " (o texto lido difere do assinado: xProd mostra \"&#41;\" onde a assinatura lê \")\")"},
};

class VerificarFormas : public ::testing::TestWithParam<Alteracao> {
 protected:
  void SetUp() override { ASSERT_TRUE(pasta_.isValid()); }
  QTemporaryDir pasta_;
};

TEST_P(VerificarFormas, AValidSignatureShowsTheSignedValuesOrSaysWhereNot) {
  using namespace assinatura::teste;
  const Alteracao& alteracao = GetParam();
  const std::string assinada =
      AssinarNFe(Fixture("35180834128745000152550010000474281920007498-nfe.xml"), Emitente("34128745000152"));
  const QDir pasta(pasta_.path());
  const QString original = Gravar(pasta, "original", assinada);
  // The change is made after signing; made before, it would simply be part of what was signed.
  const QString alterada = Gravar(pasta, "alterada", Trocar(assinada, alteracao.de, alteracao.para));

  const Execucao verificacao = Executar({QStringLiteral("verificar"), alterada});
  EXPECT_EQ(verificacao.status, 0) << verificacao.erros;
  // Only the first line is compared, as the certificate lines follow it.
  const std::string linha = verificacao.saida.substr(0, verificacao.saida.find('\n'));
  EXPECT_EQ(linha, std::string(kValida) + " válida" + alteracao.nota);

  const Execucao lidaAlterada = Executar({QStringLiteral("ler"), alterada});
  const Execucao lidaOriginal = Executar({QStringLiteral("ler"), original});
  ASSERT_EQ(lidaAlterada.status, 0) << lidaAlterada.erros;
  ASSERT_EQ(lidaOriginal.status, 0) << lidaOriginal.erros;
  // An empty note means ler shows the signed values, so both outputs must match in full. Otherwise
  // ler is expected to keep the reference as written, which is what the note reports.
  if (*alteracao.nota == '\0') {
    EXPECT_EQ(lidaAlterada.saida, lidaOriginal.saida);
  } else {
    EXPECT_NE(lidaAlterada.saida.find("QUINOA 100G (2X50G&#41;"), std::string::npos) << lidaAlterada.saida;
  }
}

INSTANTIATE_TEST_SUITE_P(Todas, VerificarFormas, ::testing::ValuesIn(kAlteracoes),
                         [](const ::testing::TestParamInfo<Alteracao>& caso) { return std::string(caso.param.nome); });

}  // namespace
