#include "danfe/motor/pdf_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "danfe/motor/direct_pdf.h"
#include "danfe/motor/fonts.h"
#include "danfe/motor/preparation.h"
#include "danfe/motor/units.h"
#include "danfe/motor/motor_teste.h"
#include "danfe/ferramentas_pdf.h"

namespace danfe::motor {
namespace {

using ::danfe::teste::CampoInfo;
using ::danfe::teste::CompararPaginas;
using ::danfe::teste::Gravar;
using ::danfe::teste::Rodar;

const QByteArray kChave = "35240612345678000190550010000012341000012345";

// Two pages: a header with the page box, a key barcode as the layout draws it and a
// larger one, and enough items to run onto page 2.
struct Documento {
  Report report;
  SubDetail& itens = report.AddSubDetail();
  Label* item;

  Documento() {
    report.marginsMm = QMarginsF(7, 7, 7, 7);
    Band& cabecalho = report.AddBand(BandKind::PageHeader, 182);
    cabecalho.Add<Frame>(QRectF(0, 0, 740, 117));
    cabecalho.Add<Label>(QRectF(276, 6, 150, 20), QStringLiteral("DANFE"))->font.bold = true;
    Label* pagina = cabecalho.Add<Label>(QRectF(300, 82, 120, 16),
                                         QStringLiteral("FL. {page}/{pages}"));
    pagina->font.height = 15;
    cabecalho.Add<Barcode>(QRectF(520, 5, 132, 40), kChave)->margin = MillimetresToUnits(1);
    cabecalho.Add<Barcode>(QRectF(20, 120, 600, 60), kChave);
    // A logo with a transparent border, scaled into its box.
    QImage logo(80, 40, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 8; y < 32; ++y)
      for (int x = 8; x < 72; ++x) logo.setPixelColor(x, y, x < 40 ? Qt::black : Qt::darkGray);
    cabecalho.Add<Image>(QRectF(440, 20, 70, 70))->image = logo;
    Band& titulo = report.AddBand(BandKind::Title, 30);
    titulo.Add<Label>(QRectF(0, 0, 740, 14), QStringLiteral("DESTINATÁRIO / REMETENTE"));
    Band& linha = itens.AddBand(40);
    item = linha.Add<Label>(QRectF(4, 4, 300, 12), QString());
    linha.Add<Line>(QPointF(0, 39), QPointF(740, 39));
    itens.onRecord = [this](int record) {
      item->text = QStringLiteral("PRODUTO %1").arg(record + 1);
      return record < 30;
    };
  }
};

// Latin-1 texts (written as literals, one with the characters a literal escapes) and
// one beyond it (written as UTF-16).
const PdfInfo kInfo{QStringLiteral("DANFE - Nota fiscal nº 000.001.234"), QStringLiteral("Equipe (QUELTRA) \\ fiscal"),
                    QStringLiteral("QUELTRA motor de relatórios — 1 €"),
                    QStringLiteral("Número:000.001.234; Data de emissão: 01/06/2024; Destinatário: "
                                   "A & B <Comércio>; Valor total: 1.234,50")};

class PdfEscrito : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    caminho_ = pasta_.filePath(QStringLiteral("danfe.pdf"));
    documento_ = Prepare(fonte_.report);
    ASSERT_EQ(documento_.pages.size(), 2u);
    WritePdfFile(documento_, kInfo, caminho_);
  }

  QTemporaryDir pasta_;
  QString caminho_;
  Documento fonte_;
  PreparedDocument documento_;
};

TEST_F(PdfEscrito, PopplerReadsTheDocumentInformation) {
  const QString info = Rodar(QStringLiteral("pdfinfo"), {caminho_});
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Title")), kInfo.title);
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Keywords")), kInfo.keywords);
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Author")), kInfo.author);
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Creator")), kInfo.creator);
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Pages")), QStringLiteral("2"));
  EXPECT_EQ(CampoInfo(info, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
  // The XMP copy says the same, escaped as XML.
  const QString xmp = Rodar(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), caminho_});
  EXPECT_TRUE(xmp.contains(QStringLiteral("<pdf:Keywords>Número:000.001.234; Data de emissão: "
                                          "01/06/2024; Destinatário: A &amp; B &lt;Comércio&gt;")))
      << xmp.toStdString();
}

