/*
 * Holds the help texts of queltra-cli and prints them. One lookup, from a command to its pair of
 * texts, feeds two outputs: help that was asked for writes usage, options and the shared exit
 * statuses to stdout, while a usage error writes the usage and a pointer to the help to stderr.
 * Both return the exit status for the caller to hand on. The texts are written by hand, apart from
 * the option parsing, so a change to a command's options needs a change here too.
 */
#include "cli/ajuda.h"

#include <cstdio>
#include <string_view>

namespace cli {
namespace {

// Closes the help of each command, after its options; the leading newline leaves an empty line
// between the two. The statuses described are the values of kSucesso, kFalhaEmEntrada and
// kUsoErrado, so text and constants have to change together.
constexpr const char* kSaidas =
    "\nO valor de uma opção vem depois dela ou de um = (--de=2018-08-01); depois de -- nada é opção.\n"
    "saída: 0 tudo feito; 1 alguma entrada ou o servidor falhou (as outras entradas foram feitas);\n"
    "2 uso errado\n"
    "Manual: man queltra-cli\n";

// Both members point to string literals, which live as long as the program, so copying a Texto
// copies two pointers and nothing has to be freed.
struct Texto {
  const char* uso;     // the usage lines
  const char* opcoes;  // one line per option
};

// The switch has no default, so a compiler that warns about unhandled enumerators points at a
// Comando added without its text. Such a value would still get the general help, from the return
// after the switch, which is also where Geral ends up.
Texto TextoDe(Comando comando) {
  switch (comando) {
    case Comando::Ler:
      return {"uso: queltra-cli ler [--xml] ARQUIVO...\n",
              "Lê cada arquivo de NF-e e escreve suas notas em JSON (ou em XML) no stdout.\n\n"
              "  --xml        escreve o XML de cada nota em vez do JSON\n"
              "  -h, --help   mostra esta ajuda\n"};
    case Comando::Importar:
      return {"uso: queltra-cli importar PASTA [--subpastas] [--parar-no-erro]\n",
              "Guarda no banco cada *nfe.xml da pasta que ainda não está nele.\n\n"
              "  --subpastas      inclui as subpastas da pasta\n"
              "  --parar-no-erro  para no primeiro arquivo que falhar\n"
              "  -h, --help       mostra esta ajuda\n"};
    // ComandoBuscar reads these options. The first usage form is the plain search; the second is
    // the one with criteria, the case in which a row gets the four extra columns described here.
    // --pagina caps the rows of the whole run, and without it every match is listed.
    case Comando::Buscar:
      return {"uso: queltra-cli buscar (TEXTO | --todas) [--pagina N]\n"
              "       queltra-cli buscar [TEXTO] [--emitente TEXTO] [--destinatario TEXTO] [--de AAAA-MM-DD]\n"
              "                          [--ate AAAA-MM-DD] [--valor-min V] [--valor-max V] [--pagina N]\n",
              "Lista as notas guardadas cujo número ou chave contém o texto; com os critérios de\n"
              "emitente, destinatário, data ou valor, só as que cumprem todos, e cada linha traz\n"
              "também o CNPJ/CPF do emitente e do destinatário, a emissão e o valor total.\n\n"
              "  --todas               lista todas as notas\n"
              "  --pagina N            no máximo N notas\n"
              "  --emitente TEXTO      CNPJ/CPF do emitente (ou seu começo) ou parte do nome\n"
              "  --destinatario TEXTO  CNPJ/CPF/id estrangeiro do destinatário ou parte do nome\n"
              "  --de AAAA-MM-DD       emitidas desde o dia\n"
              "  --ate AAAA-MM-DD      emitidas até o dia (inclusive)\n"
              "  --valor-min V         valor total de ao menos V (1234,56 ou 1234.56)\n"
              "  --valor-max V         valor total de no máximo V\n"
              "  -h, --help            mostra esta ajuda\n"};
    // The ranges 1 to 999 for --copias and 1 to 256 for -j repeat the limits LerOpcoes gives the
    // parser, and the ban on -j with --impressora is enforced there too. LerOpcoes also takes
    // --trabalhador, which has no line here: the parent process passes it to its workers.
    case Comando::Danfe:
      return {"uso: queltra-cli danfe (ARQUIVO... | --chave CHAVE... | --busca TEXTO)\n"
              "       (--pdf PASTA | --impressora NOME [--copias N] | ambos)\n"
              "       [--cancelada] [--protocolo TEXTO] [--logo ARQUIVO] [--usuario TEXTO] [-j N]\n",
              "Escreve o DANFE em PDF de cada nota, um arquivo por nota com o nome da chave,\n"
              "e/ou imprime todas as notas numa fila de impressão, num trabalho só.\n"
              "O que a impressão precisou mudar para caber (ou deixou de fora) é dito como aviso.\n\n"
              "  --chave CHAVE...  notas guardadas no banco, pela chave de acesso\n"
              "  --busca TEXTO     notas guardadas cujo número ou chave contém o texto\n"
              "  --pdf PASTA       pasta dos PDFs (criada se não existir)\n"
              "  --impressora NOME imprime na fila NOME (maiúsculas ou minúsculas tanto faz);\n"
              "                    nada é feito se ela não existe (saída 2), está parada ou\n"
              "                    não há serviço de impressão (saída 1)\n"
              "  --copias N        cópias impressas (de 1 a 999; padrão: 1)\n"
              "  --cancelada       marca o DANFE como de nota cancelada\n"
              "  --protocolo TEXTO protocolo impresso no lugar do da nota\n"
              "  --logo ARQUIVO    imagem do logotipo do emitente\n"
              "  --usuario TEXTO   usuário impresso no rodapé\n"
              "  -j N              N processos (de 1 a 256; padrão: um por núcleo); não vale\n"
              "                    com --impressora, que faz tudo num processo só\n"
              "  -h, --help        mostra esta ajuda\n"};
    // The three sources of invoices are the ones DeclararNotas declares for danfe as well, so
    // their wording in both texts has to stay alike.
    case Comando::Verificar:
      return {"uso: queltra-cli verificar (ARQUIVO... | --chave CHAVE... | --busca TEXTO) [--ac PASTA]\n",
              "Confere a assinatura digital de cada nota (e a do protocolo de autorização, se houver).\n"
              "Uma linha por nota: CHAVE válida, CHAVE inválida: motivo, ou CHAVE sem assinatura;\n"
              "numa válida, o titular, a validade e o CNPJ do certificado, e a cadeia.\n"
              "Uma assinatura inválida também dá a saída 1.\n\n"
              "  --chave CHAVE...  notas guardadas no banco, pela chave de acesso\n"
              "  --busca TEXTO     notas guardadas cujo número ou chave contém o texto\n"
              "  --ac PASTA        confere a cadeia do certificado com as autoridades da pasta\n"
              "                    (PEM ou DER), na data da nota; sem ela, a cadeia não é verificada\n"
              "  -h, --help        mostra esta ajuda\n"};
    case Comando::Exportar:
      return {"uso: queltra-cli exportar (--todas | CRITÉRIO...) (--pasta PASTA | --zip ARQUIVO.zip)\n",
              "Escreve o XML guardado de cada nota escolhida, byte a byte, como <chave>-nfe.xml,\n"
              "numa pasta ou num zip. Os critérios se somam (todos valem); sem nenhum, --todas.\n"
              "Na pasta, um arquivo igual já existente fica como está; um diferente não é\n"
              "substituído (é dito no stderr, saída 1) e os outros são escritos. O zip não pode\n"
              "existir ainda; é escrito com outro nome e renomeado quando completo.\n\n"
              "  --chave CHAVE...      as notas destas chaves de acesso\n"
              "  --busca TEXTO         chave ou número contém o texto (como a busca da janela)\n"
              "  --mes AAMM            ano e mês da chave (a coluna ANO/MÊS)\n"
              "  --emitente TEXTO      CNPJ/CPF do emitente (ou seu começo) ou parte do nome\n"
              "  --destinatario TEXTO  CNPJ/CPF/id estrangeiro do destinatário ou parte do nome\n"
              "  --de AAAA-MM-DD       emitidas desde o dia\n"
              "  --ate AAAA-MM-DD      emitidas até o dia (inclusive)\n"
              "  --todas               todas as notas guardadas\n"
              "  --pasta PASTA         pasta dos arquivos (criada se não existir)\n"
              "  --zip ARQUIVO.zip     um zip com os mesmos nomes e conteúdos\n"
              "  -h, --help            mostra esta ajuda\n"};
    case Comando::Geral:
      break;
  }
  return {"uso: queltra-cli COMANDO [ARGUMENTOS]\n"
          "  ler [--xml] ARQUIVO...\n"
          "  importar PASTA [--subpastas] [--parar-no-erro]\n"
          "  buscar TEXTO [--pagina N] | buscar --todas [--pagina N]\n"
          "  danfe (ARQUIVO... | --chave CHAVE... | --busca TEXTO) (--pdf PASTA | --impressora NOME)\n"
          "        [opções]\n"
          "  exportar (--todas | CRITÉRIO...) (--pasta PASTA | --zip ARQUIVO.zip)\n"
          "  verificar (ARQUIVO... | --chave CHAVE... | --busca TEXTO) [--ac PASTA]\n",
          "Arquivo de NF-e sem janela: ler notas, importá-las, buscá-las, exportá-las, imprimir\n"
          "seus DANFEs e conferir suas assinaturas.\n"
          "queltra-cli COMANDO --help mostra a ajuda de cada comando.\n\n"
          "  -h, --help   mostra esta ajuda\n"
          "  --version    mostra a versão\n"};
}

}  // namespace

// Compares whole arguments and does not know which options take a value: danfe --busca --help
// counts as asking for help, while --help=x does not. With no arguments the answer is false.
bool PedeAjuda(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    // The scan stops at the first --, so in ler -- --help the last word is a file name, whereas in
    // ler --help -- a.xml the request is found before the scan gets there.
    if (argumento == "--") return false;
    if (argumento == "-h" || argumento == "--help") return true;
  }
  return false;
}

int MostrarAjuda(Comando comando) {
  const Texto texto = TextoDe(comando);
  std::fputs(texto.uso, stdout);
  // The usage text already ends in a newline, so this one makes the empty line before the options.
  std::fputc('\n', stdout);
  std::fputs(texto.opcoes, stdout);
  std::fputs(kSaidas, stdout);
  return kSucesso;
}

// Does not say what was wrong: the caller names the mistake first, as ComandoBuscar does through
// its LeitorDeOpcoes, and then returns this result as its own exit status.
int ErroDeUso(Comando comando) {
  std::fputs(TextoDe(comando).uso, stderr);
  std::fputs(comando == Comando::Geral ? "queltra-cli --help mostra a ajuda\n"
                                       : "queltra-cli COMANDO --help mostra a ajuda do comando\n",
             stderr);
  return kUsoErrado;
}

int MostrarVersao() {
  // QUELTRA_VERSAO must expand to a C string, since it is passed for %s.
  std::printf("queltra-cli %s\n", QUELTRA_VERSAO);
  return kSucesso;
}

}  // namespace cli
