// Where the archive's database lives: server and database from the one-line files
// sys.txt and banco.txt, user, port and passwords from queltra.ini and the environment.
// Each file is looked for beside the executable first, then in the fallback folder.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// Raised when sys.txt is found in neither place; what() is the text the user sees:
// the fixed first line, then the file and every path tried, in the order tried, so
// someone who installed the program knows where to put it.
class ErroConfiguracao : public std::runtime_error {
 public:
  ErroConfiguracao(const std::string& arquivo, const std::vector<std::string>& procurados);
  // The same text with each path passed through `comoCaminho` (a terminal escapes
  // the control characters a folder's name may hold).
  std::string Texto(std::string (*comoCaminho)(std::string_view)) const;

 private:
  std::string arquivo_;
  std::vector<std::string> procurados_;
};

struct ConfiguracaoBanco {
  std::string servidor;          // first line of sys.txt, as written (not trimmed)
  std::string banco = "beleza";  // first line of banco.txt when that file exists
  int porta = 3306;
  std::string usuario = "root";
  // Tried in this order until one connects. Never logged or shown.
  std::vector<std::string> senhas = {"4061738", "4061738qz"};
  // How long the client waits for the server before it gives up: to accept a
  // connection, and for any one read or write of a statement. A hung server then ends
  // in an error instead of holding a thread (and the window's close) for ever. The
  // archive's statements answer in well under a second; the table's migration at
  // start-up opens its own connection with a longer wait.
  int segundosConexao = 10;
  int segundosLeitura = 20;
};

// "C:\bkp\" on Windows; elsewhere the folder named by QUELTRA_BKP, else $HOME/bkp/.
// Always ends in the platform's separator. The folder edit also starts here.
std::string PastaReserva();

// The path of `nome` beside the executable when it exists there, else in
// PastaReserva() when it exists there, else nothing.
// The paths tried, in order: beside the executable (when known), then PastaReserva().
std::vector<std::string> CaminhosProcurados(const std::string& pastaExecutavel,
                                            const std::string& nome);

std::optional<std::string> LocalizarArquivoConfiguracao(const std::string& pastaExecutavel,
                                                        const std::string& nome);

// The first line of a file, up to the first CR or LF, bytes unchanged.
// Raises std::runtime_error naming the file when it cannot be read.
std::string LerPrimeiraLinha(const std::string& caminho);

// Reads sys.txt (required: ErroConfiguracao when missing), banco.txt (optional),
// queltra.ini (optional; group "banco", keys "porta", "usuario", "senha1", "senha2"),
// then the environment: QUELTRA_MYSQL_PORT, QUELTRA_MYSQL_USER and
// QUELTRA_MYSQL_PASSWORD (when set, the only password tried) override the files.
ConfiguracaoBanco CarregarConfiguracao(const std::string& pastaExecutavel);

}  // namespace archive
