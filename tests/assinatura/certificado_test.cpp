// The signer's certificate as the check reads it: from base64 text, and the CNPJ an
// e-CNPJ certificate carries in its otherName or at the end of its CN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assinatura/certificado.h"
#include "assinatura/chaves_teste.h"
#include "assinatura/identidade_teste.h"

namespace {

using namespace assinatura;
using namespace assinatura::teste;

// Issues certificates with known names and dates, reads them back with DadosDoCertificado and
// compares the fields, then gives CertificadoDoBase64 whole, wrapped and damaged text. The input
// starts as a Pedido, becomes an X509 in CriarIdentidade and is read from there or from its
// base64. The tests share only the cached test authority, so they can run in any order.
TEST(DadosDoCertificado, TakesTheCNPJFromTheOtherNameElseFromTheEndOfTheCN) {
  struct Caso {
    const char* nomeComum;
    const char* outroNome;
    const char* cnpj;
  };
  // The CN counts only when exactly a CNPJ's 14 characters follow the ":" up to its end. "123" is
  // too short, the 11 digits of a CPF are too few, and one trailing space makes 15 and spoils the
  // match.
  const Caso casos[] = {
      {"EMPRESA LTDA:11222333000181", "", "11222333000181"},
      {"EMPRESA LTDA", "11222333000181", "11222333000181"},
      {"EMPRESA LTDA:99888777000166", "11222333000181", "11222333000181"},  // the otherName is the registry's field
      {"EMPRESA LTDA:12ABC34501DE35", "", "12ABC34501DE35"},                // a CNPJ with letters
      {"EMPRESA LTDA", "", ""},
      {"EMPRESA LTDA:123", "", ""},
      {"EMPRESA LTDA:11222333000181 ", "", ""},
      {"FULANO DE TAL:12345678909", "", ""},  // a CPF is no CNPJ
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nomeComum + std::string(" / ") + caso.outroNome);
    // With an empty outroNome CriarIdentidade adds no otherName at all, so those rows test a
    // missing field and not an empty one.
    const Identidade identidade =
        CriarIdentidade(Pedido(caso.nomeComum).ComCNPJ(caso.outroNome), &AutoridadeDeTeste());
    const Certificado dados = DadosDoCertificado(identidade.certificado.get());
    // The holder is the CN exactly as written, with the ":" and number, and even the trailing
    // space, still in it.
    EXPECT_EQ(dados.titular, caso.nomeComum);
    EXPECT_EQ(dados.cnpj, caso.cnpj);
  }
}

TEST(DadosDoCertificado, ReadsTheValidityDaysAndWritesThemAsBrazilians) {
  using std::chrono::year;
  const Identidade identidade =
      CriarIdentidade(Pedido("EMPRESA").Validade(year{2018} / 2 / 16, year{2051} / 12 / 31));
  const Certificado dados = DadosDoCertificado(identidade.certificado.get());
  EXPECT_EQ(DataBR(dados.inicio), "16/02/2018");
  // after 2049 the certificate holds a GeneralizedTime
  EXPECT_EQ(DataBR(dados.fim), "31/12/2051");
}

// The certificate's DER with three more bytes, in base64.
std::string ComBytesDepois(X509* certificado) {
  std::vector<unsigned char> der = Der(certificado);
  // DER states its own length, so a parser can read the certificate and stop with these bytes left
  // over. Only a reader that checks where parsing ended refuses them.
  der.insert(der.end(), {0x30, 0x00, 0x00});
  std::string texto(4 * ((der.size() + 2) / 3) + 1, '\0');
  texto.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(texto.data()), der.data(),
                                                        static_cast<int>(der.size()))));
  return texto;
}

TEST(CertificadoDoBase64, ReadsOnlyOneWholeCertificate) {
  const std::string base64 = Base64(AutoridadeDeTeste().certificado.get());
  std::string quebrado;
  // Wraps at 64 characters with an indent before each line; the last substr takes whatever is
  // left.
  for (std::size_t i = 0; i < base64.size(); i += 64) quebrado += "\n      " + base64.substr(i, 64);
  quebrado += "\n    ";
  EXPECT_NE(CertificadoDoBase64(base64), nullptr);
  EXPECT_NE(CertificadoDoBase64(quebrado), nullptr) << "line breaks, as the issuers' programs wrap it";

  struct Caso {
    const char* nome;
    std::string texto;
  };
  // Half the text may break off inside a group of four. Cut at 400, a multiple of 4, it still
  // decodes cleanly, to 300 bytes, so only reading the DER can show that the end is missing.
  const Caso ilegiveis[] = {
      {"vazio", ""},
      {"brancos", " \n\t "},
      {"fora_do_alfabeto", "isto não é base64!"},
      {"base64_de_texto", "bGl4byBxdWFscXVlcg=="},
      {"cortado", base64.substr(0, base64.size() / 2)},
      {"cortado_em_multiplo_de_4", base64.substr(0, 400)},
      {"com_bytes_depois", ComBytesDepois(AutoridadeDeTeste().certificado.get())},
  };
  for (const Caso& caso : ilegiveis) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(CertificadoDoBase64(caso.texto), nullptr);
  }
}

}  // namespace
