// The check of invoice signatures on the published sample invoices: their content
// signed anew verifies, each kind of tampering is told apart, and the samples as
// published (reformatted after signing) do not verify.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "assinatura/assinador_teste.h"
#include "assinatura/chaves_teste.h"
#include "assinatura/verificacao.h"

namespace {

using namespace assinatura;
using namespace assinatura::teste;

// Signs sample invoices with test keys, alters the text before or after signing, and checks the
// verdict and the reason VerificarDocumento gives. A document travels as a string: from Fixture
// through AssinarNFe or AssinarProtocolo, then through a text edit, then into Unico. Editing after
// signing must go through the string helpers, which leave the other bytes as they were signed. One
// signed sample is shared by the tampering cases, and each works on a copy.
std::string CNPJDaChave(const std::string& chave) { return chave.substr(6, 14); }

// The text with the first `de` after `depois` replaced; the test fails when either is
// missing, so a mutation can never silently leave the document as it was.
std::string Trocar(std::string texto, const std::string& de, const std::string& para,
                   const std::string& depois = "") {
  // The search for `de` starts where `depois` starts, not after its end. This picks the right one
  // of several equal texts, as "<emit>" does for the issuer's CNPJ.
  const std::size_t inicio = depois.empty() ? 0 : texto.find(depois);
  if (inicio == std::string::npos) throw std::runtime_error("não achado: " + depois);
  const std::size_t posicao = texto.find(de, inicio);
  if (posicao == std::string::npos) throw std::runtime_error("não achado: " + de);
  return texto.replace(posicao, de.size(), para);
}

// The text with everything from `de` to the end of `ate` taken out.
std::string Tirar(std::string texto, const std::string& de, const std::string& ate) {
  const std::size_t inicio = texto.find(de);
  // A missing `de` passes its npos on to `fim`, so the one test below catches either text missing.
  // `ate` is looked for only from `de` onwards.
  const std::size_t fim = inicio == std::string::npos ? inicio : texto.find(ate, inicio);
  if (fim == std::string::npos) throw std::runtime_error("não achado: " + de);
  return texto.erase(inicio, fim + ate.size() - inicio);
}

// The character at `posicao` of the element's text changed to another of its kind.
std::string MudarCaractereDe(std::string texto, const std::string& elemento, std::size_t posicao) {
  // Finds the first such element, and only when its tag is written without attributes.
  const std::size_t inicio = texto.find("<" + elemento + ">");
  if (inicio == std::string::npos) throw std::runtime_error("não achado: " + elemento);
  // The 2 stands for the angle brackets: for "vNF" and position 0 this is 5 characters past the
  // "<". The position must fall inside the element's text; it is not checked here.
  char& c = texto[inicio + elemento.size() + 2 + posicao];
  // The result always differs from the original: a digit goes up by one with 9 turning to 0, "A"
  // becomes "B" and anything else "A". A number stays a number and base64 stays base64, so the
  // document is still readable and only its value is wrong.
  c = (c >= '0' && c <= '9') ? static_cast<char>('0' + (c - '0' + 1) % 10) : (c == 'A' ? 'B' : 'A');
  return texto;
}

// No authorities are passed, so the chain is left unchecked. Throwing on any other count keeps a
// test from reading the result of a wrong invoice.
ResultadoNFe Unico(const std::string& xml) {
  const ResultadosDocumento resultados = VerificarDocumento(xml);
  if (resultados.size() != 1) throw std::runtime_error("esperava uma NF-e, vieram " + std::to_string(resultados.size()));
  return resultados[0];
}

// --- Each sample's content, signed anew, verifies -------------------------------

struct Amostra {
  const char* arquivo;
  // Stated apart from the file name, because not every sample is named after its key.
  const char* chave;
  Algoritmo algoritmo;
  const char* cnpjEmitente = nullptr;  // when emit/CNPJ is not the key's
};

// GoogleTest finds this by argument type and prints the file name in its messages instead of the
// bytes of the struct.
void PrintTo(const Amostra& amostra, std::ostream* os) { *os << amostra.arquivo; }

class AmostraAssinada : public ::testing::TestWithParam<Amostra> {};

// The generated test names use the index, since GoogleTest allows only letters, digits and
// underscores there and the file names hold dots and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Amostras, AmostraAssinada,
    ::testing::Values(
        Amostra{"26180875335849000115550010000016871192213331-nfe.xml", "26180875335849000115550010000016871192213331",
                Algoritmo::RsaSha1},
        // an issuer whose CNPJ holds letters
        Amostra{"261808PC3D315K000193550010000016871192213336-nfe.xml", "261808PC3D315K000193550010000016871192213336",
                Algoritmo::RsaSha256},
        // larger than 64 KiB
        Amostra{"35180834128745000152550010000476861118934859-nfe.xml", "35180834128745000152550010000476861118934859",
                Algoritmo::RsaSha256},
        // published without a signature
        Amostra{"42220575277525000178550030000292481295366801-procNFe.xml",
                "42220575277525000178550030000292481295366801", Algoritmo::RsaSha1},
        // no declaration, an Id without "NFe"
        Amostra{"NFe35200159594315000157550010000000012062777161.xml", "35200159594315000157550010000000012062777161",
                Algoritmo::RsaSha1},
        // its emit/CNPJ is not the one in its key: the certificate is the issuer's
        Amostra{"nfe_reforma_tributaria.xml", "15231207933914000154550010006643501427015088", Algoritmo::RsaSha256,
                "00127786000102"}),
    [](const ::testing::TestParamInfo<Amostra>& caso) { return "amostra" + std::to_string(caso.index); });

