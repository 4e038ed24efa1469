#include "archive/busca.h"

#include <QSqlError>
#include <QSqlQuery>

#include "archive/conexao.h"
#include "archive/reconexao.h"

namespace archive {

namespace {

// In a LIKE pattern the backslash escapes the next character; doubling it leaves
// '%' and '_' as wildcards and makes a typed backslash match itself. Keys hold
// upper-case letters only and Chave compares bytes (its index stays a binary one), so
// the text is raised: "pc3d" finds the keys of issuer PC3D..., as the window's
// upper-case field does.
QString Padrao(const QString& texto) {
  QString padrao = texto.toUpper();
  padrao.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  return QLatin1Char('%') + padrao + QLatin1Char('%');
}

}  // namespace

namespace {

QString MontarConsulta(bool comFiltro, const std::optional<PosicaoGrade>& apos, int limite,
                       bool forcarIndice) {
  QString condicoes;
  if (comFiltro) condicoes += QStringLiteral(" AND (Chave LIKE ? OR NumNota LIKE ?)");
  // Keyset paging: the next page starts after the last row shown, so reading page k
  // costs the same as page 1, and rows stored meanwhile never shift or repeat rows.
  if (apos) {
    if (apos->numNota.isNull()) {
      condicoes += QStringLiteral(" AND ((NumNota IS NULL AND CodXML > ?) OR NumNota IS NOT NULL)");
    } else {
      condicoes += QStringLiteral(" AND NumNota >= ? AND (NumNota > ? OR CodXML > ?)");
    }
  }
  if (!comFiltro) {
    // The NumNota index gives the rows in grid order: a page reads a page of rows.
    return QStringLiteral(
               "SELECT CodXML, Chave, UF, AnoMes, CNPJ, NumNota FROM CadXML WHERE 1 = 1%1 "
               "ORDER BY NumNota, CodXML LIMIT %2")
        .arg(condicoes)
        .arg(limite);
  }
  // Walking the NumNota index would read every row, XML and all, when the text
  // matches rarely (106 s on a million rows). Everything the matching and the order
  // need is in the (Chave, NumNota) index instead: the page is chosen there, and only
  // its rows are read whole.
  return QStringLiteral(
             "SELECT c.CodXML, c.Chave, c.UF, c.AnoMes, c.CNPJ, c.NumNota FROM CadXML c "
             "JOIN (SELECT CodXML, NumNota FROM CadXML%1 WHERE 1 = 1%2 "
             "ORDER BY NumNota, CodXML LIMIT %3) m ON m.CodXML = c.CodXML "
             "ORDER BY c.NumNota, c.CodXML")
      .arg(forcarIndice ? QStringLiteral(" FORCE INDEX (Busca)") : QString(), condicoes)
      .arg(limite);
}

bool Executar(QSqlQuery& consulta, const QString& sql, const Filtro& filtro,
              const std::optional<PosicaoGrade>& apos) {
  consulta.setForwardOnly(true);
  if (!consulta.prepare(sql)) return false;
  if (filtro) {
    const QString padrao = Padrao(*filtro);
    consulta.addBindValue(padrao);
    consulta.addBindValue(padrao);
  }
  if (apos) {
    if (apos->numNota.isNull()) {
      consulta.addBindValue(static_cast<qlonglong>(apos->codXML));
    } else {
      consulta.addBindValue(apos->numNota);
      consulta.addBindValue(apos->numNota);
      consulta.addBindValue(static_cast<qlonglong>(apos->codXML));
    }
  }
  return consulta.exec();
}

}  // namespace

PaginaGrade LerPagina(QSqlDatabase db, const Filtro& filtro,
                      const std::optional<PosicaoGrade>& apos, int tamanho) {
  if (tamanho < 1) tamanho = 1;
  // One row more than asked tells whether another page follows.
  const int limite = tamanho + 1;
  PaginaGrade pagina;
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    pagina = {};
    QSqlQuery consulta(conexao);
    bool ok = Executar(consulta, MontarConsulta(filtro.has_value(), apos, limite, true), filtro,
                       apos);
    if (!ok && filtro && !ConexaoPerdida(consulta.lastError())) {
      // A table prepared by another program may lack the search index.
      consulta = QSqlQuery(conexao);
      ok = Executar(consulta, MontarConsulta(true, apos, limite, false), filtro, apos);
    }
    if (!ok) LancarErro(consulta);

    pagina.linhas.reserve(static_cast<std::size_t>(tamanho));
    while (consulta.next()) {
      if (static_cast<int>(pagina.linhas.size()) == tamanho) return;
      LinhaGrade linha;
      linha.codXML = consulta.value(0).toLongLong();
      linha.chave = consulta.value(1);
      linha.uf = consulta.value(2);
      linha.anoMes = consulta.value(3);
      linha.cnpj = consulta.value(4);
      linha.numNota = consulta.value(5);
      pagina.linhas.push_back(std::move(linha));
    }
    ConferirLeitura(consulta);
    pagina.fim = true;
  });
  return pagina;
}

