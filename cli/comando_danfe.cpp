#include "cli/comando_danfe.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/ajuda.h"
#include "cli/argumentos_notas.h"
#include "cli/impressao.h"
#include "cli/linhas_do_arquivo.h"
#include "nfe/base/mensagens_sistema.h"
#include "cli/progresso.h"
#include "cli/valores_opcoes.h"
#include "cli/texto_do_erro.h"
#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "danfe/componente/componente_danfe.h"
#include "danfe/componente/valores_janela.h"
#include "danfe/motor/file_batch.h"
#include "danfe/retrato/layout_retrato.h"
#include "nfe/base/escape_controles.h"
#include "nfe/base/plataforma.h"
#include "nfe/notas/componente_nfe.h"

namespace {

int UsoDanfe() { return cli::ErroDeUso(cli::Comando::Danfe); }

struct OpcoesDanfe : cli::NotasPedidas {
  std::string pasta;
  std::optional<std::string> impressora;  // the queue's exact name once it was checked
  std::optional<int> copias;
  bool cancelada = false;
  std::optional<std::string> protocolo, logo, usuario;
  int trabalhadores = 0;  // 0: one per core
  // Set in a worker process: one line on stdout per input done, for the parent's
  // progress line.
  bool trabalhador = false;
};

// Returns false on a usage error, which it has already named.
bool LerOpcoes(int argc, char** argv, OpcoesDanfe& opcoes) {
  cli::LeitorDeOpcoes leitor("danfe");
  cli::DeclararNotas(leitor, opcoes);
  leitor.Valor("--pdf", cli::Texto(opcoes.pasta));
  leitor.Valor("--impressora", cli::Texto(opcoes.impressora));
  leitor.Valor("--copias", cli::Inteiro(1, 999, opcoes.copias));
  leitor.Sinal("--cancelada", opcoes.cancelada);
  leitor.Valor("--protocolo", cli::Texto(opcoes.protocolo));
  leitor.Valor("--logo", cli::Texto(opcoes.logo));
  leitor.Valor("--usuario", cli::Texto(opcoes.usuario));
  std::optional<int> trabalhadores;
  leitor.Valor("-j", cli::Inteiro(1, 256, trabalhadores));
  leitor.Sinal("--trabalhador", opcoes.trabalhador);
  if (!leitor.Ler(argc, argv)) return false;
  opcoes.trabalhadores = trabalhadores.value_or(0);
  if (!cli::UmaFonte(leitor, opcoes)) return false;
  if (opcoes.pasta.empty() && !opcoes.impressora) {
    std::fputs("queltra-cli: danfe: falta --pdf PASTA ou --impressora NOME\n", stderr);
    return false;
  }
  if (opcoes.copias && !opcoes.impressora) {
    std::fputs("queltra-cli: danfe: --copias só vale com --impressora\n", stderr);
    return false;
  }
  // The job is one, made in this process: workers would each print their own share.
  if (opcoes.impressora && opcoes.trabalhadores > 0) {
    std::fputs("queltra-cli: danfe: -j não vale com --impressora (a impressão é um trabalho só)\n",
               stderr);
    return false;
  }
  return true;
}

// A warning or failure goes under the progress line, which stays as it was.
constexpr auto kMensagemSobProgresso = cli::Progresso::AoInterromper::Descer;

// The window's settings with the options' changes, for the PDF files and the printer alike.
void Configurar(const OpcoesDanfe& opcoes, danfe::TVexaNFeDANFeRL& danfe) {
  danfe::AplicarValoresDaJanela(danfe);
  danfe.NFeCancelada = opcoes.cancelada;
  if (opcoes.protocolo) danfe.ProtocoloNFe = *opcoes.protocolo;
  if (opcoes.logo) danfe.Logo = *opcoes.logo;
  if (opcoes.usuario) danfe.Usuario = *opcoes.usuario;
}

// The window's component, printing to PDF files only.
class Impressora {
 public:
  explicit Impressora(const OpcoesDanfe& opcoes) : escreverPDF_(!opcoes.pasta.empty()) {
    Configurar(opcoes, danfe_);
    danfe_.DefinirVexaNFe(&vexa_);
    danfe_.MostrarPreview = false;
    danfe_.MostrarStatus = false;
    danfe_.DefinirPathPDF(opcoes.pasta);
  }