TEST_P(AmostraAssinada, IsValidAndNamesTheIssuersCertificate) {
  const Amostra& amostra = GetParam();
  // The signing certificate must belong to the issuer in emit for the roots to match, so the CNPJ
  // in the key serves only when the sample names no other.
  const std::string cnpj = amostra.cnpjEmitente != nullptr ? amostra.cnpjEmitente : CNPJDaChave(amostra.chave);
  const ResultadoNFe resultado = Unico(AssinarNFe(Fixture(amostra.arquivo), Emitente(cnpj), amostra.algoritmo));
  EXPECT_EQ(resultado.chave, amostra.chave);
  EXPECT_EQ(resultado.nota.veredito, Veredito::Valida) << TextoDoMotivo(resultado.nota.motivo);
  // Stops the test here when there is no certificate, as the lines below read it.
  ASSERT_TRUE(resultado.nota.certificado.has_value());
  EXPECT_EQ(resultado.nota.certificado->titular, "EMPRESA TESTE LTDA:" + cnpj);
  EXPECT_EQ(resultado.nota.certificado->cnpj, cnpj);
  EXPECT_EQ(resultado.cnpjEmitente, cnpj);
  EXPECT_EQ(resultado.raiz, RaizCNPJ::Confere);
  // A signature can be valid while nothing is said about trust: without authorities the chain is
  // reported as not verified, not as failed.
  EXPECT_EQ(resultado.nota.cadeia.estado, EstadoCadeia::NaoVerificada);
}

// --- What was changed after signing, told apart ---------------------------------

constexpr const char* kAmostra = "35180834128745000152550010000474281920007498-nfe.xml";
constexpr const char* kChave = "35180834128745000152550010000474281920007498";

// Signed on the first call and kept, so the cases do not repeat the signing. It is handed out as
// const, and each case changes a copy.
const std::string& AmostraAssinadaUmaVez() {
  static const std::string xml = AssinarNFe(Fixture(kAmostra), Emitente(CNPJDaChave(kChave)));
  return xml;
}

// One edit made after signing and what the check must say of it.
struct Mudanca {
  const char* nome;
  // Takes the signed document and returns a new one; the shared text stays untouched for the next
  // case.
  std::function<std::string(const std::string&)> mudar;
  Veredito veredito;
  Motivo motivo;
};

void PrintTo(const Mudanca& mudanca, std::ostream* os) { *os << mudanca.nome; }

