#include "archive/busca.h"

#include <QSqlError>
#include <QSqlQuery>

#include "archive/conexao.h"
#include "archive/nomes_notas.h"
#include "archive/reconexao.h"

namespace archive {

namespace {

// The grid's columns, the first six of the query: CodXML, Chave, UF, AnoMes, CNPJ, NumNota.
LinhaGrade LinhaDaGrade(const QSqlQuery& consulta) {
  LinhaGrade linha;
  linha.codXML = consulta.value(0).toLongLong();
  linha.chave = consulta.value(1);
  linha.uf = consulta.value(2);
  linha.anoMes = consulta.value(3);
  linha.cnpj = consulta.value(4);
  linha.numNota = consulta.value(5);
  return linha;
}

// Keyset paging: the page after `apos` starts right after that row in grid order, so
// reading page k costs the same as page 1, and rows stored meanwhile never shift or
// repeat rows. Each side of the OR is one range of an index that begins with NumNota
// (InnoDB appends CodXML to every index): a looser "NumNota >= ?" would start every
// page at the first row of that number, and rows sharing one number (or none) would
// be read again on every page after them.
void AcrescentarPosicao(const std::optional<PosicaoGrade>& apos, CondicaoSQL& condicao) {
  if (!apos) return;
  if (apos->numNota.isNull()) {
    condicao.sql += QStringLiteral(" AND ((NumNota IS NULL AND CodXML > ?) OR NumNota IS NOT NULL)");
    condicao.valores << static_cast<qlonglong>(apos->codXML);
  } else {
    condicao.sql += QStringLiteral(" AND ((NumNota = ? AND CodXML > ?) OR NumNota > ?)");
    condicao.valores << apos->numNota << static_cast<qlonglong>(apos->codXML) << apos->numNota;
  }
}

QString MontarConsulta(bool comFiltro, const QString& condicoes, int limite, bool forcarIndice) {
  if (!comFiltro) {
    // The NumNota index gives the rows in grid order: a page reads a page of rows.
    return QStringLiteral(
               "SELECT CodXML, Chave, UF, AnoMes, CNPJ, NumNota FROM CadXML WHERE 1 = 1%1 "
               "ORDER BY NumNota, CodXML LIMIT %2")
        .arg(condicoes)
        .arg(limite);
  }
  // Walking the NumNota index would read every row, XML and all, when the text
  // matches rarely (106 s on a million rows). The search index holds the key in grid
  // order instead: the page is chosen there, reading from `apos` until it is full
  // (the whole index at worst, for a text no row holds), and only its rows are read
  // whole.
  return QStringLiteral(
             "SELECT c.CodXML, c.Chave, c.UF, c.AnoMes, c.CNPJ, c.NumNota FROM CadXML c "
             "JOIN (SELECT CodXML, NumNota FROM CadXML%1 WHERE 1 = 1%2 "
             "ORDER BY NumNota, CodXML LIMIT %3) m ON m.CodXML = c.CodXML "
             "ORDER BY c.NumNota, c.CodXML")
      .arg(forcarIndice ? QStringLiteral(" FORCE INDEX (Busca)") : QString(), condicoes)
      .arg(limite);
}

bool Executar(QSqlQuery& consulta, const QString& sql, const QVariantList& valores) {
  consulta.setForwardOnly(true);
  if (!consulta.prepare(sql)) return false;
  for (const QVariant& valor : valores) consulta.addBindValue(valor);
  return consulta.exec();
}

}  // namespace

PaginaGrade LerPagina(QSqlDatabase db, const Filtro& filtro,
                      const std::optional<PosicaoGrade>& apos, int tamanho) {
  if (tamanho < 1) tamanho = 1;
  // One row more than asked tells whether another page follows.
  const int limite = tamanho + 1;
  PaginaGrade pagina;
  SelecaoNotas selecao;
  selecao.texto = filtro;
  CondicaoSQL condicao = MontarCondicao(selecao);
  AcrescentarPosicao(apos, condicao);
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    pagina = {};
    QSqlQuery consulta(conexao);
    bool ok = Executar(consulta, MontarConsulta(filtro.has_value(), condicao.sql, limite, true),
                       condicao.valores);
    if (!ok && filtro && !ConexaoPerdida(consulta.lastError())) {
      // A table prepared by another program may lack the search index.
      consulta = QSqlQuery(conexao);
      ok = Executar(consulta, MontarConsulta(true, condicao.sql, limite, false), condicao.valores);
    }
    if (!ok) LancarErro(consulta);

    pagina.linhas.reserve(static_cast<std::size_t>(tamanho));
    while (consulta.next()) {
      if (static_cast<int>(pagina.linhas.size()) == tamanho) return;
      pagina.linhas.push_back(LinhaDaGrade(consulta));
    }
    ConferirLeitura(consulta);
    pagina.fim = true;
  });
  return pagina;
}