TEST_F(PdfEscrito, PagesCarryTheirTextsAndPageNumbers) {
  const QString pagina1 = Rodar(QStringLiteral("pdftotext"),
                                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                 QStringLiteral("1"), QStringLiteral("-layout"), caminho_, QStringLiteral("-")});
  const QString pagina2 = Rodar(QStringLiteral("pdftotext"),
                                {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                 QStringLiteral("2"), QStringLiteral("-layout"), caminho_, QStringLiteral("-")});
  EXPECT_TRUE(pagina1.contains(QStringLiteral("FL. 1/2"))) << pagina1.toStdString();
  EXPECT_TRUE(pagina2.contains(QStringLiteral("FL. 2/2"))) << pagina2.toStdString();
  EXPECT_TRUE(pagina1.contains(QStringLiteral("DESTINATÁRIO / REMETENTE")));
  EXPECT_FALSE(pagina2.contains(QStringLiteral("DESTINATÁRIO")));
  EXPECT_TRUE(pagina1.contains(QStringLiteral("PRODUTO 1\n")));
  EXPECT_TRUE(pagina2.contains(QStringLiteral("PRODUTO 30")));
}

TEST_F(PdfEscrito, FontsAreEmbeddedSubsetsOfTheLiberationFacesWithTheirUnicode) {
  const QString fontes = Rodar(QStringLiteral("pdffonts"), {caminho_});
  const QStringList linhas = fontes.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(linhas.size(), 2) << fontes.toStdString();  // regular and bold
  // name, type, encoding, embedded, subset, Unicode map
  const QRegularExpression forma(QStringLiteral(
      "^[A-Z]{6}\\+LiberationSans(-Bold)?\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes\\b"));
  for (const QString& linha : linhas) EXPECT_TRUE(forma.match(linha).hasMatch()) << linha.toStdString();
}

// The document drawn by Qt's writer and written directly, both rendered: the same
// picture, allowing for edges of glyphs and lines that the two might antialias
// differently (none do today).
TEST_F(PdfEscrito, DirectlyWrittenPagesLookAsQtPaintsThem) {
  const QString viaQt = pasta_.filePath(QStringLiteral("qt.pdf"));
  ASSERT_TRUE(Gravar(viaQt, RenderPdfWithQt(documento_, kInfo)));
  for (const int pagina : {1, 2}) {
    SCOPED_TRACE(pagina);
    const auto [escuros, diferentes] = CompararPaginas(caminho_, viaQt, pagina, pasta_.path());
    ASSERT_GT(escuros, 2000);  // there is something drawn to compare
    EXPECT_LT(diferentes, escuros / 200) << diferentes << " of " << escuros << " dark pixels differ";
  }
}

// Texts with characters the Liberation faces lack: a snowman and an emoji DejaVu has, a
// CJK ideograph no face has, an accent typed as a combining mark (composed) and one
// with no composed form (drawn from DejaVu), in regular and bold labels and a memo.
struct ForaDaLiberation {
  Report report;

  ForaDaLiberation() {
    Band& banda = report.AddBand(BandKind::Title, 120);
    banda.Add<Label>(QRectF(0, 0, 500, 20),
                     QStringLiteral("Nota fiscal \u2603 neve \u4E2D cafe\u0301 q\u0301 \U0001F600 fim"));
    Label* negrito = banda.Add<Label>(QRectF(0, 24, 500, 20), QStringLiteral("Negrito \u2603 \u4E2D"));
    negrito->font.bold = true;
    banda.Add<Memo>(QRectF(0, 48, 300, 60), QStringLiteral("Memo \u2603\u2603 e \u4E2D"));
  }
};

