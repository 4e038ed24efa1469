#include "cli/impressao.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

#include "cli/ajuda.h"
#include "danfe/motor/print_output.h"
#include "nfe/base/chave_acesso.h"
#include "nfe/base/erros.h"
#include "nfe/base/escape_controles.h"

namespace cli {
namespace {

std::string Texto(const QString& texto) { return texto.toLocal8Bit().toStdString(); }

// What the user can do when no queue is seen at all: Qt cannot tell a print service
// that does not answer from one without queues, so both are named, with how to tell.
std::string SemImpressoras() {
#ifdef Q_OS_WIN
  return "nenhuma impressora instalada: adicione uma em Configurações > Impressoras e scanners";
#else
  std::string texto =
      "nenhuma impressora encontrada: o serviço de impressão (CUPS) não responde ou não tem "
      "nenhuma fila; `lpstat -r` diz se ele responde e `lpstat -p` lista as filas";
  if (const QByteArray servidor = qgetenv("CUPS_SERVER"); !servidor.isEmpty())
    texto += " (servidor pedido em CUPS_SERVER: " + servidor.toStdString() + ")";
  return texto;
#endif
}

// A stopped queue takes jobs and holds them, so a command would end "done" with
// nothing on paper: the user is told how to start it again instead.
std::string Parada(const QString& nome) {
#ifdef Q_OS_WIN
  return "a impressora " + Texto(nome) +
         " está pausada ou com erro: retome-a em Configurações > Impressoras e scanners";
#else
  return "a fila de impressão " + Texto(nome) + " está parada: retome-a com `cupsenable " +
         Texto(nome) + "` e imprima de novo";
#endif
}

// The key an invoice's warnings are named by (layout_quadro.cpp names them so).
std::string ChaveDosAvisos(const std::string& id) {
  const std::optional<nfe::ChaveAcesso> lida = nfe::ChaveAcesso::DoId(id);
  return lida ? std::string(lida->Texto()) : id;
}

}  // namespace

EscolhaDeImpressora EscolherImpressora(std::string_view pedida) {
  const QStringList instaladas = QPrinterInfo::availablePrinterNames();
  if (instaladas.isEmpty()) return {{}, SemImpressoras(), kFalhaEmEntrada};
  const QString nome = danfe::motor::MatchPrinterName(
      QString::fromLocal8Bit(pedida.data(), static_cast<qsizetype>(pedida.size())), instaladas);
  if (nome.isEmpty()) {
    return {{},
            "impressora desconhecida: " + nfe::EscaparControles(pedida) +
                "; as instaladas são: " + Texto(instaladas.join(QStringLiteral(", "))),
            kUsoErrado};
  }
  const QPrinter::PrinterState estado = QPrinterInfo::printerInfo(nome).state();
  if (estado != QPrinter::Idle && estado != QPrinter::Active)
    return {{}, Parada(nome), kFalhaEmEntrada};
  return {nome, {}, kSucesso};
}

LoteDeImpressao::LoteDeImpressao(const std::function<void(danfe::TVexaNFeDANFeRL&)>& configurar) {
  configurar(danfe_);
  danfe_.DefinirVexaNFe(&vexa_);
  danfe_.MostrarPreview = false;
  danfe_.MostrarStatus = false;
}

void LoteDeImpressao::Juntar(const nfe::TNotasFiscais& notas, const std::string& entrada) {
  for (int i = 0; i < notas.Count(); ++i) {
    const int antes = vexa_.Notas.Count();
    vexa_.Notas.CarregarDeTexto(notas.Items(i).TextoXML());
    for (int j = antes; j < vexa_.Notas.Count(); ++j)
      entradaDaChave_.emplace(ChaveDosAvisos(vexa_.Notas.Items(j).NFe.infNFe.ID), entrada);
  }
}

void LoteDeImpressao::Imprimir(const QString& impressora, int copias, const Avisar& avisar) {
  if (vexa_.Notas.Count() == 0) return;
  danfe_.Impressora = impressora.toStdString();
  danfe_.NumCopias = copias;
  try {
    danfe_.Imprimir(nullptr);
  } catch (const nfe::EVexaNFeException&) {
    throw;
  } catch (const std::runtime_error&) {
    // The only other error of the road to the printer: the queue would not take the job.
    throw std::runtime_error("a impressora " + Texto(impressora) + " recusou o trabalho");
  }
  for (const auto& aviso : danfe_.Avisos()) {
    const auto entrada = entradaDaChave_.find(aviso.chave);
    avisar(entrada != entradaDaChave_.end() ? entrada->second : Texto(impressora), aviso);
  }
}

}  // namespace cli
