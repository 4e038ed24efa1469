#include "archive/selecao_notas.h"

#include <QRegularExpression>
#include <QStringList>

namespace archive {

namespace {

// LIKE's own characters typed by the user match themselves here: unlike the grid's
// search, a name or document is not a pattern.
QString Escapado(const QString& texto) {
  // The backslash goes first: done last, it would double the ones just put before '%' and '_', and
  // those would be wildcards again. "5%" becomes "5\%".
  QString escapado = texto;
  escapado.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escapado.replace(QLatin1Char('%'), QLatin1String("\\%"));
  escapado.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return escapado;
}

// Keys, numbers and Chave's ASCII column hold nothing else; comparing that column with
// any other character is an error at the server ("Illegal mix of collations"), not a
// row that fails to match.
bool SoASCII(const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() > 0x7F) return false;
  }
  return true;
}

// The grid's search text as a LIKE pattern over Chave and NumNota's decimal text. The
// backslash escapes the next character in LIKE; doubling it leaves '%' and '_' as
// wildcards and makes a typed backslash match itself. Keys hold upper-case letters
// only and Chave compares bytes (its index stays a binary one), so the text is
// raised: "pc3d" finds the keys of issuer PC3D..., as the window's upper-case field
// does. Nothing for a text with a character outside ASCII, which neither column can
// hold, looked at before raising it ("ı" would become "I").
std::optional<QString> PadraoDaGrade(const QString& digitado) {
  const QString texto = SemEspacosDeChave(digitado);
  if (!SoASCII(texto)) return std::nullopt;
  QString padrao = texto.toUpper();
  padrao.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  return QLatin1Char('%') + padrao + QLatin1Char('%');
}

void Pessoa(const QString& texto, const char* colunaDoc, const char* colunaNome,
            const std::optional<std::vector<QString>>& nomes, CondicaoSQL& c) {
  if (const std::optional<QString> doc = Documento(texto)) {
    // A prefix reads a range of the document's index.
    c.sql += QStringLiteral(" AND %1 LIKE ?").arg(QLatin1String(colunaDoc));
    c.valores << Escapado(*doc) + QLatin1Char('%');
    return;
  }
  if (nomes) {
    // An empty list means the names were looked up and none matched, so no row can; "IN ()" would
    // be a syntax error. An absent list means they were not looked up, and the LIKE alone decides.
    if (nomes->empty()) {
      c.sql += QStringLiteral(" AND FALSE");
      return;
    }
    // Ranges of the name's index; the LIKE below stays, since names equal to the
    // collation may still differ to LIKE ("ß" and "ss").
    c.sql += QStringLiteral(" AND %1 IN (").arg(QLatin1String(colunaNome));
    for (std::size_t i = 0; i < nomes->size(); ++i) {
      c.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
      c.valores << (*nomes)[i];
    }
    c.sql += QLatin1Char(')');
  }
  c.sql += QStringLiteral(" AND %1 LIKE ?").arg(QLatin1String(colunaNome));
  c.valores << PadraoDeNome(texto);
}

}  // namespace

QString SemEspacosDeChave(const QString& texto) {
  // The key's letters are its issuer's CNPJ, twelve characters from the seventh: a
  // run of letters wider than that, or a text without a digit, is no part of a key.
  constexpr qsizetype kTamanhoChave = 44;
  constexpr qsizetype kLarguraCNPJ = 12;
  QString limpa;
  bool espaco = false, digito = false;
  qsizetype primeiraLetra = -1, ultimaLetra = -1;
  for (const QChar c : texto) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0)) {
      espaco = true;
      continue;
    }
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
      digito = true;
    } else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
      if (primeiraLetra < 0) primeiraLetra = limpa.size();
      ultimaLetra = limpa.size();
    } else {
      return texto;
    }
    limpa += c;
  }
  const bool letrasCabem = primeiraLetra < 0 || ultimaLetra - primeiraLetra < kLarguraCNPJ;
  if (!espaco || !digito || !letrasCabem || limpa.size() > kTamanhoChave) return texto;
  return limpa;
}

QString PadraoDeNome(const QString& parte) {
  return QLatin1Char('%') + Escapado(parte.trimmed()) + QLatin1Char('%');
}