PaginaGrade LerPaginaSelecao(QSqlDatabase db, const SelecaoNotas& selecao,
                             const std::optional<PosicaoGrade>& apos, int tamanho) {
  if (tamanho < 1) tamanho = 1;
  const int limite = tamanho + 1;
  CondicaoSQL condicao = MontarCondicao(selecao);
  if (apos) {
    if (apos->numNota.isNull()) {
      condicao.sql += QStringLiteral(" AND ((NumNota IS NULL AND CodXML > ?) OR NumNota IS NOT NULL)");
      condicao.valores << static_cast<qlonglong>(apos->codXML);
    } else {
      condicao.sql += QStringLiteral(" AND NumNota >= ? AND (NumNota > ? OR CodXML > ?)");
      condicao.valores << apos->numNota << apos->numNota << static_cast<qlonglong>(apos->codXML);
    }
  }
  // As the search's: the page is chosen from what the criteria's indexes hold
  // (each carries NumNota, and CodXML as every index does), and only its rows are read.
  const QString sql =
      QStringLiteral(
          "SELECT c.CodXML, c.Chave, c.UF, c.AnoMes, c.CNPJ, c.NumNota, c.EmitCNPJ, c.DestDoc, "
          "c.DhEmi, c.VNF FROM CadXML c "
          "JOIN (SELECT CodXML, NumNota FROM CadXML WHERE 1 = 1%1 ORDER BY NumNota, CodXML LIMIT %2) m "
          "ON m.CodXML = c.CodXML ORDER BY c.NumNota, c.CodXML")
          .arg(condicao.sql)
          .arg(limite);
  PaginaGrade pagina;
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    pagina = {};
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    // VNF as its exact decimal text, not a double.
    consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!consulta.prepare(sql)) LancarErro(consulta);
    for (const QVariant& valor : condicao.valores) consulta.addBindValue(valor);
    if (!consulta.exec()) LancarErro(consulta);
    while (consulta.next()) {
      if (static_cast<int>(pagina.linhas.size()) == tamanho) return;
      LinhaGrade linha;
      linha.codXML = consulta.value(0).toLongLong();
      linha.chave = consulta.value(1);
      linha.uf = consulta.value(2);
      linha.anoMes = consulta.value(3);
      linha.cnpj = consulta.value(4);
      linha.numNota = consulta.value(5);
      linha.emitCNPJ = consulta.value(6);
      linha.destDoc = consulta.value(7);
      const QVariant dhEmi = consulta.value(8);
      if (!dhEmi.isNull()) linha.dhEmi = dhEmi.toDateTime().toString(Qt::ISODate);
      linha.vnf = consulta.value(9);
      pagina.linhas.push_back(std::move(linha));
    }
    ConferirLeitura(consulta);
    pagina.fim = true;
  });
  return pagina;
}

PaginaGrade LerPaginaGrade(QSqlDatabase db, const Filtro& filtro, const SelecaoNotas& criterios,
                           const std::optional<PosicaoGrade>& apos, int tamanho) {
  if (criterios.Vazia()) return LerPagina(std::move(db), filtro, apos, tamanho);
  SelecaoNotas selecao = criterios;
  selecao.texto = filtro;
  return LerPaginaSelecao(std::move(db), selecao, apos, tamanho);
}

PaginaGrade BuscarPrimeiraPagina(const QString& nomeConexao, const Filtro& filtro, int tamanho) {
  return LerPagina(QSqlDatabase::database(nomeConexao, false), filtro, std::nullopt, tamanho);
}

std::optional<std::int64_t> CodXMLDaChave(QSqlDatabase db, const QString& chave) {
  std::optional<std::int64_t> codXML;
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    codXML.reset();
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(
            QStringLiteral("SELECT CodXML FROM CadXML WHERE Chave = ? ORDER BY CodXML DESC LIMIT 1"))) {
      LancarErro(consulta);
    }
    consulta.addBindValue(chave);
    if (!consulta.exec()) LancarErro(consulta);
    if (consulta.next()) codXML = consulta.value(0).toLongLong();
    ConferirLeitura(consulta);
  });
  return codXML;
}

std::optional<QByteArray> LerXML(QSqlDatabase db, std::int64_t codXML) {
  std::optional<QByteArray> xml;
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    xml.reset();
    QSqlQuery consulta(conexao);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(QStringLiteral("SELECT ArqXML FROM CadXML WHERE CodXML = ?"))) {
      LancarErro(consulta);
    }
    consulta.addBindValue(static_cast<qlonglong>(codXML));
    if (!consulta.exec()) LancarErro(consulta);
    if (consulta.next()) xml = consulta.value(0).toByteArray();
    ConferirLeitura(consulta);
  });
  return xml;
}

}  // namespace archive
