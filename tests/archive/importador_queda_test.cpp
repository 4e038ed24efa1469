// An import whose server goes away part way, on a private server of this
// executable's own: a server back at once costs nothing, a server that stays away
// ends the import with one message, and a second run stores the rest. Either way
// every key ends up stored once, byte for byte.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archive/importador.h"
#include "nfe/notas/componente_nfe.h"
#include "servidor_privado.h"

namespace archive {
namespace {

namespace fs = std::filesystem;
using teste::Escalar;
using teste::Executar;

const fs::path kFixtures = fs::path(QUELTRA_FIXTURES_DIR) / "nfe";
// A small, a medium and a large invoice (past the 64 KiB of a BLOB), in turns.
const char* const kNotas[] = {
    "35180834128745000152550010000476781421693968-nfe.xml",
    "35180834128745000152550010000476121675985748-nfe.xml",
    "35180834128745000152550010000476861118934859-nfe.xml",
};
constexpr int kArquivos = 360;
constexpr int kQuedaApos = 170;  // files read when the server goes away

struct CasoQueda {
  const char* nome;
  std::function<void(teste::ServidorPrivado&)> derrubar;
  bool interrompe;  // the server stays away, so the first run cannot finish
};

class ImportadorQuedaTest : public ::testing::TestWithParam<CasoQueda> {
 protected:
  void SetUp() override {
    config_ = teste::ServidorDoExecutavel().Configuracao("importador_queda");
    PrepararTabela(AbrirConexao(config_, kVerificacao));
    Executar(Db(), "DELETE FROM CadXML");
    pasta_ = fs::temp_directory_path() / ("queltra-queda-" + std::string(GetParam().nome));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    for (int i = 0; i < kArquivos; ++i) {
      char chave[45];
      std::snprintf(chave, sizeof chave, "351808341287450001525500100000%04d1000000000", i);
      const fs::path destino = pasta_ / (std::string(chave) + "-nfe.xml");
      fs::copy_file(kFixtures / kNotas[i % 3], destino);
      arquivos_.push_back(destino.string());
      notaDaChave_[chave] = i % 3;
    }
  }
  void TearDown() override {
    teste::ServidorDoExecutavel().Iniciar();
    FecharConexao(kImportacao);
    FecharConexao(kVerificacao);
    fs::remove_all(pasta_);
  }

  static QSqlDatabase Db() { return QSqlDatabase::database(kVerificacao, false); }

  ResultadoImportacao ImportarTudo(std::function<void(int)> aoProgredir) {
    OpcoesImportacao opcoes;
    opcoes.modo = ModoFalha::Continuar;  // as the command line runs it
    opcoes.tamanhoLote = 40;
    opcoes.progresso = [&](int feitos, int) { aoProgredir(feitos); };
    return Importar(kImportacao, arquivos_, opcoes);
  }

  static constexpr const char* kImportacao = "queda_importacao";
  static constexpr const char* kVerificacao = "queda_verificacao";
  ConfiguracaoBanco config_;
  fs::path pasta_;
  std::vector<std::string> arquivos_;
  std::map<std::string, int> notaDaChave_;
};

TEST_P(ImportadorQuedaTest, EveryKeyEndsUpStoredOnceByteForByte) {
  const CasoQueda& caso = GetParam();
  teste::ServidorPrivado& servidor = teste::ServidorDoExecutavel();
  AbrirConexao(config_, kImportacao);
  bool derrubado = false;
  const ResultadoImportacao primeira = ImportarTudo([&](int feitos) {
    if (feitos == kQuedaApos && !derrubado) {
      derrubado = true;
      caso.derrubar(servidor);
    }
  });
  ASSERT_TRUE(derrubado);
  // The files were not at fault, whatever happened to the server.
  EXPECT_TRUE(primeira.falhas.empty()) << primeira.falhas.front().motivo;

  if (caso.interrompe) {
    EXPECT_EQ(primeira.conexaoPerdida.rfind("conexão com o servidor perdida: ", 0), 0u)
        << primeira.conexaoPerdida;
    EXPECT_FALSE(primeira.Sucesso());
    EXPECT_LT(primeira.importadas, kQuedaApos);
    servidor.Iniciar();
    ReabrirConexao(Db());
    // What the count says is stored, is.
    EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), primeira.importadas);

    const ResultadoImportacao segunda = ImportarTudo([](int) {});
    ASSERT_TRUE(segunda.Sucesso()) << segunda.conexaoPerdida;
    EXPECT_EQ(segunda.importadas + segunda.jaExistentes, kArquivos);
    EXPECT_EQ(segunda.jaExistentes, primeira.importadas);
  } else {
    EXPECT_TRUE(primeira.Sucesso()) << primeira.conexaoPerdida;
    EXPECT_EQ(primeira.importadas + primeira.jaExistentes, kArquivos);
    ReabrirConexao(Db());
  }

  std::vector<std::string> esperados;
  for (const char* nota : kNotas) {
    nfe::TVexaNFe vexa;
    vexa.Notas.CarregarDeArquivo((kFixtures / nota).string(), false);
    esperados.push_back(vexa.Notas.Items(0).TextoXML());
  }
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(DISTINCT Chave) FROM CadXML"), kArquivos);
  QSqlQuery linhas = Executar(Db(), "SELECT Chave, ArqXML FROM CadXML");
  int lidas = 0;
  while (linhas.next()) {
    ++lidas;
    const std::string chave = linhas.value(0).toString().toStdString();
    const QByteArray xml = linhas.value(1).toByteArray();
    ASSERT_EQ(notaDaChave_.count(chave), 1u) << chave;
    EXPECT_EQ(std::string(xml.constData(), static_cast<std::size_t>(xml.size())),
              esperados[static_cast<std::size_t>(notaDaChave_[chave])])
        << chave;
  }
  EXPECT_EQ(lidas, kArquivos);
}

INSTANTIATE_TEST_SUITE_P(
    Quedas, ImportadorQuedaTest,
    ::testing::Values(
        CasoQueda{"ServerRestartedAtOnce",
                  [](teste::ServidorPrivado& s) {
                    s.Parar();
                    s.Iniciar();
                  },
                  false},
        CasoQueda{"ServerKilledAndAway", [](teste::ServidorPrivado& s) { s.Matar(); }, true},
        CasoQueda{"ServerStoppedAndAway", [](teste::ServidorPrivado& s) { s.Parar(); }, true}),
    [](const ::testing::TestParamInfo<CasoQueda>& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace archive