class Adulteracao : public ::testing::TestWithParam<Mudanca> {};

// Changed content breaks the digest, while a changed signature value or certificate leaves the
// digest right and fails one step later, at the value. The "intacta" case shows that the unedited
// text is valid, so the other verdicts come from the edits alone.
INSTANTIATE_TEST_SUITE_P(
    Casos, Adulteracao,
    ::testing::Values(
        Mudanca{"intacta", [](const std::string& xml) { return xml; }, Veredito::Valida, Motivo::Nenhum},
        Mudanca{"digito_do_valor_da_nota", [](const std::string& xml) { return MudarCaractereDe(xml, "vNF", 0); },
                Veredito::Invalida, Motivo::ResumoNaoConfere},
        Mudanca{"caractere_do_nome_do_emitente", [](const std::string& xml) { return MudarCaractereDe(xml, "xNome", 0); },
                Veredito::Invalida, Motivo::ResumoNaoConfere},
        Mudanca{"valor_da_assinatura",
                [](const std::string& xml) { return MudarCaractereDe(xml, "SignatureValue", 20); },
                Veredito::Invalida, Motivo::ValorNaoConfere},
        Mudanca{"certificado_de_outro_titular",
                [](const std::string& xml) {
                  // The 17 is the length of "<X509Certificate>", which puts `inicio` on the first
                  // character of the base64.
                  const std::size_t inicio = xml.find("<X509Certificate>") + 17;
                  std::string outro = xml;
                  // A readable certificate whose public key does not match the key that signed.
                  // The content is untouched, so the failure must show at the signature value and
                  // not at the digest.
                  return outro.replace(inicio, xml.find("</X509Certificate>") - inicio,
                                       Base64(Emitente("11222333000181").certificado.get()));
                },
                Veredito::Invalida, Motivo::ValorNaoConfere},
        Mudanca{"sem_assinatura", [](const std::string& xml) { return Tirar(xml, "<Signature", "</Signature>"); },
                Veredito::SemAssinatura, Motivo::Nenhum},
        Mudanca{"referencia_a_outra_nota",
                [](const std::string& xml) {
                  // The search text stops before the closing quote, which therefore stays in
                  // place. The new URI is well formed but names an invoice that is not this one.
                  return Trocar(xml, std::string("URI=\"#NFe") + kChave, "URI=\"#NFe35180834128745000152550010000474491454651420");
                },
                Veredito::Invalida, Motivo::ReferenciaErrada},
        Mudanca{"referencia_ao_documento_inteiro",
                [](const std::string& xml) { return Trocar(xml, std::string("URI=\"#NFe") + kChave, "URI=\""); },
                Veredito::Invalida, Motivo::ReferenciaErrada},
        // A copy of the Id outside the signed element could be what the reference
        // finds; a signature is valid only when the Id is this invoice's alone.
        Mudanca{"id_repetido_fora_da_nota",
                [](const std::string& xml) {
                  // The copy goes in just before protNFe, outside the signed infNFe, so the signed
                  // content is unchanged and the digest alone would not reveal it.
                  return Trocar(xml, "<protNFe", std::string("<obsCont Id=\"NFe") + kChave + "\"/><protNFe");
                },
                Veredito::Invalida, Motivo::ReferenciaErrada},
        Mudanca{"certificado_que_nao_e_base64",
                [](const std::string& xml) {
                  // This text has characters outside base64, so it fails at decoding. The next
                  // case passes the decoding and fails at the DER.
                  const std::size_t inicio = xml.find("<X509Certificate>") + 17;
                  std::string outro = xml;
                  return outro.replace(inicio, xml.find("</X509Certificate>") - inicio, "isto não é um certificado");
                },
                Veredito::Invalida, Motivo::CertificadoIlegivel},
        Mudanca{"certificado_que_nao_e_der",
                [](const std::string& xml) {
                  const std::size_t inicio = xml.find("<X509Certificate>") + 17;
                  std::string outro = xml;
                  return outro.replace(inicio, xml.find("</X509Certificate>") - inicio, "bGl4byBxdWFscXVlcg==");
                },
                Veredito::Invalida, Motivo::CertificadoIlegivel},
        Mudanca{"certificado_cortado",
                [](const std::string& xml) {
                  const std::size_t inicio = xml.find("<X509Certificate>") + 17;
                  std::string outro = xml;
                  // Keeps the first 400 characters. Being a multiple of four they still decode,
                  // and what fails is a certificate without its end.
                  return outro.erase(inicio + 400, xml.find("</X509Certificate>") - inicio - 400);
                },
                Veredito::Invalida, Motivo::CertificadoIlegivel},
        Mudanca{"sem_certificado", [](const std::string& xml) { return Tirar(xml, "<KeyInfo>", "</KeyInfo>"); },
                Veredito::Invalida, Motivo::SemCertificado},
        Mudanca{"algoritmo_que_nfe_nao_usa",
                [](const std::string& xml) {
                  // Starting at "<SignatureMethod" makes sure that the algorithm of the signature
                  // is what changes. The sample was signed with RSA-SHA1, the default of
                  // AssinarNFe, so the text is there to replace.
                  return Trocar(xml, "xmldsig#rsa-sha1", "xmldsig#hmac-sha1", "<SignatureMethod");
                },
                Veredito::Invalida, Motivo::AssinaturaMalFormada}),
    [](const ::testing::TestParamInfo<Mudanca>& caso) { return std::string(caso.param.nome); });

