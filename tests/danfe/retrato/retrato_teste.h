// What the portrait DANFE's tests share: invoices loaded through the NF-e component,
// small invoices made from a real one by replacing or adding a few XML groups, the
// form prepared into pages, and the PDF read back with poppler and zbar.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "danfe/motor/motor_teste.h"
#include "danfe/motor/pdf_export.h"
#include "danfe/motor/preparation.h"
#include "danfe/retrato/formulario_retrato.h"
#include "danfe/retrato/layout_retrato.h"
#include "nfe/gerador_nfe.h"
#include "nfe/notas/componente_nfe.h"

namespace danfe::teste {

inline std::string CaminhoFixture(const std::string& nome) {
  return std::string(QUELTRA_FIXTURES_DIR) + "/nfe/" + nome;
}

// The small real invoice the built ones start from: one item, no protocol, issued in
// the homologation environment, layout 4.00.
inline const char kBase[] = "NFe35200159594315000157550010000000012062777161.xml";

// Text with every occurrence of de replaced by para; fails the test when de is absent.
inline std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  const auto posicao = texto.find(de);
  EXPECT_NE(posicao, std::string::npos) << de;
  if (posicao != std::string::npos) texto.replace(posicao, de.size(), para);
  return texto;
}

// The base invoice's XML with edits applied by the caller.
inline std::string XmlBase() { return bench::LerArquivoInteiro(CaminhoFixture(kBase)); }

// An NF-e component holding the invoices of a text, linked to a DANFE component.
struct Notas {
  nfe::TVexaNFe vexa;
  TVexaNFeDANFeRL danfe;

  explicit Notas(const std::string& xml) {
    danfe.DefinirVexaNFe(&vexa);
    danfe.MostrarPreview = false;
    danfe.MostrarStatus = false;
    vexa.Notas.CarregarDeTexto(xml);
  }
  const nfe::TNFe& NFe(int i = 0) { return vexa.Notas.Items(i).NFe; }
};

// The DANFE of the first invoice printed to a PDF in pasta; the file's path, empty
// (and the test failed) when none was written.
inline QString ImprimirPDF(Notas& notas, const QTemporaryDir& pasta) {
  EXPECT_TRUE(pasta.isValid());
  notas.danfe.DefinirPathPDF(pasta.path().toStdString());
  notas.danfe.ImprimirDANFEPDF(&notas.NFe());
  const QString pdf = QString::fromStdString(notas.danfe.ArquivoPDF());
  EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
  return QFile::exists(pdf) ? pdf : QString();
}

// A form prepared into pages.
struct Preparado {
  std::unique_ptr<TfrlDANFeRLRetrato> form;
  motor::PreparedDocument documento;

  const motor::PreparedPage& Pagina(size_t i) const { return documento.pages.at(i); }
  // Every text drawn on page i, joined by line breaks.
  std::string Texto(size_t i) const { return motor::teste::Textos(Pagina(i)).join('\n').toStdString(); }
};

inline Preparado Preparar(TVexaNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  Preparado p;
  p.form = CriarFormularioRetrato(danfe, nota, danfe.Parametros(), 0);
  p.documento = motor::Prepare(p.form->Relatorio());
  return p;
}

// Whether texto holds a match of padrao (a QRegularExpression pattern).
inline bool Contem(const std::string& texto, const QString& padrao) {
  return QRegularExpression(padrao).match(QString::fromStdString(texto)).hasMatch();
}

// "FL. k/N" as pdftotext reads it (the two halves are separate texts).
inline QString PadraoFolha(int k, int n) {
  return QStringLiteral("FL\\. %1\\s*/%2\\b").arg(k).arg(n);
}

// Runs a program and returns what it wrote on its standard output.
inline std::string Executar(const QString& programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  processo.waitForFinished(120000);
  return processo.readAllStandardOutput().toStdString();
}

// The text of page (1-based) of a PDF file.
inline std::string TextoPDF(const QString& pdf, int pagina) {
  return Executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                QString::number(pagina), QStringLiteral("-l"),
                                                QString::number(pagina), pdf, QStringLiteral("-")});
}

inline int PaginasPDF(const QString& pdf) {
  const std::string info = Executar(QStringLiteral("pdfinfo"), {pdf});
  const auto p = info.find("Pages:");
  return p == std::string::npos ? 0 : std::stoi(info.substr(p + 6));
}

// The barcodes zbar reads on page 1 of a PDF rendered at 300 dpi, one a line.
inline std::string CodigosDeBarras(const QString& pdf, const QString& pasta) {
  const QString png = pasta + QStringLiteral("/pagina");
  Executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                        QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                        QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
  return Executar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                             QStringLiteral("-Scode128.enable"), png + QStringLiteral(".png")});
}

}  // namespace danfe::teste
