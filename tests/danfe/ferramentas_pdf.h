// Reading a PDF back with the poppler and zbar tools, for the tests of whatever writes
// one: what a tool prints, and a field of pdfinfo.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace danfe::teste {

// Runs a poppler or zbar tool and returns what it printed.
inline QString Rodar(const QString& programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << programa.toStdString() << " did not run";
    return {};
  }
  return QString::fromUtf8(processo.readAllStandardOutput());
}

// The value of one "Field: value" line of pdfinfo.
inline QString CampoInfo(const QString& saida, const QString& campo) {
  const auto achado =
      QRegularExpression(QStringLiteral("^") + campo + QStringLiteral(":\\s*(.*)$"),
                         QRegularExpression::MultilineOption)
          .match(saida);
  return achado.hasMatch() ? achado.captured(1).trimmed() : QString();
}

}  // namespace danfe::teste