TEST_P(Adulteracao, GivesTheVerdictAndWhy) {
  const Mudanca& mudanca = GetParam();
  const ResultadoNFe resultado = Unico(mudanca.mudar(AmostraAssinadaUmaVez()));
  // The key must be read from the invoice even when its signature is missing or broken, so that a
  // bad verdict can still be tied to its invoice.
  EXPECT_EQ(resultado.chave, kChave);
  EXPECT_EQ(resultado.nota.veredito, mudanca.veredito) << TextoDoMotivo(resultado.nota.motivo);
  // The verdict alone would not do: most edits end in Invalida, and only the reason shows that the
  // right check caught them.
  EXPECT_EQ(resultado.nota.motivo, mudanca.motivo) << TextoDoMotivo(resultado.nota.motivo);
}

// --- The samples as published ---------------------------------------------------

// Real ICP-Brasil signatures over content the publisher reformatted: the digests no
// longer match, and the certificates are still read.
TEST(AmostraPublicada, ReformattedAfterSigningFailsTheDigestAndStillShowsTheRealCertificate) {
  struct Caso {
    const char* arquivo;
    const char* titular;
    const char* cnpj;
    // Calendar days, without a time: the certificate's hour of start and end is not compared.
    std::chrono::year_month_day inicio, fim;
  };
  using std::chrono::year;
  const Caso casos[] = {
      // the CNPJ only in the otherName
      {"26180875335849000115550010000016871192213331-nfe.xml", "SUBITON BRASIL PRODUTOS MEDICOS LTDA ME",
       "12984794000154", year{2018} / 2 / 16, year{2019} / 2 / 16},
      {"35180834128745000152550010000474281920007498-nfe.xml", "GRINGS E FILHOS LTDA:03102452000172",
       "03102452000172", year{2018} / 5 / 2, year{2019} / 5 / 2},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    // The file goes in as it is, with no signing step, so the issuer's own signature and
    // certificate are what is checked.
    const ResultadoNFe resultado = Unico(Fixture(caso.arquivo));
    EXPECT_EQ(resultado.nota.veredito, Veredito::Invalida);
    // The reason must be the digest. Any other would mean that the reading stopped earlier, at the
    // reference or at the certificate.
    EXPECT_EQ(resultado.nota.motivo, Motivo::ResumoNaoConfere);
    ASSERT_TRUE(resultado.nota.certificado.has_value());
    EXPECT_EQ(resultado.nota.certificado->titular, caso.titular);
    EXPECT_EQ(resultado.nota.certificado->cnpj, caso.cnpj);
    EXPECT_EQ(resultado.nota.certificado->inicio, caso.inicio);
    EXPECT_EQ(resultado.nota.certificado->fim, caso.fim);
  }
}

