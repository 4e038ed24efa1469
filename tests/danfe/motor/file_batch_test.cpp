#include "danfe/motor/file_batch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <stdexcept>

#include "nfe/base/gravacao_arquivo.h"
#include "nfe/base/plataforma.h"

namespace danfe::motor {
namespace {

QByteArray Ler(const QString& caminho) {
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(não existe)");
}

// Every entry of the folder, hidden ones included.
QStringList Conteudo(const QTemporaryDir& pasta) {
  return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString Temporario(const QString& final) {
  return QString::fromStdString(nfe::TextoDoCaminho(nfe::CaminhoTemporario(final.toStdString())));
}

// Until the batch commits, a final name holds nothing new (an older file stays whole);
// after it, every file holds its bytes and no temporary file is left.
TEST(FileBatch, FilesReachTheirNamesTogetherWhenTheBatchCommits) {
  QTemporaryDir pasta;
  const QString a = pasta.filePath(QStringLiteral("a.pdf"));
  const QString b = pasta.filePath(QStringLiteral("b ç.pdf"));
  {
    QFile antigo(a);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("old");
  }
  FileBatch lote(std::chrono::hours(1));
  lote.Write(a, "new a");
  lote.Write(b, "new b");
  EXPECT_EQ(Ler(a), "old");
  EXPECT_FALSE(QFile::exists(b));
  if (nfe::SincroniaPorSistemaDeArquivos()) {
    EXPECT_EQ(Ler(Temporario(b)), "new b");
  }
  lote.Commit();
  EXPECT_EQ(Ler(a), "new a");
  EXPECT_EQ(Ler(b), "new b");
  EXPECT_EQ(Conteudo(pasta), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b ç.pdf")}));
}

// The same file twice in one batch (one invoice given twice): one file, with the later
// bytes, and nothing to report.
TEST(FileBatch, TheSameFileTwiceIsOneFileWithTheLaterBytes) {
  QTemporaryDir pasta;
  const QString a = pasta.filePath(QStringLiteral("a.pdf"));
  FileBatch lote(std::chrono::hours(1));
  lote.Write(a, "primeiro");
  lote.Write(a, "segundo");
  EXPECT_NO_THROW(lote.Commit());
  EXPECT_EQ(Ler(a), "segundo");
  EXPECT_EQ(Conteudo(pasta), QStringList{QStringLiteral("a.pdf")});
}

// A long batch does not keep its files away for long: past commitEvery, the next write
// commits everything pending, itself included.
TEST(FileBatch, ALongBatchCommitsAsItGoes) {
  QTemporaryDir pasta;
  FileBatch lote(std::chrono::milliseconds(0));
  const QString a = pasta.filePath(QStringLiteral("a.pdf"));
  lote.Write(a, "a");
  EXPECT_EQ(Ler(a), "a");
  EXPECT_EQ(Conteudo(pasta), QStringList{QStringLiteral("a.pdf")});
}

// A file that cannot take its name is reported by name; the others still take theirs,
// and the failed one leaves no temporary file behind.
TEST(FileBatch, AFileThatCannotBeRenamedIsReportedAndTheOthersArePlaced) {
  if (!nfe::SincroniaPorSistemaDeArquivos()) GTEST_SKIP() << "each file is placed as it is written here";
  QTemporaryDir pasta;
  const QString ocupado = pasta.filePath(QStringLiteral("ocupado.pdf"));
  ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/dentro")));  // a folder holds the name
  const QString livre = pasta.filePath(QStringLiteral("livre.pdf"));
  FileBatch lote(std::chrono::hours(1));
  lote.Write(ocupado, "x");
  lote.Write(livre, "y");
  try {
    lote.Commit();
    ADD_FAILURE() << "commit did not report the file it could not place";
  } catch (const std::runtime_error& erro) {
    EXPECT_NE(std::string(erro.what()).find("ocupado.pdf"), std::string::npos) << erro.what();
    EXPECT_EQ(std::string(erro.what()).find("livre.pdf"), std::string::npos) << erro.what();
  }
  EXPECT_EQ(Ler(livre), "y");
  EXPECT_EQ(Conteudo(pasta), QStringList{QStringLiteral("livre.pdf")});
}

// Temporary files of a process that is gone are removed by the next batch writing in
// their folder; those of a running process, and files that only look alike, are not.
TEST(FileBatch, LeftoversOfADeadRunAreRemovedOnTheNextWrite) {
  QTemporaryDir pasta;
  const QStringList nomes{
      QStringLiteral(".morto.pdf.99999999.queltra-parcial"),   // no system gives that identifier
      QStringLiteral(".vivo.pdf.1.queltra-parcial"),           // the first process never ends
      QStringLiteral("morto.pdf.99999999.queltra-parcial"),    // not hidden: not ours
      QStringLiteral(".morto.pdf.99x.queltra-parcial"),        // no process
      QStringLiteral(".morto.pdf.99999999.queltra-parcial.pdf"),
  };
  for (const QString& nome : nomes) {
    QFile arquivo(pasta.filePath(nome));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  }
  FileBatch lote;
  lote.Write(pasta.filePath(QStringLiteral("novo.pdf")), "n");
  lote.Commit();
  QStringList esperados = nomes.mid(1);
  esperados << QStringLiteral("novo.pdf");
  esperados.sort();
  EXPECT_EQ(Conteudo(pasta), esperados);
}

TEST(FileBatch, WritesThroughTheCurrentBatchOnlyInsideItsScope) {
  EXPECT_EQ(FileBatch::Current(), nullptr);
  FileBatch lote;
  {
    const FileBatch::Scope escopo(lote);
    EXPECT_EQ(FileBatch::Current(), &lote);
  }
  EXPECT_EQ(FileBatch::Current(), nullptr);
}

}  // namespace
}  // namespace danfe::motor