  // Loads the invoices with carregar and writes one PDF for each (when the options
  // name a folder), handing avisar what each print changed or left out. Raises what
  // loading or writing raised; false when the input held no invoice.
  // The file name of each PDF written goes to escrito.
  bool Imprimir(const std::function<bool(nfe::TNotasFiscais&)>& carregar,
                const std::function<void(const danfe::TVexaNFeDANFeRL::AvisoDANFE&)>& avisar,
                const std::function<void(const std::string&)>& escrito) {
    vexa_.Notas.Clear();
    if (!carregar(vexa_.Notas)) return false;
    for (int i = 0; escreverPDF_ && i < vexa_.Notas.Count(); ++i) {
      danfe_.ImprimirDANFEPDF(&vexa_.Notas.Items(i).NFe);
      for (const auto& aviso : danfe_.Avisos()) avisar(aviso);
      escrito(nfe::TextoDoCaminho(nfe::CaminhoDoTexto(danfe_.ArquivoPDF()).filename()));
    }
    return true;
  }
  // The invoices of the last input loaded.
  const nfe::TNotasFiscais& Notas() const { return vexa_.Notas; }

 private:
  bool escreverPDF_;
  nfe::TVexaNFe vexa_;
  danfe::TVexaNFeDANFeRL danfe_;
};

// One input to print: its name in messages, and how its invoices are loaded.
struct Entrada {
  std::string nome;
  std::function<bool(nfe::TNotasFiscais&)> carregar;
};

// "ARQUIVO: aviso: CHAVE: texto": the invoice's own text may hold a line break.
std::string LinhaDeAviso(const std::string& nome, const danfe::TVexaNFeDANFeRL::AvisoDANFE& aviso) {
  return nfe::EscaparControles(nome) + ": aviso: " + nfe::EscaparControles(aviso.chave) + ": " +
         nfe::EscaparControles(aviso.texto) + "\n";
}

// Inputs that gave the same PDF (one invoice's key: the same file twice, or its
// -nfe.xml and its -procNFe.xml): the file holds the DANFE of the last of them, and
// which they were is said on stderr, one line a file; no failure.
using PdfsDasEntradas = std::map<std::string, std::vector<std::size_t>>;  // PDF file name -> inputs, in order

// Notes that input `entrada` wrote pdf (once, however many of its invoices did).
void Anotar(PdfsDasEntradas& pdfs, const std::string& pdf, std::size_t entrada) {
  std::vector<std::size_t>& entradas = pdfs[pdf];
  if (entradas.empty() || entradas.back() != entrada) entradas.push_back(entrada);
}

void DizerPdfsRepetidos(const OpcoesDanfe& opcoes, const PdfsDasEntradas& pdfs,
                        const std::function<const std::string&(std::size_t)>& nome) {
  for (const auto& [pdf, entradas] : pdfs) {
    if (entradas.size() < 2) continue;
    std::string lista;
    for (std::size_t i = 0; i < entradas.size(); ++i)
      lista += (i == 0 ? "" : i + 1 == entradas.size() ? " e " : ", ") + nfe::EscaparControles(nome(entradas[i]));
    std::fprintf(stderr, "queltra-cli: danfe: %s: a mesma nota em %s; o PDF é o de %s\n",
                 nfe::EscaparControles(nfe::TextoDoCaminho(nfe::CaminhoDoTexto(opcoes.pasta) / pdf)).c_str(),
                 lista.c_str(), nfe::EscaparControles(nome(entradas.back())).c_str());
  }
}

Entrada EntradaDoArquivo(const std::string& arquivo) {
  return {arquivo, [arquivo](nfe::TNotasFiscais& notas) { return notas.CarregarDeArquivo(arquivo); }};
}

// Calada: inputs printed once more, whose warnings were said already.
enum class Repeticao { Nenhuma, Calada };

int ImprimirEntradas(const OpcoesDanfe& opcoes, const std::vector<Entrada>& entradas,
                     Repeticao repeticao = Repeticao::Nenhuma) {
  Impressora impressora(opcoes);
  std::optional<cli::LoteDeImpressao> lote;
  if (opcoes.impressora)
    lote.emplace([&opcoes](danfe::TVexaNFeDANFeRL& danfe) { Configurar(opcoes, danfe); });
  cli::Progresso progresso(static_cast<std::int64_t>(entradas.size()), kMensagemSobProgresso);
  // A warning leaves the exit status alone: the PDF was written, the job sent.
  std::set<std::string> avisos;
  const auto avisar = [&](const std::string& nome,
                          const danfe::TVexaNFeDANFeRL::AvisoDANFE& aviso) {
    const std::string linha = LinhaDeAviso(nome, aviso);
    if (repeticao == Repeticao::Calada) return;
    avisos.insert(linha);
    progresso.Interromper();
    std::fputs(linha.c_str(), stderr);
  };
  // The job's copy of a warning the invoice's PDF already gave is not said twice.
  const auto avisarDoTrabalho = [&](const std::string& nome,
                                    const danfe::TVexaNFeDANFeRL::AvisoDANFE& aviso) {
    if (!avisos.contains(LinhaDeAviso(nome, aviso)))
      avisar(nome, aviso);
  };
  int status = 0;
  // The PDFs reach the disk together: one wait for the disk per batch (or every few
  // seconds), not one per file.
  danfe::motor::FileBatch lotePdfs;
  const danfe::motor::FileBatch::Scope comPdfs(lotePdfs);
  PdfsDasEntradas pdfs;
  for (std::size_t indice = 0; indice < entradas.size(); ++indice) {
    const Entrada& entrada = entradas[indice];
    std::string erro;
    std::string linha;
    try {
      const auto avisarDaEntrada = [&](const danfe::TVexaNFeDANFeRL::AvisoDANFE& aviso) {
        avisar(entrada.nome, aviso);
      };
      std::string escritos;  // for the parent process, on the input's line
      const auto escrito = [&](const std::string& pdf) {
        Anotar(pdfs, pdf, indice);
        escritos += (escritos.empty() ? "" : "\t") + pdf;
      };
      const bool carregada = impressora.Imprimir(entrada.carregar, avisarDaEntrada, escrito);
      linha = escritos;
      if (!carregada) {
        erro = "nenhuma NF-e";
      } else if (lote) {
        lote->Juntar(impressora.Notas(), entrada.nome);
      }
    } catch (const std::system_error& e) {
      erro = nfe::MensagemDoSistema(e.code());
    } catch (const std::exception& e) {
      erro = e.what();
    }
    if (!erro.empty()) {
      progresso.Interromper();
      std::fprintf(stderr, "%s: %s\n", nfe::EscaparControles(entrada.nome).c_str(),
                   nfe::EscaparControles(erro).c_str());
      status = 1;
    }
    progresso.Avancar();
    if (opcoes.trabalhador) {
      // The PDFs the input gave, for the parent to tell inputs that shared one.
      std::fputs((linha + '\n').c_str(), stdout);
      std::fflush(stdout);
    }
  }
  if (!opcoes.trabalhador && repeticao == Repeticao::Nenhuma)
    DizerPdfsRepetidos(opcoes, pdfs, [&](std::size_t i) -> const std::string& { return entradas[i].nome; });
  try {
    lotePdfs.Commit();
  } catch (const std::exception& e) {
    progresso.Interromper();
    std::fprintf(stderr, "queltra-cli: danfe: %s\n", e.what());
    status = 1;
  }
  if (lote) {
    try {
      lote->Imprimir(QString::fromStdString(*opcoes.impressora), opcoes.copias.value_or(1),
                     avisarDoTrabalho);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "queltra-cli: danfe: %s\n", e.what());
      status = 1;
    }
  }
  return status;
}