// Its Reference names "#NFei4117...", its infNFe's Id is "NFe4117...".
TEST(AmostraPublicada, AReferenceToAnotherIdIsNotThisInvoicesSignature) {
  // Read without signing anew, because AssinarNFe would replace the signature with one whose
  // Reference matches the Id, and the case would vanish.
  const ResultadoNFe resultado = Unico(Fixture("41170706117473000150550010000463202612756525-procNFe.xml"));
  EXPECT_EQ(resultado.nota.veredito, Veredito::Invalida);
  EXPECT_EQ(resultado.nota.motivo, Motivo::ReferenciaErrada);
}

// --- The CNPJ root of the certificate against the issuer's ----------------------

TEST(RaizDoCNPJ, ComparesTheFirstEightCharactersWithTheIssuers) {
  struct Caso {
    const char* nome;
    // A function, so that an issuer's key is made only when its case runs. The lambdas spell out
    // the reference as return type; left to deduction they would return a value, and the reference
    // handed on would dangle.
    std::function<const Identidade&()> assinante;
    // Runs before the signing, so the change is covered by the signature and the verdict stays
    // Valida.
    std::function<std::string(const std::string&)> antesDeAssinar;
    RaizCNPJ raiz;
  };
  // Static, so the reference its lambda returns stays good and the lambda can use it without a
  // capture.
  static const Identidade semCNPJ = CriarIdentidade(Pedido("FULANO DE TAL"), &AutoridadeDeTeste());
  // The invoice's issuer is 34128745000152. A certificate for 34128745000233 shares the root
  // 34128745 and differs only in the branch, so it matches; 11222333000181 has another root.
  const Caso casos[] = {
      {"mesma_empresa_outra_filial", []() -> const Identidade& { return Emitente("34128745000233"); },
       [](const std::string& xml) { return xml; }, RaizCNPJ::Confere},
      {"outra_empresa", []() -> const Identidade& { return Emitente("11222333000181"); },
       [](const std::string& xml) { return xml; }, RaizCNPJ::Difere},
      {"certificado_sem_cnpj", []() -> const Identidade& { return semCNPJ; },
       [](const std::string& xml) { return xml; }, RaizCNPJ::CertificadoSemCNPJ},
      {"emitente_pessoa_fisica", []() -> const Identidade& { return Emitente("34128745000152"); },
       [](const std::string& xml) {
         // Starting at "<emit>" turns the issuer into a person even if the same CNPJ is written
         // elsewhere. The certificate still has a CNPJ here, so it is the issuer's side that lacks
         // one.
         return Trocar(xml, "<CNPJ>34128745000152</CNPJ>", "<CPF>12345678909</CPF>", "<emit>");
       },
       RaizCNPJ::EmitenteSemCNPJ},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const ResultadoNFe resultado = Unico(AssinarNFe(caso.antesDeAssinar(Fixture(kAmostra)), caso.assinante()));
    // The root is a finding apart from the verdict: even a certificate of another company leaves
    // the signature valid, and the difference shows only in `raiz`.
    ASSERT_EQ(resultado.nota.veredito, Veredito::Valida) << TextoDoMotivo(resultado.nota.motivo);
    EXPECT_EQ(resultado.raiz, caso.raiz);
  }
}

// --- The authoriser's signature on the protocol ---------------------------------

constexpr const char* kProcNFe = "42220575277525000178550030000292481295366801-procNFe.xml";
constexpr const char* kChaveProc = "42220575277525000178550030000292481295366801";

struct MudancaProtocolo {
  const char* nome;
  // Receives the whole document with its invoice already signed and returns it with the protocol
  // as the case needs it.
  std::function<std::string(const std::string&)> preparar;  // from the invoice signed
  Veredito veredito;
  Motivo motivo;
};

void PrintTo(const MudancaProtocolo& caso, std::ostream* os) { *os << caso.nome; }

class Protocolo : public ::testing::TestWithParam<MudancaProtocolo> {};

