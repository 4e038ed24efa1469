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
#include <variant>
#include <vector>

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

// The DANFE of the first invoice written through the component's PDF road into pasta:
// the file's path, empty (and the test failed) when none was written. With nome and
// QUELTRA_DANFE_SAIDA set (scripts/renderizar_danfes) a copy named nome.pdf goes there
// to be looked at.
inline QString ImprimirPDF(Notas& notas, const QString& pasta, const QString& nome = {}) {
  notas.danfe.DefinirPathPDF(pasta.toStdString());
  notas.danfe.ImprimirDANFEPDF(&notas.NFe());
  const QString pdf = QString::fromStdString(notas.danfe.ArquivoPDF());
  EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
  if (!QFile::exists(pdf)) return {};
  if (const QByteArray saida = qgetenv("QUELTRA_DANFE_SAIDA"); !saida.isEmpty() && !nome.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(saida));
    const QString copia = QString::fromLocal8Bit(saida) + QLatin1Char('/') + nome + QStringLiteral(".pdf");
    QFile::remove(copia);
    QFile::copy(pdf, copia);
  }
  return pdf;
}
inline QString ImprimirPDF(Notas& notas, const QTemporaryDir& pasta, const QString& nome = {}) {
  EXPECT_TRUE(pasta.isValid());
  return ImprimirPDF(notas, pasta.path(), nome);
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

// A word as pdftotext -bbox places it: its box in points from the page's top-left.
struct Palavra {
  QString texto;
  QRectF caixa;
  int pagina;  // 1-based
};

// The words of every page of a PDF, and the size of its (last) page in points.
inline std::vector<Palavra> Palavras(const QString& pdf, double& largura, double& altura) {
  const QString html = QString::fromStdString(
      Executar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  std::vector<Palavra> palavras;
  int pagina = 0;
  static const QRegularExpression kPagina(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
  static const QRegularExpression kPalavra(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (const QString& linha : html.split(QLatin1Char('\n'))) {
    if (const auto m = kPagina.match(linha); m.hasMatch()) {
      ++pagina;
      largura = m.captured(1).toDouble();
      altura = m.captured(2).toDouble();
    } else if (const auto w = kPalavra.match(linha); w.hasMatch()) {
      const QPointF a(w.captured(1).toDouble(), w.captured(2).toDouble());
      const QPointF b(w.captured(3).toDouble(), w.captured(4).toDouble());
      palavras.push_back(Palavra{w.captured(5), QRectF(a, b), pagina});
    }
  }
  return palavras;
}

// Whether two boxes share real area: lines of a memo touch, words drawn over each
// other (or over bars) do not just touch.
inline bool Cobre(const QRectF& a, const QRectF& b) {
  const QRectF comum = a.intersected(b);
  return comum.width() > 0.5 && comum.height() > 1.0;
}

// Each pair of words of one page drawn over each other, as a sentence.
inline std::vector<std::string> Sobrepostas(const std::vector<Palavra>& palavras) {
  std::vector<std::string> pares;
  for (size_t i = 0; i < palavras.size(); ++i)
    for (size_t j = i + 1; j < palavras.size(); ++j) {
      const Palavra& a = palavras[i];
      const Palavra& b = palavras[j];
      if (a.pagina == b.pagina && Cobre(a.caixa, b.caixa))
        pares.push_back('"' + a.texto.toStdString() + "\" over \"" + b.texto.toStdString() + "\" on page " +
                        std::to_string(a.pagina));
    }
  return pares;
}

// A box of report units (1/96 inch, from the paper's corner) in PDF points.
inline QRectF EmPontos(const QRectF& unidades) {
  return QRectF(unidades.topLeft() * 0.75, unidades.size() * 0.75);
}

// Each word of the PDF of a prepared document that lies on the bars of a barcode, as
// a sentence: nothing may hinder reading them.
inline std::vector<std::string> PalavrasSobreBarras(const Preparado& preparado,
                                                    const std::vector<Palavra>& palavras) {
  std::vector<std::string> achadas;
  for (size_t k = 0; k < preparado.documento.pages.size(); ++k)
    for (const motor::DrawOp& op : preparado.Pagina(k).ops) {
      const auto* barras = std::get_if<motor::BarsOp>(&op);
      if (!barras) continue;
      QRectF caixa;
      for (const QRectF& barra : barras->bars) caixa = caixa.isNull() ? barra : caixa.united(barra);
      for (const Palavra& palavra : palavras)
        if (palavra.pagina == static_cast<int>(k) + 1 && Cobre(palavra.caixa, EmPontos(caixa)))
          achadas.push_back('"' + palavra.texto.toStdString() + "\" over the bars on page " +
                            std::to_string(k + 1));
    }
  return achadas;
}

}  // namespace danfe::teste
