/*
 * Builds the connection settings by layering sources over the struct's defaults, so a later source
 * wins and one that is absent leaves the earlier value alone. A shared search turns a file name
 * into candidate paths and takes the first that is a regular file; the readers then open that
 * path. Only the server's file is required, and its absence raises an error listing the same
 * candidates the search tried. Nothing is cached: each load searches the folders and reads the
 * environment again.
 */
#include "archive/configuracao.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace archive {

namespace {

#ifdef _WIN32
constexpr char kSeparador = '\\';
#else
constexpr char kSeparador = '/';
#endif

std::string Juntar(const std::string& pasta, const std::string& nome) {
  if (!pasta.empty() && (pasta.back() == '/' || pasta.back() == '\\')) return pasta + nome;
  return pasta + kSeparador + nome;
}

// With the error_code overload, a path that cannot be examined counts as absent instead of
// throwing, so the search moves on to the next folder. A directory of that name is no match
// either.
bool ArquivoExiste(const std::string& caminho) {
  std::error_code erro;
  return std::filesystem::is_regular_file(caminho, erro);
}

// The result points into the caller's text, which must outlive it. A CR is dropped only at the
// end, where a CRLF file read in binary mode leaves one.
std::string_view Aparado(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

int PortaValida(std::string_view texto, std::string_view origem) {
  long porta = 0;
  // Five digits at most keep the sum within 99999, so it cannot overflow; the range check then
  // refuses a value such as "70000". Signs and blanks are refused, while "03306" gives 3306.
  bool valida = !texto.empty() && texto.size() <= 5;
  for (char c : texto) {
    if (c < '0' || c > '9') valida = false;
    if (valida) porta = porta * 10 + (c - '0');
  }
  if (!valida || porta <= 0 || porta > 65535) {
    throw std::runtime_error("Porta inválida em " + std::string(origem) + ": " +
                             std::string(texto));
  }
  return static_cast<int>(porta);
}

// The few keys of group [banco]; a tiny reader keeps values byte-exact (a password may
// hold commas or quotes, which a general settings parser would reinterpret).
void LerIni(const std::string& caminho, ConfiguracaoBanco& config) {
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) throw std::runtime_error("Não foi possível ler " + caminho);
  std::string linha;
  bool noGrupo = false;
  std::vector<std::string> senhas = config.senhas;
  while (std::getline(entrada, linha)) {
    std::string_view l = Aparado(linha);
    if (l.empty() || l.front() == ';' || l.front() == '#') continue;
    if (l.front() == '[') {
      // The header must match exactly, and any other header ends the group, so its keys are
      // ignored.
      noGrupo = l == "[banco]";
      continue;
    }
    if (!noGrupo) continue;
    // The first '=' splits the line, so a value may hold more of them: "senha1 = a=b" gives "a=b".
    const auto igual = l.find('=');
    if (igual == std::string_view::npos) continue;
    const std::string_view chave = Aparado(l.substr(0, igual));
    const std::string valor(Aparado(l.substr(igual + 1)));
    if (chave == "porta") {
      config.porta = PortaValida(valor, caminho);
    } else if (chave == "usuario") {
      config.usuario = valor;
    } else if (chave == "senha1") {
      // The indexes rely on the list arriving with at least two entries, as the struct's defaults
      // give it; a key missing from the file keeps its default.
      senhas[0] = valor;
    } else if (chave == "senha2") {
      senhas[1] = valor;
    }
  }
  config.senhas = senhas;
}

}  // namespace

namespace {

std::string MontarTexto(const std::string& arquivo, const std::vector<std::string>& procurados,
                        std::string (*comoCaminho)(std::string_view)) {
  std::string texto = "Não existe o arquivo de configuração do sistema\n" + arquivo +
                      " não foi encontrado em nenhum destes lugares (procurados nesta ordem):";
  for (const std::string& caminho : procurados) {
    texto += "\n  " + (comoCaminho != nullptr ? comoCaminho(caminho) : caminho);
  }
  texto += "\nCrie " + arquivo +
           " em um deles com o nome ou o endereço do servidor MariaDB na primeira linha.";
  return texto;
}

}  // namespace

