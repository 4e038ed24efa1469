#include "archive/colunas_nota.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "nfe/base/data_hora.h"
#include "nfe/notas/componente_nfe.h"

namespace archive {

namespace {

QString Cortado(const std::string& texto, int largura) {
  QString valor = QString::fromStdString(texto).trimmed();
  // Cut by characters, never inside one, so utf8mb4 takes what is left.
  if (valor.size() > largura) valor.truncate(largura);
  return valor;
}

// DECIMAL(15,2) from the model's four decimals: vNF is written with two, so the
// rounding (half away from zero) only ever meets zeros.
QVariant Centavos(nfe::cur valor) {
  const std::int64_t escalado = valor.Escalado();
  const bool negativo = escalado < 0;
  const std::uint64_t absoluto =
      negativo ? static_cast<std::uint64_t>(-(escalado + 1)) + 1 : static_cast<std::uint64_t>(escalado);
  const std::uint64_t centavos = (absoluto + 50) / 100;
  char texto[40];
  std::snprintf(texto, sizeof texto, "%s%llu.%02llu", negativo ? "-" : "",
                static_cast<unsigned long long>(centavos / 100),
                static_cast<unsigned long long>(centavos % 100));
  return QString::fromLatin1(texto);
}

// The clock time the issuer wrote, its UTC offset dropped: the date a user types
// (--de, --ate) is the one printed on the DANFE.
QVariant DataHora(nfe::dt valor) {
  if (valor == 0) return {};
  const nfe::DataHoraPartes p = nfe::DecodificarDataHora(valor);
  if (p.ano < 1000 || p.ano > 9999) return {};
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d", p.ano, p.mes, p.dia, p.hora,
                p.minuto, p.segundo);
  return QString::fromLatin1(texto);
}

}  // namespace

ColunasNota ColunasDaNota(const nfe::TNFe& nota) {
  ColunasNota colunas;
  colunas.emitDoc = Cortado(nota.Emit.CNPJCPF, kLarguraDocumento).toUpper();
  // Never NULL once read: a NULL EmitCNPJ is what the migration still has to fill.
  if (colunas.emitDoc.isNull()) colunas.emitDoc = QStringLiteral("");
  colunas.emitNome = Cortado(nota.Emit.xNome, kLarguraNome);
  const std::string& destDoc =
      nota.Dest.CNPJCPF.empty() ? nota.Dest.idEstrangeiro : nota.Dest.CNPJCPF;
  colunas.destDoc = Cortado(destDoc, kLarguraDocumento).toUpper();
  colunas.destNome = Cortado(nota.Dest.xNome, kLarguraNome);
  colunas.dhEmi = DataHora(nota.Ide.dEmi);
  colunas.vnf = Centavos(nota.Total.ICMSTot.vNF);
  return colunas;
}

ColunasNota ColunasDoXML(nfe::TVexaNFe& vexa, const QByteArray& xml) {
  vexa.Notas.Clear();
  try {
    vexa.Notas.CarregarDeTexto(std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())));
  } catch (...) {
    vexa.Notas.Clear();
    throw;
  }
  if (vexa.Notas.Count() == 0) throw std::runtime_error("nenhuma NF-e no XML guardado");
  ColunasNota colunas = ColunasDaNota(vexa.Notas.Items(0).NFe);
  vexa.Notas.Clear();
  return colunas;
}

}  // namespace archive
