#include "cli/ajuda.h"

#include <cstdio>
#include <string_view>

namespace cli {
namespace {

constexpr const char* kSaidas =
    "\nsaída: 0 tudo feito; 1 alguma entrada falhou (as outras foram feitas); 2 uso errado\n";

struct Texto {
  const char* uso;     // the usage lines
  const char* opcoes;  // one line per option
};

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
    case Comando::Buscar:
      return {"uso: queltra-cli buscar (TEXTO | --todas) [--pagina N]\n",
              "Lista as notas guardadas cujo número ou chave contém o texto.\n\n"
              "  --todas      lista todas as notas\n"
              "  --pagina N   no máximo N notas\n"
              "  -h, --help   mostra esta ajuda\n"};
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
    case Comando::Geral:
      break;
  }
  return {"uso: queltra-cli COMANDO [ARGUMENTOS]\n"
          "  ler [--xml] ARQUIVO...\n"
          "  importar PASTA [--subpastas] [--parar-no-erro]\n"
          "  buscar TEXTO [--pagina N] | buscar --todas [--pagina N]\n"
          "  danfe (ARQUIVO... | --chave CHAVE... | --busca TEXTO) (--pdf PASTA | --impressora NOME)\n"
          "        [opções]\n"
          "  verificar (ARQUIVO... | --chave CHAVE... | --busca TEXTO) [--ac PASTA]\n",
          "Arquivo de NF-e sem janela: ler notas, importá-las, buscá-las, imprimir seus DANFEs\ne conferir suas assinaturas.\n"
          "queltra-cli COMANDO --help mostra a ajuda de cada comando.\n\n"
          "  -h, --help   mostra esta ajuda\n"
          "  --version    mostra a versão\n"};
}

}  // namespace

bool PedeAjuda(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (argumento == "--") return false;
    if (argumento == "-h" || argumento == "--help") return true;
  }
  return false;
}

int MostrarAjuda(Comando comando) {
  const Texto texto = TextoDe(comando);
  std::fputs(texto.uso, stdout);
  std::fputc('\n', stdout);
  std::fputs(texto.opcoes, stdout);
  std::fputs(kSaidas, stdout);
  return kSucesso;
}

int ErroDeUso(Comando comando) {
  std::fputs(TextoDe(comando).uso, stderr);
  std::fputs(comando == Comando::Geral ? "queltra-cli --help mostra a ajuda\n"
                                       : "queltra-cli COMANDO --help mostra a ajuda do comando\n",
             stderr);
  return kUsoErrado;
}

int MostrarVersao() {
  std::printf("queltra-cli %s\n", QUELTRA_VERSAO);
  return kSucesso;
}

}  // namespace cli
