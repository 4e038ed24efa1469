// Servers of this project run side by side: the tests start a dozen at once, and a
// user's private server may run beside the distribution's. A starting MariaDB deletes
// every #sql file of its tmpdir, so one that shared another's tmpdir would wipe that
// server's live temporary tables.
#include <gtest/gtest.h>

#include <QSqlError>

#include "servidor_privado.h"

namespace archive {
namespace {

using teste::Executar;

TEST(ServidoresSimultaneosTest, AServerThatStartsLeavesTheTemporaryTablesOfAnotherAlone) {
  teste::ServidorPrivado primeiro;
  const QString nome = QStringLiteral("servidores_simultaneos");
  {
    QSqlDatabase db = AbrirConexao(primeiro.Configuracao("simultaneos"), nome);
    // MyISAM keeps a temporary table in files of the tmpdir, where a start looks.
    Executar(db, "CREATE TEMPORARY TABLE Rascunho (n INT) ENGINE=MyISAM");
    Executar(db, "INSERT INTO Rascunho VALUES (1), (2), (3)");

    teste::ServidorPrivado segundo;

    QSqlQuery consulta(db);
    ASSERT_TRUE(consulta.exec("SELECT COUNT(*) FROM Rascunho")) << consulta.lastError().text().toStdString();
    ASSERT_TRUE(consulta.next());
    EXPECT_EQ(consulta.value(0).toInt(), 3);
    EXPECT_TRUE(consulta.exec("INSERT INTO Rascunho VALUES (4)")) << consulta.lastError().text().toStdString();
    // An open table still reads from its unlinked files; dropping it is where the
    // server finds them gone ("Error on delete of '.../#sql-temptable-...'").
    EXPECT_TRUE(consulta.exec("DROP TEMPORARY TABLE Rascunho")) << consulta.lastError().text().toStdString();
  }
  FecharConexao(nome);
}

}  // namespace
}  // namespace archive