// The files shared out, in turns, among worker processes of this same program: a
// document is prepared and written by one thread of one process, and the PDF files
// are independent, so processes use every core with nothing shared. Their messages
// pass through as they come; the progress line is this process's.
int ImprimirArquivosEmProcessos(const OpcoesDanfe& opcoes, int quantos) {
  // The options as read (the "--nome=valor" form included), less the files and -j.
  QStringList comuns{QStringLiteral("danfe"), QStringLiteral("--trabalhador"), QStringLiteral("-j"),
                     QStringLiteral("1")};
  const auto passar = [&comuns](const char* opcao, const std::string& valor) {
    comuns << QString::fromLatin1(opcao) + QLatin1Char('=') + QString::fromLocal8Bit(valor.c_str());
  };
  passar("--pdf", opcoes.pasta);
  if (opcoes.protocolo) passar("--protocolo", *opcoes.protocolo);
  if (opcoes.logo) passar("--logo", *opcoes.logo);
  if (opcoes.usuario) passar("--usuario", *opcoes.usuario);
  if (opcoes.cancelada) comuns << QStringLiteral("--cancelada");
  // The workers are this same program, started from its own file.
  const QString programa = QString::fromStdString(nfe::TextoDoCaminho(nfe::CaminhoDoExecutavel()));
  std::vector<std::unique_ptr<QProcess>> processos;
  for (int k = 0; k < quantos; ++k) {
    QStringList argumentos = comuns;
    argumentos << QStringLiteral("--");
    for (std::size_t i = static_cast<std::size_t>(k); i < opcoes.arquivos.size();
         i += static_cast<std::size_t>(quantos))
      argumentos << QString::fromLocal8Bit(opcoes.arquivos[i].c_str());
    auto processo = std::make_unique<QProcess>();
    processo->start(programa, argumentos);
    processos.push_back(std::move(processo));
  }
  cli::Progresso progresso(static_cast<std::int64_t>(opcoes.arquivos.size()), kMensagemSobProgresso);
  int status = 0;
  // Each worker's line per input names its PDFs; inputs are given out in turns, so
  // worker k's j-th line is input k + j * quantos.
  std::vector<std::string> linhas(processos.size());
  std::vector<std::size_t> feitas(processos.size(), 0);
  PdfsDasEntradas entradasDoPdf;
  const auto lerLinhas = [&](std::size_t k, const QByteArray& saida) {
    for (const char c : saida) {
      if (c != '\n') {
        linhas[k] += c;
        continue;
      }
      const std::size_t entrada = k + feitas[k]++ * static_cast<std::size_t>(quantos);
      for (std::size_t inicio = 0; inicio < linhas[k].size();) {
        std::size_t fim = linhas[k].find('\t', inicio);
        if (fim == std::string::npos) fim = linhas[k].size();
        Anotar(entradasDoPdf, linhas[k].substr(inicio, fim - inicio), entrada);
        inicio = fim + 1;
      }
      linhas[k].clear();
      progresso.Avancar();
    }
  };
  bool algumVivo = true;
  while (algumVivo) {
    algumVivo = false;
    for (std::size_t k = 0; k < processos.size(); ++k) {
      QProcess* processo = processos[k].get();
      if (processo->state() != QProcess::NotRunning) {
        algumVivo = true;
        processo->waitForReadyRead(20);
      }
      const QByteArray erros = processo->readAllStandardError();
      if (!erros.isEmpty()) {
        progresso.Interromper();
        std::fwrite(erros.constData(), 1, static_cast<std::size_t>(erros.size()), stderr);
      }
      lerLinhas(k, processo->readAllStandardOutput());
    }
  }
  for (auto& processo : processos) {
    if (processo->exitStatus() != QProcess::NormalExit || processo->error() == QProcess::FailedToStart) {
      std::fprintf(stderr, "queltra-cli: danfe: um processo de trabalho falhou: %s\n",
                   processo->errorString().toLocal8Bit().constData());
      status = 1;
    } else {
      status = std::max(status, processo->exitCode() == 0 ? 0 : 1);
    }
  }
  // Inputs of one PDF given to different workers: whichever renamed last holds the
  // name. The last input's DANFE is written once more here, so the file is the same
  // at every -j.
  std::vector<Entrada> refazer;
  for (auto& [pdf, entradas] : entradasDoPdf) {
    std::sort(entradas.begin(), entradas.end());
    if (entradas.size() < 2) continue;
    const std::size_t ultima = entradas.back();
    const bool mesmoProcesso = std::all_of(entradas.begin(), entradas.end(), [&](std::size_t e) {
      return e % static_cast<std::size_t>(quantos) == ultima % static_cast<std::size_t>(quantos);
    });
    if (!mesmoProcesso) refazer.push_back(EntradaDoArquivo(opcoes.arquivos[ultima]));
  }
  DizerPdfsRepetidos(opcoes, entradasDoPdf, [&](std::size_t i) -> const std::string& { return opcoes.arquivos[i]; });
  // Its warnings were said by its worker already.
  if (!refazer.empty()) status = std::max(status, ImprimirEntradas(opcoes, refazer, Repeticao::Calada));
  return status;
}