TEST(PdfForaDaLiberation, StaysOnTheDirectRoadWithSubsetFontsAndItsText) {
  ForaDaLiberation fonte;
  const PreparedDocument documento = Prepare(fonte.report);
  ASSERT_EQ(documento.pages.size(), 1u);
  EXPECT_EQ(documento.Warnings(0),
            QStringList{QStringLiteral("Caractere U+4E2D sem fonte que o desenhe: impresso como \uFFFD")});
  const std::optional<QByteArray> pdf = WriteDirectPdf(documento, kInfo);
  ASSERT_TRUE(pdf.has_value());
  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("fora.pdf"));
  ASSERT_TRUE(Gravar(caminho, *pdf));

  const QString fontes = Rodar(QStringLiteral("pdffonts"), {caminho});
  const QStringList linhas = fontes.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  EXPECT_EQ(linhas.size(), 4) << fontes.toStdString();  // each family regular and bold
  const QRegularExpression forma(QStringLiteral(
      "^[A-Z]{6}\\+(LiberationSans|DejaVuSans)(-Bold)?\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes\\b"));
  for (const QString& linha : linhas) EXPECT_TRUE(forma.match(linha).hasMatch()) << linha.toStdString();
  EXPECT_TRUE(fontes.contains(QStringLiteral("+DejaVuSans-Bold ")));

  const QString texto = Rodar(QStringLiteral("pdftotext"), {caminho, QStringLiteral("-")});
  for (const QString& linha :
       {QStringLiteral("Nota fiscal \u2603 neve \uFFFD caf\u00E9 q\u0301 \U0001F600 fim"),
        QStringLiteral("Negrito \u2603 \uFFFD"), QStringLiteral("Memo \u2603\u2603 e \uFFFD")})
    EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
}

// The pictures of both writers agree, so the fallback glyphs are where Qt measured
// them: a soft hyphen and a tab in the text, the characters above, and serif and mono
// texts that reach DejaVu Sans past their own DejaVu design.
TEST(PdfForaDaLiberation, LooksAsQtPaintsIt) {
  ForaDaLiberation fonte;
  Band& banda = fonte.report.AddBand(BandKind::Summary, 80);
  for (const auto& [familia, y] : {std::pair{QStringLiteral("Times New Roman"), 40}, std::pair{QStringLiteral("Courier New"), 60}}) {
    Label* rotulo = banda.Add<Label>(QRectF(0, y, 500, 20), QStringLiteral("Serif ou mono \u2603 \u2660 \U0001F600 q\u0301 fim"));
    rotulo->font.family = familia;
    rotulo->alignment = Qt::AlignHCenter | Qt::AlignTop;
  }
  Label* direita = banda.Add<Label>(QRectF(0, 0, 500, 20), QStringLiteral("Ca\u00ADsa\tAzul \u2603 q\u0301 x"));
  direita->alignment = Qt::AlignRight | Qt::AlignTop;
  banda.Add<Label>(QRectF(0, 20, 500, 20), QStringLiteral("Ca\u00ADsa\tAzul \u2603 q\u0301 x"));
  const PreparedDocument documento = Prepare(fonte.report);
  QTemporaryDir pasta;
  const QString direto = pasta.filePath(QStringLiteral("direto.pdf"));
  const QString viaQt = pasta.filePath(QStringLiteral("qt.pdf"));
  const std::optional<QByteArray> pdf = WriteDirectPdf(documento, kInfo);
  ASSERT_TRUE(pdf.has_value());
  ASSERT_TRUE(Gravar(direto, *pdf));
  ASSERT_TRUE(Gravar(viaQt, RenderPdfWithQt(documento, kInfo)));
  const auto [escuros, diferentes] = CompararPaginas(direto, viaQt, 1, pasta.path());
  ASSERT_GT(escuros, 1000);
  EXPECT_LT(diferentes, escuros / 200) << diferentes << " of " << escuros << " dark pixels differ";
}

