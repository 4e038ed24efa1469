// The signer's chain checked against a folder of trusted certificates, at the moment
// the invoice says it was signed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assinatura/assinador_teste.h"
#include "assinatura/autoridades.h"
#include "assinatura/chaves_teste.h"
#include "assinatura/verificacao.h"

namespace {

using namespace assinatura;
using namespace assinatura::teste;
using std::chrono::year;

// dhEmi 2018-08-16T16:28:18-03:00.
constexpr const char* kAmostra = "26180875335849000115550010000016871192213331-nfe.xml";
// The same instant in UTC: 16:28:18 at three hours behind UTC is 19:28:18. A sys_seconds carries
// no zone, so the offset has to be worked in here.
const std::chrono::sys_seconds kEmissao =
    std::chrono::sys_days{year{2018} / 8 / 16} + std::chrono::hours{19} + std::chrono::minutes{28} +
    std::chrono::seconds{18};

// A folder for one case: made on construction, removed with its contents on destruction. Declared
// inside a loop it starts empty each time round, so certificates of one case cannot help the next.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    // The counter tells folders of one process apart, even when a loop puts the next object at the
    // same address. The seed and the address make a clash with another process less likely.
    caminho_ = std::filesystem::temp_directory_path() /
               ("queltra-ac-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(contador_++) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(caminho_);
  }
  ~PastaTemporaria() {
    // The overload taking an error_code does not throw when removal fails. An exception leaving a
    // destructor would end the whole test program.
    std::error_code erro;
    std::filesystem::remove_all(caminho_, erro);
  }
  // A copy would hold the same path, and the first of the two destroyed would delete the folder
  // under the other.
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  void Escrever(const char* nome, const std::string& bytes) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads the folder. Binary mode keeps DER bytes as they are.
    std::ofstream(caminho_ / nome, std::ios::binary) << bytes;
  }
  const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  static inline int contador_ = 0;
  std::filesystem::path caminho_;
};

// Built from iterators and not from a C string, so zero bytes inside the DER do not cut it short.
std::string DerTexto(X509* certificado) {
  const std::vector<unsigned char> der = Der(certificado);
  return std::string(der.begin(), der.end());
}

// An authority unrelated to AutoridadeDeTeste. It is made on the first call and kept, so the
// reference stays good for the rest of the program.
const Identidade& OutraAutoridade() {
  static const Identidade autoridade = CriarIdentidade(Pedido("OUTRA AC").DeAutoridade());
  return autoridade;
}

// Throws unless the document gives one invoice with a valid signature, so a chain test cannot pass
// or fail because of a signature that was broken beforehand.
Cadeia CadeiaDaNota(const std::string& xml, const Autoridades& autoridades) {
  const ResultadosDocumento resultados = VerificarDocumento(xml, &autoridades);
  if (resultados.size() != 1 || resultados[0].nota.veredito != Veredito::Valida)
    throw std::runtime_error("a nota de teste devia ter uma assinatura válida");
  return resultados[0].nota.cadeia;
}

TEST(Autoridades, TheChainIsCheckedAtTheMomentOfEmissionWhateverTheFilesKind) {
  // Valid in 2018 only: long expired today, as every old invoice's certificate is.
  const Identidade emitente = CriarIdentidade(Pedido("EMPRESA:75335849000115").Validade(year{2018} / 1 / 1, year{2019} / 1 / 1),
                                              &AutoridadeDeTeste());
  const std::string xml = AssinarNFe(Fixture(kAmostra), emitente);
  struct Caso {
    const char* nome;
    std::string arquivo;
  };
  // One authority given three ways: alone in PEM, as raw DER, and second in a PEM of two. A reader
  // that stopped at the first certificate of a file would fail the last case.
  const Caso casos[] = {{"ac.pem", Pem(AutoridadeDeTeste().certificado.get())},
                        {"ac.cer", DerTexto(AutoridadeDeTeste().certificado.get())},
                        {"varias.pem", Pem(OutraAutoridade().certificado.get()) + Pem(AutoridadeDeTeste().certificado.get())}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    PastaTemporaria pasta;
    pasta.Escrever(caso.nome, caso.arquivo);
    // A file that holds no certificate must not spoil a folder that has one beside it.
    pasta.Escrever("LEIA-ME.txt", "certificados das autoridades\n");
    const Cadeia cadeia = CadeiaDaNota(xml, Autoridades::DaPasta(pasta.Caminho()));
    EXPECT_EQ(cadeia.estado, EstadoCadeia::Verificada) << cadeia.motivo;
    // The issuer's certificate ended in January 2019, so a check against today's clock would find
    // it expired. These two lines show that the moment came from dhEmi.
    EXPECT_TRUE(cadeia.porDataDoDocumento);
    EXPECT_EQ(cadeia.momento, kEmissao);
  }
}