std::string PastaDoExecutavel() { return nfe::TextoDoCaminho(nfe::PastaDoExecutavel()); }

bool CarregarXML(nfe::TNotasFiscais& notas, const QByteArray& xml) {
  return notas.CarregarDeTexto(std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())));
}

// The rows of the archive to print: each key asked for (a key not stored fails on its
// own), or every row the search finds. The XML of each row is read when it is printed,
// so memory holds one invoice at a time.
int ImprimirDoArquivo(const OpcoesDanfe& opcoes) {
  const QString nome = QStringLiteral("queltra-cli-danfe");
  int status = 0;
  try {
    QSqlDatabase db =
        archive::ConectarArquivo(archive::CarregarConfiguracao(PastaDoExecutavel()), nome);
    std::vector<Entrada> entradas;
    auto entradaDaLinha = [&db](std::string rotulo, std::int64_t codXML) {
      return Entrada{std::move(rotulo), [db, codXML](nfe::TNotasFiscais& notas) {
                       const std::optional<QByteArray> xml = archive::LerXML(db, codXML);
                       if (!xml) throw std::runtime_error("linha apagada do arquivo");
                       return CarregarXML(notas, *xml);
                     }};
    };
    for (const std::string& chave : opcoes.chaves) {
      if (const std::optional<std::int64_t> achada = cli::LinhaDaChave(db, chave)) {
        entradas.push_back(entradaDaLinha(chave, *achada));
      } else {
        std::fprintf(stderr, "%s: chave não encontrada no arquivo\n", nfe::EscaparControles(chave).c_str());
        status = 1;
      }
    }
    if (opcoes.busca) {
      for (const archive::LinhaGrade& l : cli::LinhasDaBusca(db, QString::fromStdString(*opcoes.busca)))
        entradas.push_back(entradaDaLinha(cli::RotuloDaLinha(l), l.codXML));
    }
    status = std::max(status, ImprimirEntradas(opcoes, entradas));
  } catch (const archive::ErroConexao& erro) {
    std::fprintf(stderr, "%s (%s)\n", erro.what(), erro.Detalhe().c_str());
    return 1;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", cli::TextoDoErro(erro).c_str());
    archive::FecharConexao(nome);
    return 1;
  }
  archive::FecharConexao(nome);
  return status;
}

}  // namespace