namespace {

// Rows of CadXML read in grid order before a name search looks the names up in their
// index instead: a name most rows carry fills its page within them.
constexpr int kJanelaDeNomes = 4096;
// Rows of a name criterion that are read from the name's index without trying the
// window first: a specific party's, which the window would not find.
constexpr int kLinhasPoucas = 20000;
// More names than this (a common word) are matched by LIKE alone: an IN list that
// long costs the server more than it saves.
constexpr std::size_t kMaxNomesPorBusca = 5000;

constexpr const char* kColunasSelecao =
    "CodXML, Chave, UF, AnoMes, CNPJ, NumNota, EmitCNPJ, DestDoc, DhEmi, VNF";

bool EhNome(const std::optional<QString>& texto) { return texto && !Documento(*texto); }

// Runs `sql` (selecting kColunasSelecao, at most tamanho + 1 rows) into `pagina`.
// False, with the query's error left in `consulta`, when the server refused it.
bool LerSelecao(QSqlQuery& consulta, const QString& sql, const QVariantList& valores, int tamanho,
                PaginaGrade& pagina) {
  pagina = {};
  consulta.setForwardOnly(true);
  // VNF as its exact decimal text, not a double.
  consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!consulta.prepare(sql)) return false;
  for (const QVariant& valor : valores) consulta.addBindValue(valor);
  if (!consulta.exec()) return false;
  while (consulta.next()) {
    if (static_cast<int>(pagina.linhas.size()) == tamanho) return true;
    LinhaGrade linha = LinhaDaGrade(consulta);
    linha.emitCNPJ = consulta.value(6);
    linha.destDoc = consulta.value(7);
    const QVariant dhEmi = consulta.value(8);
    if (!dhEmi.isNull()) linha.dhEmi = dhEmi.toDateTime().toString(Qt::ISODate);
    linha.vnf = consulta.value(9);
    pagina.linhas.push_back(std::move(linha));
  }
  ConferirLeitura(consulta);
  pagina.fim = true;
  return true;
}

// The page chosen from what the criteria's indexes hold (each carries NumNota, and
// CodXML as every index does), and only its rows read whole. `dica` is an index hint
// for the choice.
QString ConsultaPorIndices(const QString& dica, const QString& condicao, int limite) {
  return QStringLiteral(
             "SELECT c.CodXML, c.Chave, c.UF, c.AnoMes, c.CNPJ, c.NumNota, c.EmitCNPJ, c.DestDoc, "
             "c.DhEmi, c.VNF FROM CadXML c "
             "JOIN (SELECT CodXML, NumNota FROM CadXML%1 WHERE 1 = 1%2 ORDER BY NumNota, CodXML "
             "LIMIT %3) m ON m.CodXML = c.CodXML ORDER BY c.NumNota, c.CodXML")
      .arg(dica, condicao)
      .arg(limite);
}

// The stored names a typed name stands for; nothing when LIKE alone is to match it.
std::optional<std::vector<QString>> NomesDe(QSqlDatabase db, Papel papel,
                                            const std::optional<QString>& texto) {
  if (!EhNome(texto)) return std::nullopt;
  std::vector<QString> nomes = NomesQueContem(db, papel, *texto);
  if (nomes.size() > kMaxNomesPorBusca) return std::nullopt;
  return nomes;
}

// True when a name criterion's names are on so few rows that reading them from the
// name's index costs less than the window would: counted in the index alone, up to
// a bound.
bool PoucasLinhas(QSqlDatabase db, const SelecaoNotas& selecao, const NomesDaSelecao& nomes) {
  const auto poucas = [&](const std::optional<QString>& texto, const std::optional<std::vector<QString>>& lista,
                          bool emitente) {
    if (!lista) return false;
    SelecaoNotas so;
    NomesDaSelecao soNomes;
    (emitente ? so.emitente : so.destinatario) = texto;
    (emitente ? soNomes.emitente : soNomes.destinatario) = lista;
    const CondicaoSQL condicao = MontarCondicao(so, soNomes);
    QSqlQuery consulta(db);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM CadXML WHERE 1 = 1%1 LIMIT %2) t")
                              .arg(condicao.sql)
                              .arg(kLinhasPoucas + 1)))
      LancarErro(consulta);
    for (const QVariant& valor : condicao.valores) consulta.addBindValue(valor);
    if (!consulta.exec()) LancarErro(consulta);
    const qlonglong linhas = consulta.next() ? consulta.value(0).toLongLong() : 0;
    ConferirLeitura(consulta);
    return linhas <= kLinhasPoucas;
  };
  return poucas(selecao.emitente, nomes.emitente, true) || poucas(selecao.destinatario, nomes.destinatario, false);
}

// The rows that follow `apos` in grid order, a window's worth, filtered.
void LerJanela(QSqlDatabase db, const SelecaoNotas& selecao, const std::optional<PosicaoGrade>& apos,
               int tamanho, PaginaGrade& pagina) {
  const int limite = tamanho + 1;
  CondicaoSQL janela;
  AcrescentarPosicao(apos, janela);
  const CondicaoSQL condicao = MontarCondicao(selecao);
  const QString sqlJanela =
      QStringLiteral(
          "SELECT %1 FROM (SELECT CodXML, Chave, UF, AnoMes, CNPJ, NumNota, EmitCNPJ, EmitNome, "
          "DestDoc, DestNome, DhEmi, VNF FROM CadXML WHERE 1 = 1%2 ORDER BY NumNota, CodXML LIMIT %3) "
          "janela WHERE 1 = 1%4 ORDER BY NumNota, CodXML LIMIT %5")
          .arg(QLatin1String(kColunasSelecao), janela.sql)
          .arg(kJanelaDeNomes)
          .arg(condicao.sql)
          .arg(limite);
  QSqlQuery consulta(db);
  if (!LerSelecao(consulta, sqlJanela, janela.valores + condicao.valores, tamanho, pagina))
    LancarErro(consulta);
}