// In "como_publicado" the protocol is there without a signature, which gives a result of
// SemAssinatura and not an absent one. The other failures each break one thing in a protocol
// signed by the test authoriser.
INSTANTIATE_TEST_SUITE_P(
    Casos, Protocolo,
    ::testing::Values(
        MudancaProtocolo{"assinado", [](const std::string& xml) { return AssinarProtocolo(xml, Autorizador()); },
                         Veredito::Valida, Motivo::Nenhum},
        MudancaProtocolo{"assinado_com_sha256",
                         [](const std::string& xml) { return AssinarProtocolo(xml, Autorizador(), Algoritmo::RsaSha256); },
                         Veredito::Valida, Motivo::Nenhum},
        MudancaProtocolo{"como_publicado", [](const std::string& xml) { return xml; }, Veredito::SemAssinatura,
                         Motivo::Nenhum},
        MudancaProtocolo{"situacao_mudada_depois",
                         [](const std::string& xml) {
                           // The status is changed after the signing, so the digest no longer
                           // fits. The search starts at "<infProt" to reach the protocol's own
                           // cStat.
                           return Trocar(AssinarProtocolo(xml, Autorizador()), "<cStat>100</cStat>",
                                         "<cStat>101</cStat>", "<infProt");
                         },
                         Veredito::Invalida, Motivo::ResumoNaoConfere},
        MudancaProtocolo{"valor_da_assinatura",
                         [](const std::string& xml) {
                           const std::string assinado = AssinarProtocolo(xml, Autorizador());
                           // Searching from the end finds the protocol's value, as the invoice has
                           // one of its own earlier in the text. The 16 is the length of the tag,
                           // and 30 more lands well inside the base64.
                           const std::size_t valor = assinado.rfind("<SignatureValue>") + 16 + 30;
                           std::string mudado = assinado;
                           // Swapping between "A" and "B" always changes the character and keeps
                           // the text decodable, so what fails is the signature value and not its
                           // reading.
                           mudado[valor] = mudado[valor] == 'A' ? 'B' : 'A';
                           return mudado;
                         },
                         Veredito::Invalida, Motivo::ValorNaoConfere},
        MudancaProtocolo{"referencia_a_outro_protocolo",
                         [](const std::string& xml) {
                           // One digit slipped in after "#ID" makes the reference name an Id the
                           // protocol does not have. The reason is the protocol's own, separate
                           // from the ReferenciaErrada of an invoice.
                           return Trocar(AssinarProtocolo(xml, Autorizador()), "URI=\"#ID", "URI=\"#ID9", "<protNFe");
                         },
                         Veredito::Invalida, Motivo::ReferenciaErradaProtocolo},
        // A valid protocol of another invoice authorises nothing here.
        MudancaProtocolo{"de_outra_nota",
                         [](const std::string& xml) {
                           // Here the edit comes before the signing, so the digest and the value
                           // both hold and only the invoice key is wrong. Done afterwards, it
                           // would be reported as a digest failure and the case would test nothing
                           // new.
                           return AssinarProtocolo(Trocar(xml, std::string("<chNFe>") + kChaveProc,
                                                          "<chNFe>42220575277525000178550030000292491295366800"),
                                                   Autorizador());
                         },
                         Veredito::Invalida, Motivo::ProtocoloDeOutraNFe}),
    [](const ::testing::TestParamInfo<MudancaProtocolo>& caso) { return std::string(caso.param.nome); });