ErroConfiguracao::ErroConfiguracao(const std::string& arquivo,
                                   const std::vector<std::string>& procurados)
    : std::runtime_error(MontarTexto(arquivo, procurados, nullptr)),
      arquivo_(arquivo),
      procurados_(procurados) {}

std::string ErroConfiguracao::Texto(std::string (*comoCaminho)(std::string_view)) const {
  return MontarTexto(arquivo_, procurados_, comoCaminho);
}

std::string PastaReserva() {
#ifdef _WIN32
  return "C:\\bkp\\";
#else
  std::string pasta;
  if (const char* bkp = std::getenv("QUELTRA_BKP"); bkp != nullptr && *bkp != '\0') {
    pasta = bkp;
  } else {
    const char* home = std::getenv("HOME");
    pasta = std::string(home != nullptr ? home : "") + "/bkp";
  }
  // pasta is never empty here, so back() is valid: an empty variable is passed over, and without
  // HOME the result is "/bkp/".
  if (pasta.back() != kSeparador) pasta += kSeparador;
  return pasta;
#endif
}

std::vector<std::string> CaminhosProcurados(const std::string& pastaExecutavel,
                                            const std::string& nome) {
  std::vector<std::string> caminhos;
  for (const std::string& pasta : {pastaExecutavel, PastaReserva()}) {
    if (!pasta.empty()) caminhos.push_back(Juntar(pasta, nome));
  }
  return caminhos;
}

std::optional<std::string> LocalizarArquivoConfiguracao(const std::string& pastaExecutavel,
                                                        const std::string& nome) {
  for (std::string& caminho : CaminhosProcurados(pastaExecutavel, nome)) {
    if (ArquivoExiste(caminho)) return caminho;
  }
  return std::nullopt;
}

std::string LerPrimeiraLinha(const std::string& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) throw std::runtime_error("Não foi possível ler " + caminho);
  std::string linha;
  char c;
  while (entrada.get(c) && c != '\r' && c != '\n') linha += c;
  // The loop also ends at the end of the file, which is no error: an empty file gives an empty
  // line.
  if (entrada.bad()) throw std::runtime_error("Não foi possível ler " + caminho);
  return linha;
}

ConfiguracaoBanco CarregarConfiguracao(const std::string& pastaExecutavel) {
  ConfiguracaoBanco config;
  const auto sys = LocalizarArquivoConfiguracao(pastaExecutavel, "sys.txt");
  if (!sys) throw ErroConfiguracao("sys.txt", CaminhosProcurados(pastaExecutavel, "sys.txt"));
  config.servidor = LerPrimeiraLinha(*sys);
  if (const auto banco = LocalizarArquivoConfiguracao(pastaExecutavel, "banco.txt")) {
    config.banco = LerPrimeiraLinha(*banco);
  }
  if (const auto ini = LocalizarArquivoConfiguracao(pastaExecutavel, "queltra.ini")) {
    LerIni(*ini, config);
  }
  // This runs after the files are read, so an invalid port in the ini raises even when the
  // environment sets another.
  if (const char* porta = std::getenv("QUELTRA_MYSQL_PORT"); porta != nullptr && *porta) {
    config.porta = PortaValida(porta, "QUELTRA_MYSQL_PORT");
  }
  if (const char* usuario = std::getenv("QUELTRA_MYSQL_USER"); usuario != nullptr && *usuario) {
    config.usuario = usuario;
  }
  // Unlike port and user, a variable that is set but empty counts here, as an empty password.
  if (const char* senha = std::getenv("QUELTRA_MYSQL_PASSWORD"); senha != nullptr) {
    config.senhas = {senha};
  }
  return config;
}

}  // namespace archive
