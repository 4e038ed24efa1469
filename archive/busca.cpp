#include "archive/busca.h"

#include <QSqlError>
#include <QSqlQuery>

#include "archive/conexao.h"

namespace archive {

namespace {

// In a LIKE pattern the backslash escapes the next character; doubling it leaves
// '%' and '_' as wildcards and makes a typed backslash match itself.
QString Padrao(const QString& texto) {
  QString padrao = texto;
  padrao.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  return QLatin1Char('%') + padrao + QLatin1Char('%');
}

}  // namespace

namespace {

// How many rows, in grid order, a search may look at through the NumNota index
// before the other plan takes over. A typed text that matches often fills a page
// long before this; a rare one would otherwise walk the whole table row by row.
constexpr int kLinhasExaminadasNaOrdem = 20000;

enum class Plano {
  NaOrdem,        // walk the NumNota index in grid order, stop after a page
  PorIndiceBusca  // find the matches in the (Chave, NumNota) index, then sort them
};

QString MontarConsulta(Plano plano, bool comFiltro, const std::optional<PosicaoGrade>& apos,
                       int limite, bool forcarIndice) {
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
  const QString colunas = QStringLiteral("CodXML, Chave, UF, AnoMes, CNPJ, NumNota");
  if (plano == Plano::NaOrdem) {
    QString sql =
        QStringLiteral("SELECT %1 FROM CadXML WHERE 1 = 1%2 ORDER BY NumNota, CodXML LIMIT %3")
            .arg(colunas, condicoes)
            .arg(limite);
    // MariaDB gives up quietly after so many rows, returning what it found so far.
    if (comFiltro) sql += QStringLiteral(" ROWS EXAMINED %1").arg(kLinhasExaminadasNaOrdem);
    return sql;
  }
  // Every column the matching needs is in the (Chave, NumNota) index, so the scan
  // never touches the table's rows (nor their XML); only the matches are read whole.
  return QStringLiteral(
             "SELECT c.CodXML, c.Chave, c.UF, c.AnoMes, c.CNPJ, c.NumNota FROM CadXML c "
             "JOIN (SELECT CodXML FROM CadXML%1 WHERE 1 = 1%2) m ON m.CodXML = c.CodXML "
             "ORDER BY c.NumNota, c.CodXML LIMIT %3")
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

std::vector<LinhaGrade> LerLinhas(QSqlQuery& consulta) {
  std::vector<LinhaGrade> linhas;
  while (consulta.next()) {
    LinhaGrade linha;
    linha.codXML = consulta.value(0).toLongLong();
    linha.chave = consulta.value(1);
    linha.uf = consulta.value(2);
    linha.anoMes = consulta.value(3);
    linha.cnpj = consulta.value(4);
    linha.numNota = consulta.value(5);
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

}  // namespace

PaginaGrade LerPagina(QSqlDatabase db, const Filtro& filtro,
                      const std::optional<PosicaoGrade>& apos, int tamanho) {
  if (tamanho < 1) tamanho = 1;
  // One row more than asked tells whether another page follows.
  const int limite = tamanho + 1;
  std::vector<LinhaGrade> linhas;
  bool pronto = false;
  {
    QSqlQuery consulta(db);
    const bool ok =
        Executar(consulta, MontarConsulta(Plano::NaOrdem, filtro.has_value(), apos, limite, false),
                 filtro, apos);
    if (ok) {
      linhas = LerLinhas(consulta);
      // A full page is exactly the first matches in grid order. Fewer may mean the
      // walk stopped early, so the other plan answers.
      pronto = !filtro || static_cast<int>(linhas.size()) == limite;
    } else if (!filtro) {
      throw ErroBanco(consulta.lastError().text().toStdString());
    }
    // A server without ROWS EXAMINED (MySQL) refuses the statement: the other plan
    // answers alone.
  }
  if (!pronto) {
    QSqlQuery consulta(db);
    bool ok = Executar(consulta, MontarConsulta(Plano::PorIndiceBusca, true, apos, limite, true),
                       filtro, apos);
    if (!ok) {
      // A table prepared by another program may lack the search index.
      consulta = QSqlQuery(db);
      ok = Executar(consulta, MontarConsulta(Plano::PorIndiceBusca, true, apos, limite, false),
                    filtro, apos);
    }
    if (!ok) throw ErroBanco(consulta.lastError().text().toStdString());
    linhas = LerLinhas(consulta);
  }

  PaginaGrade pagina;
  pagina.fim = static_cast<int>(linhas.size()) < limite;
  if (!pagina.fim) linhas.pop_back();
  pagina.linhas = std::move(linhas);
  return pagina;
}

PaginaGrade BuscarPrimeiraPagina(const QString& nomeConexao, const Filtro& filtro, int tamanho) {
  return LerPagina(QSqlDatabase::database(nomeConexao, false), filtro, std::nullopt, tamanho);
}

std::optional<QByteArray> LerXML(QSqlDatabase db, std::int64_t codXML) {
  QSqlQuery consulta(db);
  consulta.setForwardOnly(true);
  if (!consulta.prepare(QStringLiteral("SELECT ArqXML FROM CadXML WHERE CodXML = ?"))) {
    throw ErroBanco(consulta.lastError().text().toStdString());
  }
  consulta.addBindValue(static_cast<qlonglong>(codXML));
  if (!consulta.exec()) throw ErroBanco(consulta.lastError().text().toStdString());
  if (!consulta.next()) return std::nullopt;
  return consulta.value(0).toByteArray();
}

}  // namespace archive
