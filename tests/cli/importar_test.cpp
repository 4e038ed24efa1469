// queltra-cli importar on folders that are not what they seem: one that is not there,
// a file given as the folder, a FIFO under an invoice's name. None may pass for an
// import that found nothing to do, and none may hang it.
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "cli/arquivo_cli_teste.h"

namespace {

constexpr const char* kChave = "35180834128745000152550010000476781421693968";

class ImportarPasta : public cli::teste::ArquivoCliTeste {
 protected:
  std::string Prefixo() const override { return "cli_importar"; }
  std::vector<std::string> Notas(const QDir&) const override { return {}; }

  void SetUp() override {
    ArquivoCliTeste::SetUp();
    ASSERT_TRUE(pasta_.isValid());
    QSqlQuery(Db()).exec(QStringLiteral("DELETE FROM CadXML"));
    QSqlQuery(Db()).exec(QStringLiteral("DELETE FROM CadEvento"));
  }
  qlonglong Linhas() {
    QSqlQuery consulta(Db());
    consulta.exec(QStringLiteral("SELECT COUNT(*) FROM CadXML"));
    return consulta.next() ? consulta.value(0).toLongLong() : -1;
  }
  QTemporaryDir pasta_;
};

TEST_F(ImportarPasta, AFolderThatCannotBeListedIsSaidWithStatus1) {
  const QString arquivo = pasta_.filePath(QString::fromLatin1(kChave) + "-nfe.xml");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/") + kChave + "-nfe.xml", arquivo));
  struct Caso {
    QString pasta;
    const char* motivo;
  };
  const Caso casos[] = {
      {pasta_.filePath("nao-existe"), "a pasta não existe"},
      {arquivo, "não é uma pasta"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.motivo);
    const cli::teste::ExecucaoCli execucao = Executar({"importar", caso.pasta, "--subpastas"});
    EXPECT_EQ(execucao.status, 1);
    EXPECT_EQ(execucao.erros,
              "queltra-cli: importar: " + caso.pasta.toStdString() + ": " + caso.motivo + "\n");
    EXPECT_EQ(execucao.saida, "");
  }
  EXPECT_EQ(Linhas(), 0);
}

// The invoice and its cancellation, under the name a portal gives it: both stored,
// and the line says which is which.
TEST_F(ImportarPasta, TheCountsSayHowManyInvoicesAndEventsWereStored) {
  const QString dados = QStringLiteral(QUELTRA_FIXTURES_DIR);
  ASSERT_TRUE(QFile::copy(dados + "/nfe/" + kChave + "-nfe.xml", pasta_.filePath(QString::fromLatin1(kChave) + "-nfe.xml")));
  ASSERT_TRUE(QFile::copy(dados + "/eventos/" + kChave + "-procEventoNFe.xml",
                          pasta_.filePath("110111-" + QString::fromLatin1(kChave) + "-1-procEventoNfe.xml")));
  const cli::teste::ExecucaoCli primeira = Executar({"importar", pasta_.path()});
  EXPECT_EQ(primeira.status, 0) << primeira.erros;
  EXPECT_EQ(primeira.saida, "1 notas, 1 eventos importados, 0 já existentes, 0 com erro\n");
  const cli::teste::ExecucaoCli segunda = Executar({"importar", pasta_.path()});
  EXPECT_EQ(segunda.saida, "0 notas, 0 eventos importados, 2 já existentes, 0 com erro\n");
  EXPECT_EQ(Linhas(), 1);
}

#if !defined(_WIN32)
// An import that opened the FIFO to read it would wait there for a writer; Executar
// gives the run a time limit, so that fails instead of hanging.
TEST_F(ImportarPasta, AFifoIsNamedAsAnErrorAndTheOtherFilesAreStored) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/") + kChave + "-nfe.xml",
                          pasta_.filePath(QString::fromLatin1(kChave) + "-nfe.xml")));
  const QString fifo = pasta_.filePath("35180834128745000152550010000476121675985748-nfe.xml");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

  const cli::teste::ExecucaoCli execucao = Executar({"importar", pasta_.path()});
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  EXPECT_NE(execucao.erros.find("erro: " + fifo.toStdString() + ": não é um arquivo comum (é um FIFO)\n"),
            std::string::npos)
      << execucao.erros;
  EXPECT_EQ(execucao.saida, "1 notas, 0 eventos importados, 0 já existentes, 1 com erro\n");
  EXPECT_EQ(Linhas(), 1);
}
#endif

}  // namespace
