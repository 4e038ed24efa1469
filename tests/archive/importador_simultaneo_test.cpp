// Several desks importing the same folder at once, each on a connection of its own:
// every invoice and every event is stored once, whoever stores it, and the counts of all the
// imports together say exactly that. Their batches meet on the table's unique key, where the server
// picks deadlock victims; a victim is no failure.
#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive/importador.h"
#include "banco_teste.h"

namespace archive {
namespace {

namespace fs = std::filesystem;
using teste::Escalar;
using teste::Executar;

const fs::path kFixtures = fs::path(QUELTRA_FIXTURES_DIR) / "nfe";
constexpr const char* kPequena = "35180834128745000152550010000476781421693968-nfe.xml";
constexpr int kArquivos = 400;
constexpr int kImportacoes = 4;
constexpr int kRodadas = 5;
constexpr int kEventos = kArquivos / 10;  // the cancellations of one invoice in ten
const fs::path kCancelamento = fs::path(QUELTRA_FIXTURES_DIR) / "eventos" /
                               "35180834128745000152550010000476781421693968-procEventoNFe.xml";

class ImportadorSimultaneoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    banco_ = std::make_unique<teste::BancoTeste>("importador_simultaneo");
    PrepararTabela(AbrirConexao(banco_->Configuracao(), kVerificacao));
    pasta_ = fs::temp_directory_path() / "queltra-importador-simultaneo";
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    for (int i = 0; i < kArquivos; ++i) {
      char chave[45];
      std::snprintf(chave, sizeof chave, "351808341287450001525500100000%04d1000000000", i % 10000);
      const fs::path destino = pasta_ / (std::string(chave) + "-nfe.xml");
      fs::copy_file(kFixtures / kPequena, destino);
      arquivos_.push_back(destino.string());
      if (i % 10 == 0) {
        std::ifstream entrada(kCancelamento, std::ios::binary);
        std::string evento{std::istreambuf_iterator<char>(entrada), {}};
        for (std::size_t p; (p = evento.find(kPequena, 0, 44)) != std::string::npos;)
          evento.replace(p, 44, chave);
        const fs::path nome = pasta_ / ("110111-" + std::string(chave) + "-1-procEventoNfe.xml");
        std::ofstream(nome, std::ios::binary) << evento;
        arquivos_.push_back(nome.string());
      }
    }
  }
  void TearDown() override {
    FecharConexao(kVerificacao);
    banco_.reset();
    fs::remove_all(pasta_);
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kVerificacao, false); }

  static constexpr const char* kVerificacao = "simultaneo_verificacao";
  std::unique_ptr<teste::BancoTeste> banco_;
  fs::path pasta_;
  std::vector<std::string> arquivos_;
};

TEST_F(ImportadorSimultaneoTest, TheImportadasOfAllTheImportsAddUpToTheRowsStored) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE(rodada);
    Executar(Db(), "DELETE FROM CadXML");
    Executar(Db(), "DELETE FROM CadEvento");
    std::vector<ResultadoImportacao> resultados(kImportacoes);
    std::vector<std::string> errosConexao(kImportacoes);
    std::vector<std::thread> importacoes;
    for (int k = 0; k < kImportacoes; ++k) {
      importacoes.emplace_back([&, k] {
        const QString nome = QStringLiteral("simultaneo_%1").arg(k);
        try {
          AbrirConexao(banco_->Configuracao(), nome);
          OpcoesImportacao opcoes;
          opcoes.modo = ModoFalha::Continuar;  // as the command line runs it
          // Small batches of different sizes, all in the same file order: they meet
          // often, and each time on other keys.
          opcoes.tamanhoLote = 25 + 10 * k;
          resultados[static_cast<std::size_t>(k)] = Importar(nome, arquivos_, opcoes);
        } catch (const std::exception& erro) {
          errosConexao[static_cast<std::size_t>(k)] = erro.what();
        }
        FecharConexao(nome);
      });
    }
    for (std::thread& importacao : importacoes) importacao.join();

    int importadas = 0, eventos = 0;
    for (int k = 0; k < kImportacoes; ++k) {
      const ResultadoImportacao& r = resultados[static_cast<std::size_t>(k)];
      EXPECT_EQ(errosConexao[static_cast<std::size_t>(k)], "");
      EXPECT_TRUE(r.falhas.empty()) << r.falhas.front().arquivo << ": " << r.falhas.front().motivo;
      EXPECT_EQ(r.conexaoPerdida, "");
      EXPECT_EQ(r.importadas + r.eventos + r.jaExistentes, kArquivos + kEventos) << k;
      importadas += r.importadas;
      eventos += r.eventos;
    }
    EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), kArquivos);
    EXPECT_EQ(importadas, kArquivos);
    EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadEvento"), kEventos);
    EXPECT_EQ(eventos, kEventos);
  }
}

}  // namespace
}  // namespace archive