int ComandoDanfe(int argc, char** argv) {
  OpcoesDanfe opcoes;
  if (!LerOpcoes(argc, argv, opcoes)) return UsoDanfe();
  // A logo that is not there is an input that failed, as a file that is not there.
  if (opcoes.logo) {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(*opcoes.logo, erro)) {
      std::fprintf(stderr, "queltra-cli: danfe: logo não encontrado: %s\n",
                   nfe::EscaparControles(*opcoes.logo).c_str());
      return cli::kFalhaEmEntrada;
    }
  }

  // Each DANFE takes a few megabytes and frees them at its end; the batch keeps them.
  nfe::ManterMemoriaLiberada(256 * 1024 * 1024);
  // Painting needs a GUI application, never a display: PDF files and print jobs are
  // all it makes.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argcQt = 1;
  char nomePrograma[] = "queltra-cli";
  char* argvQt[] = {nomePrograma, nullptr};
  QGuiApplication aplicacao(argcQt, argvQt);
  danfe::RegistrarLayoutRetrato();

  // Checked before any work: a job nobody can print must not wait for the PDFs.
  if (opcoes.impressora) {
    const cli::EscolhaDeImpressora escolha = cli::EscolherImpressora(*opcoes.impressora);
    if (!escolha.erro.empty()) {
      std::fprintf(stderr, "queltra-cli: danfe: %s\n", escolha.erro.c_str());
      return escolha.status;
    }
    opcoes.impressora = escolha.nome.toStdString();
  }

  if (!opcoes.arquivos.empty()) {
    const int quantos = opcoes.impressora
                            ? 1
                            : std::min<int>(opcoes.trabalhadores > 0 ? opcoes.trabalhadores
                                                                     : QThread::idealThreadCount(),
                                            static_cast<int>(opcoes.arquivos.size()));
    if (quantos > 1) return ImprimirArquivosEmProcessos(opcoes, quantos);
    std::vector<Entrada> entradas;
    entradas.reserve(opcoes.arquivos.size());
    for (const std::string& arquivo : opcoes.arquivos) entradas.push_back(EntradaDoArquivo(arquivo));
    return ImprimirEntradas(opcoes, entradas);
  }
  return ImprimirDoArquivo(opcoes);
}