// Characters that one glyph draws: each copies as the one that was printed, whichever
// was drawn first. The texts are put on the page as they are, not as a control would
// clean them, since the writer draws whatever text it is given.
TEST(Pdf, EachCharacterCopiesAsItselfWhenCharactersShareAGlyph) {
  struct Caso {
    const char* nome;
    QString primeiro, depois;
  };
  const Caso casos[] = {
      {"hifen_depois_de_hifen_opcional", QStringLiteral("a\u00ADb"), QStringLiteral("c-d")},
      {"micro_e_mi", QStringLiteral("5 \u00B5m"), QStringLiteral("\u03BC grego")},
      {"ohm_e_omega", QStringLiteral("10 \u2126"), QStringLiteral("\u03A9 grego")},
      {"de_faces_diferentes", QStringLiteral("\u2603-"), QStringLiteral("-\u2603")},
  };
  const int fonte = FontBook::Instance().Id(FontSpec{});
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    PreparedDocument documento;
    PreparedPage& pagina = documento.pages.emplace_back();
    pagina.pageNumber = pagina.pageCount = 1;
    double y = 20;
    for (const QString& texto : {caso.primeiro, caso.depois}) {
      pagina.ops.push_back(TextOp{QRectF(10, y, 400, 14), QPointF(10, y + 11), texto, fonte, Qt::black,
                                  Qt::AlignLeft, false});
      y += 60;
    }
    const std::optional<QByteArray> pdf = WriteDirectPdf(documento, kInfo);
    ASSERT_TRUE(pdf.has_value());
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("copia.pdf"));
    ASSERT_TRUE(Gravar(caminho, *pdf));
    const QStringList linhas = Rodar(QStringLiteral("pdftotext"), {caminho, QStringLiteral("-")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0], caso.primeiro);
    EXPECT_EQ(linhas[1], caso.depois);
  }
}

// Read back at two sizes: the layout's key box (132 x 40 less 1 mm margins) at 600
// dpi, and a large one at 150 dpi.
TEST_F(PdfEscrito, BarcodesReadBackAsTheDigits) {
  for (const auto& [dpi, recorte] : {std::pair{QStringLiteral("600"), QStringList{QStringLiteral("-x"),
                                         QStringLiteral("3300"), QStringLiteral("-y"), QStringLiteral("150"),
                                         QStringLiteral("-W"), QStringLiteral("1100"), QStringLiteral("-H"),
                                         QStringLiteral("350")}},
                                     std::pair{QStringLiteral("150"), QStringList{QStringLiteral("-y"),
                                         QStringLiteral("250"), QStringLiteral("-H"), QStringLiteral("250")}}}) {
    SCOPED_TRACE(dpi.toStdString());
    const QString imagem = pasta_.filePath(QStringLiteral("codigo") + dpi);
    QStringList argumentos{QStringLiteral("-r"), dpi, QStringLiteral("-f"), QStringLiteral("1"),
                           QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), QStringLiteral("-gray")};
    argumentos << recorte << caminho_ << imagem;
    Rodar(QStringLiteral("pdftoppm"), argumentos);
    const QString lido = Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), imagem + QStringLiteral(".png")});
    EXPECT_EQ(lido.trimmed().split(QLatin1Char('\n')),
              QStringList{QStringLiteral("CODE-128:") + QString::fromLatin1(kChave)});
  }
}

