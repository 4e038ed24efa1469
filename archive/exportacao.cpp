/*
 * Runs the SELECTs behind an export: a count, a walk over the selected keys, and a fetch of XML by
 * CodXML. The count and the walk share the condition from MontarCondicao, whose text joins the SQL
 * while its values are bound in order. Statements run inside ExecutarRepetivel, which may run its
 * lambda again, so each lambda sets its result afresh.
 */
#include "archive/exportacao.h"

#include <QSqlQuery>
#include <QVariant>
#include <unordered_map>

#include "archive/conexao.h"
#include "archive/reconexao.h"

namespace archive {

namespace {

void Vincular(QSqlQuery& consulta, const QVariantList& valores) {
  for (const QVariant& valor : valores) consulta.addBindValue(valor);
}

}  // namespace

std::int64_t ContarSelecao(QSqlDatabase db, const SelecaoNotas& selecao) {
  const CondicaoSQL condicao = MontarCondicao(selecao);
  std::int64_t total = 0;
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(QStringLiteral("SELECT COUNT(*) FROM CadXML WHERE 1 = 1") + condicao.sql))
      LancarErro(consulta);
    Vincular(consulta, condicao.valores);
    if (!consulta.exec()) LancarErro(consulta);
    total = consulta.next() ? consulta.value(0).toLongLong() : 0;
    ConferirLeitura(consulta);
  });
  return total;
}

void PercorrerSelecao(QSqlDatabase db, const SelecaoNotas& selecao, int tamanho,
                      const std::function<bool(const std::vector<NotaSelecionada>&)>& lote) {
  if (tamanho < 1) tamanho = 1;
  const CondicaoSQL condicao = MontarCondicao(selecao);
  // The key and CodXML only: the criteria's indexes answer without reading the rows.
  const QString sql = QStringLiteral("SELECT CodXML, Chave FROM CadXML WHERE CodXML > ?%1 "
                                     "ORDER BY CodXML LIMIT %2")
                          .arg(condicao.sql)
                          .arg(tamanho);
  qlonglong ultimo = 0;
  for (;;) {
    std::vector<NotaSelecionada> notas;
    ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
      // A repeated run would otherwise append to the rows a broken one had already read.
      notas.clear();
      QSqlQuery consulta(conexao);
      consulta.setForwardOnly(true);
      if (!consulta.prepare(sql)) LancarErro(consulta);
      // Bound first because its placeholder stands before those of the condition; the binding is
      // positional.
      consulta.addBindValue(ultimo);
      Vincular(consulta, condicao.valores);
      if (!consulta.exec()) LancarErro(consulta);
      while (consulta.next()) {
        notas.push_back({consulta.value(0).toLongLong(),
                         consulta.value(1).isNull() ? QString() : consulta.value(1).toString()});
      }
      // next() returns false at the end and on a failure alike; a read cut short would look like a
      // last, short batch.
      ConferirLeitura(consulta);
    });
    if (notas.empty()) return;
    ultimo = notas.back().codXML;
    // With 2500 rows and tamanho 1000 the third batch has 500 and ends the walk without another
    // query; with 2000, the third query comes back empty.
    const bool fim = static_cast<int>(notas.size()) < tamanho;
    // Called outside the repeatable block, so a reconnection never hands over the same batch
    // twice, and after the query is destroyed, so the callback can run its own statements on the
    // connection.
    if (!lote(notas) || fim) return;
  }
}

std::vector<QByteArray> LerXMLs(QSqlDatabase db, const std::vector<std::int64_t>& codigos) {
  std::vector<QByteArray> xmls(codigos.size());
  // An empty list would give IN (), which MySQL rejects as a syntax error.
  if (codigos.empty()) return xmls;
  QString sql = QStringLiteral("SELECT CodXML, ArqXML FROM CadXML WHERE CodXML IN (");
  for (std::size_t i = 0; i < codigos.size(); ++i) sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
  sql += QLatin1Char(')');
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    // IN promises no row order, so rows are gathered by code and then placed by position in
    // codigos.
    std::unordered_map<std::int64_t, QByteArray> lidos;
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(sql)) LancarErro(consulta);
    for (const std::int64_t codigo : codigos) consulta.addBindValue(static_cast<qlonglong>(codigo));
    if (!consulta.exec()) LancarErro(consulta);
    while (consulta.next()) {
      QByteArray xml = consulta.value(1).toByteArray();
      // An empty ArqXML is still a row: keep it apart from one deleted meanwhile.
      if (xml.isNull()) xml = QByteArray("");
      lidos.emplace(consulta.value(0).toLongLong(), std::move(xml));
    }
    ConferirLeitura(consulta);
    for (std::size_t i = 0; i < codigos.size(); ++i) {
      auto it = lidos.find(codigos[i]);
      xmls[i] = it == lidos.end() ? QByteArray() : std::move(it->second);
    }
  });
  return xmls;
}

}  // namespace archive
