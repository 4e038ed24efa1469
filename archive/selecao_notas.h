// Which stored invoices a command means: by key, by the grid's search text, by the
// key's year-month, by issuer, recipient, emission date or total. Every criterion
// given must hold (AND); none given selects every row.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

namespace archive {

struct SelecaoNotas {
  std::vector<QString> chaves;    // exactly these keys (upper-cased)
  std::optional<QString> texto;   // key or number contains it, as the grid's search
  std::optional<int> anoMes;      // the key's AAMM (the grid's ANO/MÊS column)
  // A CNPJ, CPF or foreign id (or its start), or part of the name; see Documento().
  std::optional<QString> emitente, destinatario;
  std::optional<QDate> de, ate;   // emission date, both days included
  std::optional<QString> valorMin, valorMax;  // "1234.56", both included

  bool Vazia() const {
    return chaves.empty() && !texto && !anoMes && !emitente && !destinatario && !de && !ate &&
           !valorMin && !valorMax;
  }
  // True when a criterion needs the columns filled from the XML.
  bool UsaColunasDaNota() const {
    return emitente || destinatario || de || ate || valorMin || valorMax;
  }
};

// A piece of WHERE clause (" AND ..." terms, empty for no criterion) and the values
// bound to its placeholders, in order. No outside text is ever part of `sql`.
struct CondicaoSQL {
  QString sql;
  QVariantList valores;
};

// For a typed issuer or recipient name, the stored names that contain it
// (archive/nomes_notas.h), when known: the rows are then looked up by these names in
// the name's index, each row's own name still matched as without them.
struct NomesDaSelecao {
  std::optional<std::vector<QString>> emitente, destinatario;
};

// The terms of `selecao` over the columns of CadXML, for a FROM naming it without an
// alias.
CondicaoSQL MontarCondicao(const SelecaoNotas& selecao, const NomesDaSelecao& nomes = {});

// The grid's search text with its blanks dropped when it reads as a key, or part of
// one, as the DANFE prints it in groups of four ("4221 0775 2775 ..."): digits, and
// letters only within the twelve characters of an alphanumeric CNPJ, at most the 44
// of a key. Any other text (a name: "JOSE DA SILVA") is returned as it was.
QString SemEspacosDeChave(const QString& texto);

// What a typed issuer or recipient is. After dropping the '.', '/' and '-' a CNPJ or
// CPF is written with, a text of letters and digits holding at least three digits is
// a document (CNPJ, CPF or foreign id), matched from its start: "34128745" finds every
// branch of that company. Anything else (a space, fewer digits: "3M", "ALIMENTOS
// LTDA") is part of a name, matched anywhere, without regard to case or accents.
// Returns the document in upper case, or nothing for a name.
std::optional<QString> Documento(const QString& texto);

// The LIKE pattern of a typed name: `parte`, trimmed, anywhere, its '%', '_' and '\'
// matching themselves.
QString PadraoDeNome(const QString& parte);

// Command-line values: "AAAA-MM-DD"; "AAMM"; "1234.56" or "1234,56" (no thousands
// separator, at most two decimals). Nothing when the text is not one.
std::optional<QDate> LerData(const std::string& texto);
std::optional<int> LerAnoMes(const std::string& texto);
std::optional<QString> LerValor(const std::string& texto);

}  // namespace archive