// True when fewer than a window's worth of rows follow `apos`, so a window read from
// there saw them all: a short page it gave is the last one. Reads that much of the
// NumNota index at most. Asked after the window: rows are never deleted, and a row
// stored in between can only make the answer false, which costs a read, not a row.
bool JanelaAteOFim(QSqlDatabase db, const std::optional<PosicaoGrade>& apos) {
  CondicaoSQL posicao;
  AcrescentarPosicao(apos, posicao);
  QSqlQuery consulta(db);
  consulta.setForwardOnly(true);
  if (!consulta.prepare(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM CadXML WHERE 1 = 1%1 "
                                       "ORDER BY NumNota, CodXML LIMIT %2) janela")
                            .arg(posicao.sql)
                            .arg(kJanelaDeNomes)))
    LancarErro(consulta);
  for (const QVariant& valor : posicao.valores) consulta.addBindValue(valor);
  if (!consulta.exec()) LancarErro(consulta);
  const qlonglong linhas = consulta.next() ? consulta.value(0).toLongLong() : kJanelaDeNomes;
  ConferirLeitura(consulta);
  return linhas < kJanelaDeNomes;
}

// A page of a search by part of a name, from CadNome: the names that contain it are
// few next to the rows, and so, mostly, are the rows that carry them: those are read
// from the name's index. When they are many, the rows that follow `apos` in grid
// order are read first, a window's worth: a name most rows carry fills the page
// there. Otherwise the rows are looked up by their names in the name's index, or by
// whichever other criterion the server finds narrower; never by walking the grid's
// order, which the window showed to be slow here.
void LerPaginaPorNomes(QSqlDatabase db, const SelecaoNotas& selecao,
                       const std::optional<PosicaoGrade>& apos, int tamanho, PaginaGrade& pagina) {
  const int limite = tamanho + 1;
  NomesDaSelecao nomes;
  nomes.emitente = NomesDe(db, Papel::Emitente, selecao.emitente);
  nomes.destinatario = NomesDe(db, Papel::Destinatario, selecao.destinatario);
  if ((nomes.emitente && nomes.emitente->empty()) || (nomes.destinatario && nomes.destinatario->empty())) {
    pagina = {};
    pagina.fim = true;
    return;
  }

  QSqlQuery consulta(db);
  if (!PoucasLinhas(db, selecao, nomes)) {
    LerJanela(db, selecao, apos, tamanho, pagina);
    // A full page is sure, and so is a shorter one when the window reached the last
    // row (the search's last page, which the name's index would read whole: 0.23 s
    // on a million rows against 0.02 s for the others). Otherwise rows may follow
    // the window.
    if (!pagina.fim || JanelaAteOFim(db, apos)) return;
  }

  CondicaoSQL porIndice = MontarCondicao(selecao, nomes);
  AcrescentarPosicao(apos, porIndice);
  // The search index is in grid order too: a text with a name walked it, reading each
  // row the text matched (1.5 s on a million rows, against 0.18 s by the names).
  if (LerSelecao(consulta, ConsultaPorIndices(QStringLiteral(" IGNORE INDEX (NumNota, Busca)"), porIndice.sql, limite),
                 porIndice.valores, tamanho, pagina))
    return;
  // A table made by another program may lack the NumNota or the search index.
  if (ConexaoPerdida(consulta.lastError())) LancarErro(consulta);
  consulta = QSqlQuery(db);
  if (!LerSelecao(consulta, ConsultaPorIndices(QString(), porIndice.sql, limite), porIndice.valores, tamanho,
                  pagina))
    LancarErro(consulta);
}

}  // namespace

PaginaGrade LerPaginaSelecao(QSqlDatabase db, const SelecaoNotas& selecao,
                             const std::optional<PosicaoGrade>& apos, int tamanho) {
  if (tamanho < 1) tamanho = 1;
  const int limite = tamanho + 1;
  PaginaGrade pagina;
  ExecutarRepetivel(db, [&](QSqlDatabase conexao) {
    if ((EhNome(selecao.emitente) || EhNome(selecao.destinatario)) && NomesProntos(conexao)) {
      LerPaginaPorNomes(conexao, selecao, apos, tamanho, pagina);
      return;
    }
    CondicaoSQL condicao = MontarCondicao(selecao);
    AcrescentarPosicao(apos, condicao);
    QSqlQuery consulta(conexao);
    if (!LerSelecao(consulta, ConsultaPorIndices(QString(), condicao.sql, limite), condicao.valores, tamanho,
                    pagina))
      LancarErro(consulta);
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
