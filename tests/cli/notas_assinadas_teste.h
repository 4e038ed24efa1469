// Invoice files for the verificar tests, written to a folder: sample invoices signed
// with the test keys, one changed after signing, one never signed.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

#include "assinatura/assinador_teste.h"
#include "assinatura/chaves_teste.h"

namespace cli::teste {

// Signed by the issuer; its nfeProc's protNFe is unsigned.
inline constexpr const char* kValida = "35180834128745000152550010000474281920007498";
// Signed by the issuer, and its protocol by the authoriser.
inline constexpr const char* kValidaComProtocolo = "42220575277525000178550030000292481295366801";
// Signed, then a digit of vNF changed.
inline constexpr const char* kAdulterada = "35180834128745000152550010000474491454651420";
// Published without a signature (and without protNFe).
inline constexpr const char* kSemAssinatura = "35200159594315000157550010000000012062777161";

struct NotasAssinadas {
  QString valida, validaComProtocolo, adulterada, semAssinatura;
};

inline QString Gravar(const QDir& pasta, const char* chave, const std::string& xml) {
  const QString caminho = pasta.filePath(QString::fromLatin1(chave) + QStringLiteral("-nfe.xml"));
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly)) throw std::runtime_error("não gravou " + caminho.toStdString());
  arquivo.write(xml.data(), static_cast<qint64>(xml.size()));
  return caminho;
}

inline NotasAssinadas GravarNotasAssinadas(const QDir& pasta) {
  using namespace assinatura::teste;
  const Identidade& emitente = Emitente("34128745000152");
  NotasAssinadas notas;
  notas.valida = Gravar(pasta, kValida, AssinarNFe(Fixture("35180834128745000152550010000474281920007498-nfe.xml"), emitente));
  notas.validaComProtocolo = Gravar(
      pasta, kValidaComProtocolo,
      AssinarProtocolo(AssinarNFe(Fixture("42220575277525000178550030000292481295366801-procNFe.xml"),
                                  Emitente("75277525000178")),
                       Autorizador()));
  std::string adulterada = AssinarNFe(Fixture("35180834128745000152550010000474491454651420-nfe.xml"), emitente);
  const std::size_t digito = adulterada.find("<vNF>") + 5;
  adulterada[digito] = adulterada[digito] == '9' ? '1' : static_cast<char>(adulterada[digito] + 1);
  notas.adulterada = Gravar(pasta, kAdulterada, adulterada);
  notas.semAssinatura =
      Gravar(pasta, kSemAssinatura, Fixture("NFe35200159594315000157550010000000012062777161.xml"));
  return notas;
}

}  // namespace cli::teste