TEST_P(Protocolo, IsCheckedOnItsOwnBesideTheInvoice) {
  const MudancaProtocolo& caso = GetParam();
  // The invoice is signed first. The protocol lies outside infNFe, so signing or altering it later
  // leaves the invoice's signature intact.
  const std::string nota = AssinarNFe(Fixture(kProcNFe), Emitente(CNPJDaChave(kChaveProc)));
  const ResultadoNFe resultado = Unico(caso.preparar(nota));
  // Holds for every case, broken protocols included: a fault in the protocol must not spill over
  // into the invoice's verdict.
  EXPECT_EQ(resultado.nota.veredito, Veredito::Valida) << TextoDoMotivo(resultado.nota.motivo);
  ASSERT_TRUE(resultado.protocolo.has_value());
  EXPECT_EQ(resultado.protocolo->veredito, caso.veredito) << TextoDoMotivo(resultado.protocolo->motivo);
  EXPECT_EQ(resultado.protocolo->motivo, caso.motivo) << TextoDoMotivo(resultado.protocolo->motivo);
  // Only for the valid cases, since an unsigned protocol has no certificate to read. The holder's
  // name shows that the protocol's certificate was read and not the invoice's.
  if (caso.veredito == Veredito::Valida) {
    ASSERT_TRUE(resultado.protocolo->certificado.has_value());
    EXPECT_EQ(resultado.protocolo->certificado->titular, "SEFAZ TESTE");
  }
}

TEST(Protocolo, AnInvoiceWithoutProtNFeHasNoProtocolResult) {
  // No protNFe means no result at all, which a caller can tell from a protocol that is present but
  // unsigned. This plain test runs in the suite "Protocolo" and the parameterised ones in
  // "Casos/Protocolo", so the shared name does not clash.
  const ResultadoNFe resultado = Unico(AssinarNFe(Fixture("NFe35200159594315000157550010000000012062777161.xml"),
                                                  Emitente("59594315000157")));
  EXPECT_FALSE(resultado.protocolo.has_value());
}

// --- Documents ------------------------------------------------------------------

// A batch (enviNFe) holds several invoices; each is judged on its own, in order.
TEST(Documento, EachInvoiceOfABatchIsJudgedOnItsOwn) {
  // Cuts the NFe element out of a document as text, so its signed bytes are carried over exactly.
  // The 6 is the length of "</NFe>".
  auto nfe = [](const std::string& xml) {
    const std::size_t inicio = xml.find("<NFe");
    return xml.substr(inicio, xml.find("</NFe>") + 6 - inicio);
  };
  const std::string primeira = nfe(AmostraAssinadaUmaVez());
  // Damaged after signing, at the second character of vNF, so that one good and one bad invoice
  // share the batch.
  const std::string segunda = nfe(MudarCaractereDe(
      AssinarNFe(Fixture("35180834128745000152550010000474491454651420-nfe.xml"), Emitente("34128745000152")), "vNF",
      1));
  // Inclusive canonicalisation takes in the namespaces declared on enclosing elements. The root
  // therefore declares only the invoices' own namespace; one more here would change the digest of
  // both, and the first would no longer be valid.
  const std::string lote = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
                           "<indSinc>0</indSinc>" +
                           primeira + segunda + "</enviNFe>";
  const ResultadosDocumento resultados = VerificarDocumento(lote);
  // Stops on a wrong count, as the lines below index both results.
  ASSERT_EQ(resultados.size(), 2u);
  EXPECT_EQ(resultados[0].chave, kChave);
  EXPECT_EQ(resultados[0].nota.veredito, Veredito::Valida) << TextoDoMotivo(resultados[0].nota.motivo);
  EXPECT_FALSE(resultados[0].protocolo.has_value());
  // The second result belongs to the second invoice, and its failure has left the first one valid.
  EXPECT_EQ(resultados[1].chave, "35180834128745000152550010000474491454651420");
  EXPECT_EQ(resultados[1].nota.motivo, Motivo::ResumoNaoConfere);
}

TEST(Documento, TextThatIsNoXmlRaisesAndXmlWithoutAnInvoiceHasNoResult) {
  // The element is never closed, so this is not well-formed XML. Empty text is refused with the
  // same error.
  EXPECT_THROW(VerificarDocumento("<html>nada aqui"), ErroDocumento);
  EXPECT_THROW(VerificarDocumento(""), ErroDocumento);
  // Well-formed XML without an NFe is no error but an empty list, so a caller must not take an
  // empty result for a passed check.
  EXPECT_TRUE(VerificarDocumento("<retConsSitNFe><cStat>100</cStat></retConsSitNFe>").empty());
}

}  // namespace