// A photograph as the logo is stored as JPEG, a flat logo losslessly; both read back
// as the picture they were.
TEST(Pdf, PhotographsAreStoredAsJpegAndFlatImagesLosslessly) {
  QImage foto(240, 120, QImage::Format_RGB32);
  for (int y = 0; y < foto.height(); ++y)
    for (int x = 0; x < foto.width(); ++x)
      foto.setPixel(x, y, qRgb(x + (x * 31 + y * 17) % 13, 2 * y + (x * 7 + y * 29) % 11, (x + y) / 2 + (x * y) % 9));
  QImage plana(240, 120, QImage::Format_RGB32);
  plana.fill(Qt::white);
  for (int y = 30; y < 90; ++y)
    for (int x = 30; x < 210; ++x) plana.setPixel(x, y, qRgb(0, 0, 128));
  for (const auto& [imagem, filtro] : {std::pair{foto, QByteArray("/DCTDecode")}, std::pair{plana, QByteArray("/FlateDecode")}}) {
    Report report;
    Band& banda = report.AddBand(BandKind::Title, 200);
    Image* controle = banda.Add<Image>(QRectF(0, 0, 240, 120));
    controle->image = imagem;
    controle->fit = Image::Fit::Center;
    const QByteArray pdf = RenderPdf(Prepare(report), kInfo);
    const qsizetype imagemEm = pdf.indexOf("/Subtype /Image");
    ASSERT_GE(imagemEm, 0);
    const qsizetype fimDoDicionario = pdf.indexOf(">>", imagemEm);
    EXPECT_TRUE(pdf.mid(imagemEm, fimDoDicionario - imagemEm).contains(filtro)) << filtro.toStdString();

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("imagem.pdf"));
    ASSERT_TRUE(Gravar(caminho, pdf));
    // pdfimages -png gives the image as stored, at its own size.
    Rodar(QStringLiteral("pdfimages"), {QStringLiteral("-png"), caminho, pasta.filePath(QStringLiteral("lida"))});
    const QImage lida = QImage(pasta.filePath(QStringLiteral("lida-000.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(lida.size(), imagem.size());
    qint64 diferenca = 0;
    for (int y = 0; y < lida.height(); ++y)
      for (int x = 0; x < lida.width(); ++x) {
        const QRgb a = lida.pixel(x, y), b = imagem.pixel(x, y);
        diferenca += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    const double media = static_cast<double>(diferenca) / (3.0 * lida.width() * lida.height());
    if (filtro == "/FlateDecode") EXPECT_EQ(media, 0);
    else EXPECT_LT(media, 4);  // JPEG's loss, not another picture
  }
}

TEST(Pdf, QtsRoadAppendsTheInfoAsAnUpdateAndTheDirectOneWritesItOnce) {
  Documento fonte;
  const PreparedDocument documento = Prepare(fonte.report);
  const QByteArray direto = RenderPdf(documento, kInfo);
  EXPECT_TRUE(direto.startsWith("%PDF-"));
  EXPECT_TRUE(direto.endsWith("%%EOF\n"));
  EXPECT_EQ(direto.count("startxref"), 1);
  const QByteArray qt = RenderPdfWithQt(documento, kInfo);
  EXPECT_TRUE(qt.endsWith("%%EOF\n"));
  EXPECT_EQ(qt.count("startxref"), 2);  // Qt's own and the update's
  EXPECT_TRUE(qt.contains("/Prev "));
}

// Both roads: the XMP packet gives the producer and the date the Info dictionary gives,
// and the last trailer names the file by two equal 16-byte identifiers.
TEST(Pdf, XmpAgreesWithTheInfoAndTheTrailerHasAnIdentifier) {
  Documento fonte;
  const PreparedDocument documento = Prepare(fonte.report);
  const QRegularExpression produtorInfo(QStringLiteral("/Producer (?:<FEFF([0-9A-F]*)>|\\(([^)]*)\\))"));
  const QRegularExpression dataInfo(QStringLiteral("/CreationDate \\(D:(\\d{14})Z\\)"));
  const QRegularExpression produtorXmp(QStringLiteral("<pdf:Producer>([^<]*)</pdf:Producer>"));
  const QRegularExpression dataXmp(
      QStringLiteral("<xmp:CreateDate>(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)Z</xmp:CreateDate>"));
  const QRegularExpression identificador(QStringLiteral("/ID \\[<([0-9A-F]{32})> <([0-9A-F]{32})>\\]"));
  for (const auto& [via, pdf] : {std::pair{"direto", RenderPdf(documento, kInfo)},
                                 std::pair{"qt", RenderPdfWithQt(documento, kInfo)}}) {
    SCOPED_TRACE(via);
    const QString texto = QString::fromLatin1(pdf);
    // The last Info written is the one readers take.
    const qsizetype ultimaInfo = texto.lastIndexOf(QStringLiteral("/Producer"));
    const auto produtor = produtorInfo.match(texto, ultimaInfo);
    const auto data = dataInfo.match(texto, ultimaInfo);
    ASSERT_TRUE(produtor.hasMatch() && data.hasMatch());
    const QString xmp = QString::fromUtf8(pdf.mid(pdf.indexOf("<x:xmpmeta"), pdf.indexOf("</x:xmpmeta>") - pdf.indexOf("<x:xmpmeta")));
    const auto produtorNoXmp = produtorXmp.match(xmp);
    const auto dataNoXmp = dataXmp.match(xmp);
    ASSERT_TRUE(produtorNoXmp.hasMatch() && dataNoXmp.hasMatch()) << xmp.toStdString();
    QString nome = produtor.captured(2);  // a literal: Qt's and this program's names are ASCII
    const QByteArray utf16 = QByteArray::fromHex(produtor.captured(1).toLatin1());
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
      nome += QChar(static_cast<char16_t>((static_cast<uchar>(utf16[i]) << 8) | static_cast<uchar>(utf16[i + 1])));
    EXPECT_EQ(produtorNoXmp.captured(1), nome);
    EXPECT_FALSE(nome.isEmpty());
    QString dataDoXmp;
    for (int i = 1; i <= 6; ++i) dataDoXmp += dataNoXmp.captured(i);
    EXPECT_EQ(dataDoXmp, data.captured(1));

    // A trailer, or the cross-reference stream that holds its entries.
    const qsizetype ultimoTrailer =
        std::max(texto.lastIndexOf(QStringLiteral("trailer")), texto.lastIndexOf(QStringLiteral("/Type /XRef")));
    const auto id = identificador.match(texto, ultimoTrailer);
    ASSERT_TRUE(id.hasMatch()) << texto.mid(ultimoTrailer).toStdString();
    EXPECT_EQ(id.captured(1), id.captured(2));
  }
}

// The identifier comes from what the file holds: the same pages written in the same
// second give the same one, other pages another.
TEST(Pdf, TheIdentifierFollowsTheContent) {
  const QRegularExpression identificador(QStringLiteral("/ID \\[<([0-9A-F]{32})>"));
  const QRegularExpression data(QStringLiteral("/CreationDate \\(D:(\\d{14})Z\\)"));
  auto ler = [](const QRegularExpression& forma, const QByteArray& pdf) {
    return forma.match(QString::fromLatin1(pdf)).captured(1);
  };
  Documento fonte;
  const PreparedDocument documento = Prepare(fonte.report);
  const QByteArray primeiro = *WriteDirectPdf(documento, kInfo);
  const QByteArray segundo = *WriteDirectPdf(documento, kInfo);
  ASSERT_FALSE(ler(identificador, primeiro).isEmpty());
  if (ler(data, primeiro) == ler(data, segundo)) {
    EXPECT_EQ(primeiro, segundo);
  }
  fonte.item->font.bold = true;
  const QByteArray outro = *WriteDirectPdf(Prepare(fonte.report), kInfo);
  EXPECT_NE(ler(identificador, outro), ler(identificador, primeiro));
}

TEST(Pdf, FailuresAreReportedNotWritten) {
  QTemporaryDir pasta;
  Documento fonte;
  const PreparedDocument documento = Prepare(fonte.report);
  const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/danfe.pdf"));
  EXPECT_THROW(WritePdfFile(documento, kInfo, semPasta), PdfError);
  EXPECT_FALSE(QFile::exists(semPasta));
  EXPECT_THROW(RenderPdf(PreparedDocument{}, kInfo), PdfError);
}

}  // namespace
}  // namespace danfe::motor
