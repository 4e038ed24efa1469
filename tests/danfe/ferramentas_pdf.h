// Reading a PDF back with the poppler and zbar tools, for the tests of whatever writes
// one: what a tool prints, a field of pdfinfo, and two PDFs' pages compared as pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QFile>
#include <QImage>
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

// Writes bytes to a new file at caminho; false when it could not.
inline bool Gravar(const QString& caminho, const QByteArray& bytes) {
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size();
}

// Page pagina of two PDF files rendered at 100 dpi in grey: how many pixels are dark in
// b, and how many pixels of either have no pixel within one of them in the other that
// is less than a third of the grey scale away. The writers may place a glyph a fraction
// of a pixel apart (Qt rounds advances to 1/64 of a unit; the font's widths do not), which
// is no difference to a reader; a missing, moved or flipped element is.
struct ComparacaoPaginas {
  qint64 escuros = 0;
  qint64 diferentes = 0;
};

inline ComparacaoPaginas CompararPaginas(const QString& a, const QString& b, int pagina, const QString& pasta) {
  QImage imagens[2];
  const QString pdfs[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    const QString png = pasta + QStringLiteral("/comparada%1_%2").arg(pagina).arg(i);
    Rodar(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QString::number(pagina),
           QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
           QStringLiteral("-png"), pdfs[i], png});
    imagens[i] = QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
  }
  ComparacaoPaginas comparacao;
  EXPECT_FALSE(imagens[0].isNull());
  EXPECT_EQ(imagens[0].size(), imagens[1].size());
  if (imagens[0].isNull() || imagens[0].size() != imagens[1].size()) return comparacao;
  const int largura = imagens[0].width();
  const int altura = imagens[0].height();
  auto semPar = [&](const QImage& de, const QImage& em, int x, int y) {
    const int valor = de.constScanLine(y)[x];
    for (int yy = std::max(0, y - 1); yy <= std::min(altura - 1, y + 1); ++yy)
      for (int xx = std::max(0, x - 1); xx <= std::min(largura - 1, x + 1); ++xx)
        if (std::abs(valor - em.constScanLine(yy)[xx]) <= 96) return false;
    return true;
  };
  for (int y = 0; y < altura; ++y) {
    for (int x = 0; x < largura; ++x) {
      if (imagens[1].constScanLine(y)[x] < 128) ++comparacao.escuros;
      if (semPar(imagens[0], imagens[1], x, y) || semPar(imagens[1], imagens[0], x, y)) ++comparacao.diferentes;
    }
  }
  return comparacao;
}

}  // namespace danfe::teste