TEST(Autoridades, SaysWhyAChainDoesNotHold) {
  struct Caso {
    const char* nome;
    Pedido pedido;
    const Identidade* emissor;
    const char* motivo;
  };
  // Each certificate signs the invoice properly and only its chain fails. Against an emission in
  // August 2018, a validity ending on 1 January 2017 is over and one starting on 1 January 2019
  // has not begun.
  const Caso casos[] = {
      {"de_outra_autoridade", Pedido("EMPRESA"), &OutraAutoridade(),
       "o emissor do certificado não está entre as autoridades dadas"},
      {"autoassinado", Pedido("EMPRESA"), nullptr, "a raiz da cadeia não está entre as autoridades dadas"},
      {"vencido_na_emissao",
       Pedido("EMPRESA").Validade(year{2016} / 1 / 1, year{2017} / 1 / 1),
       &AutoridadeDeTeste(),
       "um certificado da cadeia estava vencido"},
      {"emitido_depois_da_emissao",
       Pedido("EMPRESA").Validade(year{2019} / 1 / 1, year{2030} / 1 / 1),
       &AutoridadeDeTeste(),
       "um certificado da cadeia ainda não era válido"},
  };
  PastaTemporaria pasta;
  pasta.Escrever("ac.pem", Pem(AutoridadeDeTeste().certificado.get()));
  const Autoridades autoridades = Autoridades::DaPasta(pasta.Caminho());
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A null emissor makes CriarIdentidade sign the certificate with its own key, which is what
    // the "autoassinado" case needs.
    const Identidade emitente = CriarIdentidade(caso.pedido, caso.emissor);
    const Cadeia cadeia = CadeiaDaNota(AssinarNFe(Fixture(kAmostra), emitente), autoridades);
    EXPECT_EQ(cadeia.estado, EstadoCadeia::NaoConfere);
    EXPECT_EQ(cadeia.motivo, caso.motivo);
  }
}

TEST(Autoridades, AnInvoiceThatStatesNoTimeIsCheckedNow) {
  PastaTemporaria pasta;
  pasta.Escrever("ac.pem", Pem(AutoridadeDeTeste().certificado.get()));
  std::string xml = Fixture(kAmostra);
  const std::size_t inicio = xml.find("<dhEmi>");
  // The 8 is the length of "</dhEmi>", so the closing tag goes too. This must come before signing,
  // since removing it later would change the signed content.
  xml.erase(inicio, xml.find("</dhEmi>") + 8 - inicio);
  // A lower bound taken before the check. The moment counts whole seconds, hence the margin: a
  // clock at 10.9 gives 9 here after the cast, and a moment of 10 passes.
  const auto antes = std::chrono::system_clock::now() - std::chrono::seconds{1};
  // With no stated time the clock decides, so this case needs today to lie within the validity of
  // both test certificates, 2018 to 2030.
  const Cadeia cadeia = CadeiaDaNota(AssinarNFe(xml, Emitente("75335849000115")), Autoridades::DaPasta(pasta.Caminho()));
  EXPECT_EQ(cadeia.estado, EstadoCadeia::Verificada) << cadeia.motivo;
  EXPECT_FALSE(cadeia.porDataDoDocumento);
  EXPECT_GE(cadeia.momento, std::chrono::time_point_cast<std::chrono::seconds>(antes));
}

TEST(Autoridades, AFolderWithoutCertificatesIsRefused) {
  PastaTemporaria vazia;
  EXPECT_THROW(Autoridades::DaPasta(vazia.Caminho()), ErroAutoridades);
  PastaTemporaria soTexto;
  // The PEM markers are there but no certificate lies between them, so this folder counts as empty
  // too.
  soTexto.Escrever("LEIA-ME.txt", "-----BEGIN CERTIFICATE-----\nlixo\n-----END CERTIFICATE-----\n");
  EXPECT_THROW(Autoridades::DaPasta(soTexto.Caminho()), ErroAutoridades);
  // The parent exists and this child was never created: a missing folder raises the same error as
  // an empty one.
  EXPECT_THROW(Autoridades::DaPasta(vazia.Caminho() / "nao-existe"), ErroAutoridades);
}

}  // namespace