// "A-123" gives the document "A123", while "A 123" is a name, since the inner space survives the
// clean-up and fails the pattern.
std::optional<QString> Documento(const QString& texto) {
  QString limpo = texto.trimmed();
  limpo.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
  static const QRegularExpression kAlfanumerico(QStringLiteral("^[0-9A-Za-z]+$"));
  if (!kAlfanumerico.match(limpo).hasMatch()) return std::nullopt;
  int digitos = 0;
  for (const QChar c : limpo) digitos += c.isDigit() ? 1 : 0;
  if (digitos < 3) return std::nullopt;
  return limpo.toUpper();
}

CondicaoSQL MontarCondicao(const SelecaoNotas& s, const NomesDaSelecao& nomes) {
  CondicaoSQL c;
  if (!s.chaves.empty()) {
    // A key outside ASCII is none stored: it selects nothing. One copied from a DANFE
    // keeps the blanks it is printed with.
    QStringList chaves;
    for (const QString& digitada : s.chaves) {
      const QString chave = SemEspacosDeChave(digitada);
      if (SoASCII(chave)) chaves << chave.toUpper();
    }
    c.sql += chaves.isEmpty() ? QStringLiteral(" AND FALSE") : QStringLiteral(" AND Chave IN (");
    for (qsizetype i = 0; i < chaves.size(); ++i) {
      c.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
      c.valores << chaves[i];
    }
    if (!chaves.isEmpty()) c.sql += QLatin1Char(')');
  }
  if (s.texto) {
    if (const std::optional<QString> padrao = PadraoDaGrade(*s.texto)) {
      c.sql += QStringLiteral(" AND (Chave LIKE ? OR NumNota LIKE ?)");
      c.valores << *padrao << *padrao;
    } else {
      c.sql += QStringLiteral(" AND FALSE");
    }
  }
  if (s.anoMes) {
    c.sql += QStringLiteral(" AND AnoMes = ?");
    c.valores << *s.anoMes;
  }
  if (s.emitente) Pessoa(*s.emitente, "EmitCNPJ", "EmitNome", nomes.emitente, c);
  if (s.destinatario) Pessoa(*s.destinatario, "DestDoc", "DestNome", nomes.destinatario, c);
  // Half-open on the day after: a DATETIME range the DhEmi index reads as is.
  if (s.de) {
    c.sql += QStringLiteral(" AND DhEmi >= ?");
    c.valores << s.de->toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
  }
  if (s.ate) {
    c.sql += QStringLiteral(" AND DhEmi < ?");
    c.valores << s.ate->addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
  }
  if (s.valorMin) {
    c.sql += QStringLiteral(" AND VNF >= ?");
    c.valores << *s.valorMin;
  }
  if (s.valorMax) {
    c.sql += QStringLiteral(" AND VNF <= ?");
    c.valores << *s.valorMax;
  }
  return c;
}

// The pattern fixes the shape, and isValid then refuses days the calendar lacks, such as
// 2023-02-29.
std::optional<QDate> LerData(const std::string& texto) {
  static const QRegularExpression kData(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QString t = QString::fromStdString(texto);
  if (!kData.match(t).hasMatch()) return std::nullopt;
  const QDate data = QDate::fromString(t, Qt::ISODate);
  if (!data.isValid()) return std::nullopt;
  return data;
}

// Digits are checked before std::stoi, which would otherwise throw on letters or accept a sign.
// "2512" gives 2512, and "2513" is refused because 2513 % 100 is month 13.
std::optional<int> LerAnoMes(const std::string& texto) {
  if (texto.size() != 4) return std::nullopt;
  for (const char c : texto)
    if (c < '0' || c > '9') return std::nullopt;
  const int valor = std::stoi(texto);
  const int mes = valor % 100;
  if (mes < 1 || mes > 12) return std::nullopt;
  return valor;
}

// The amount stays text, so no binary rounding touches it. "1234,5" becomes "1234.5"; "1.234,56"
// is refused, since at most two digits may follow the first separator.
std::optional<QString> LerValor(const std::string& texto) {
  static const QRegularExpression kValor(QStringLiteral("^\\d{1,13}([.,]\\d{1,2})?$"));
  QString t = QString::fromStdString(texto);
  if (!kValor.match(t).hasMatch()) return std::nullopt;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t;
}

}  // namespace archive
