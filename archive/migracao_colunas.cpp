#include "archive/migracao_colunas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "archive/colunas_nota.h"
#include "archive/conexao.h"
#include "archive/mensagens.h"
#include "archive/reconexao.h"
#include "nfe/notas/componente_nfe.h"

namespace archive {

namespace {

// Documents are ASCII letters and digits: compared without case, and their index is a
// quarter of a utf8mb4 one. Names compare without case or accents ("medicos" finds
// "MÉDICOS"). DECIMAL keeps vNF exact; DATETIME, the issuer's clock time.
struct Definicao {
  const char* nome;
  const char* tipo;
};
constexpr Definicao kColunas[] = {
    {"EmitCNPJ", "VARCHAR(20) CHARACTER SET ascii COLLATE ascii_general_ci"},
    {"EmitNome", "VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"},
    {"DestDoc", "VARCHAR(20) CHARACTER SET ascii COLLATE ascii_general_ci"},
    {"DestNome", "VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"},
    {"DhEmi", "DATETIME"},
    {"VNF", "DECIMAL(15,2)"},
};
// A document's rows are few: its own index, whose CodXML order also walks the
// unfilled (NULL) rows in order for the fill. The others carry NumNota, so the grid's
// page is chosen inside the index, without reading the rows: a name found anywhere
// in it scans the index alone, a date or value range sorts only its index entries.
constexpr Definicao kIndices[] = {
    {"EmitCNPJ", "(EmitCNPJ)"},         {"EmitNome", "(EmitNome, NumNota)"},
    {"DestDoc", "(DestDoc)"},           {"DestNome", "(DestNome, NumNota)"},
    {"DhEmi", "(DhEmi, NumNota)"},      {"VNF", "(VNF, NumNota)"},
};

std::set<QString> Nomes(QSqlDatabase db, const QString& sql, const QString& coluna) {
  QSqlQuery consulta(db);
  if (!consulta.exec(sql)) LancarErro(consulta);
  std::set<QString> nomes;
  while (consulta.next()) nomes.insert(consulta.value(coluna).toString().toLower());
  ConferirLeitura(consulta);
  return nomes;
}

QStringList Faltantes(QSqlDatabase db) {
  const std::set<QString> colunas =
      Nomes(db, QStringLiteral("SHOW COLUMNS FROM CadXML"), QStringLiteral("Field"));
  const std::set<QString> indices =
      Nomes(db, QStringLiteral("SHOW INDEX FROM CadXML"), QStringLiteral("Key_name"));
  QStringList partes;
  for (const Definicao& c : kColunas) {
    if (colunas.count(QString::fromLatin1(c.nome).toLower()) == 0)
      partes << QStringLiteral("ADD COLUMN %1 %2").arg(QLatin1String(c.nome), QLatin1String(c.tipo));
  }
  for (const Definicao& i : kIndices) {
    if (indices.count(QString::fromLatin1(i.nome).toLower()) == 0)
      partes << QStringLiteral("ADD KEY %1 %2").arg(QLatin1String(i.nome), QLatin1String(i.tipo));
  }
  return partes;
}

void Executar(QSqlQuery& consulta, const QString& sql) {
  if (!consulta.exec(sql)) LancarErro(consulta);
}

struct Lida {
  qlonglong codXML;
  QByteArray xml;
};

}  // namespace

bool FaltamColunasNota(QSqlDatabase db) { return !Faltantes(db).isEmpty(); }

void AdicionarColunasNota(QSqlDatabase db) {
  const QStringList partes = Faltantes(db);
  if (partes.isEmpty()) return;
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("ALTER TABLE CadXML ") + partes.join(QStringLiteral(", ")));
}

bool TemColunasNota(QSqlDatabase db) {
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SHOW COLUMNS FROM CadXML LIKE 'EmitCNPJ'"));
  const bool tem = consulta.next();
  ConferirLeitura(consulta);
  return tem;
}

bool HaLinhasSemColunasNota(QSqlDatabase db) {
  if (!TemColunasNota(db)) return false;
  QSqlQuery consulta(db);
  Executar(consulta, QStringLiteral("SELECT 1 FROM CadXML WHERE EmitCNPJ IS NULL LIMIT 1"));
  const bool ha = consulta.next();
  ConferirLeitura(consulta);
  return ha;
}

bool PreencherColunasNota(QSqlDatabase db, const OpcoesPreenchimento& opcoes) {
  const int lote = opcoes.tamanhoLote > 0 ? opcoes.tamanhoLote : 1;
  QSqlQuery consulta(db);
  consulta.setForwardOnly(true);
  Executar(consulta, QStringLiteral("SELECT COUNT(*) FROM CadXML WHERE EmitCNPJ IS NULL"));
  const std::int64_t total = consulta.next() ? consulta.value(0).toLongLong() : 0;
  ConferirLeitura(consulta);

  nfe::TVexaNFe vexa;
  std::int64_t feitas = 0;
  qlonglong ultimo = 0;
  for (;;) {
    if (opcoes.parar != nullptr && opcoes.parar->load()) return false;
    // Only the XML of a batch is held, never the table's.
    std::vector<Lida> linhas;
    QSqlQuery leitura(db);
    leitura.setForwardOnly(true);
    if (!leitura.prepare(QStringLiteral("SELECT CodXML, ArqXML FROM CadXML WHERE EmitCNPJ IS NULL "
                                        "AND CodXML > ? ORDER BY CodXML LIMIT %1")
                             .arg(lote)))
      LancarErro(leitura);
    leitura.addBindValue(ultimo);
    if (!leitura.exec()) LancarErro(leitura);
    while (leitura.next()) linhas.push_back({leitura.value(0).toLongLong(), leitura.value(1).toByteArray()});
    ConferirLeitura(leitura);
    leitura = QSqlQuery();
    if (linhas.empty()) return true;

    QSqlQuery escrita(db);
    Executar(escrita, QStringLiteral("START TRANSACTION"));
    if (!escrita.prepare(QStringLiteral(
            "UPDATE CadXML SET EmitCNPJ = ?, EmitNome = ?, DestDoc = ?, DestNome = ?, DhEmi = ?, "
            "VNF = ? WHERE CodXML = ? AND EmitCNPJ IS NULL")))
      LancarErro(escrita);
    for (const Lida& linha : linhas) {
      ColunasNota colunas;
      try {
        colunas = ColunasDoXML(vexa, linha.xml);
      } catch (const std::exception& erro) {
        qCWarning(mensagensArquivo, "CadXML: o XML da linha %lld não pôde ser lido: %s", linha.codXML,
                  erro.what());
        colunas = {};  // the empty EmitCNPJ bound below marks it read
      }
      escrita.addBindValue(colunas.emitDoc.isNull() ? QStringLiteral("") : colunas.emitDoc);
      escrita.addBindValue(colunas.emitNome);
      escrita.addBindValue(colunas.destDoc);
      escrita.addBindValue(colunas.destNome);
      escrita.addBindValue(colunas.dhEmi);
      escrita.addBindValue(colunas.vnf);
      escrita.addBindValue(linha.codXML);
      if (!escrita.exec()) LancarErro(escrita);
    }
    Executar(escrita, QStringLiteral("COMMIT"));
    feitas += static_cast<std::int64_t>(linhas.size());
    ultimo = linhas.back().codXML;
    if (opcoes.progresso) opcoes.progresso(feitas, total);
  }
}

}  // namespace archive
