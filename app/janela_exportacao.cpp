// "Exportar XML…": the selected rows' stored XML, written by the archive's exporter on
// the selection worker into a folder or a new zip.
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <string>

#include "app/dialogos.h"
#include "app/janela_principal.h"
#include "archive/exportador_notas.h"
#include "archive/modelo_grade.h"

namespace app {

namespace {

// The export names the selected keys in one statement.
constexpr std::size_t kMaximoExportacao = 10000;

// Filled while the task runs and then shared with the closure that shows it, so the error list is
// not copied on the way.
struct ResultadoExportacao {
  archive::ContagemExportacao contagem;
  QStringList erros;
  bool interrompida = false;
};

}  // namespace

// Splits the selected rows into those with a key and those without, asks for the destination and
// starts the task. The task does the writing and returns a second function that reports the
// outcome; that one opens message boxes, so it must run on the window's thread.
void TForm1::ExportarSelecaoClick() {
  Tratar([&] {
    const std::vector<int> linhas = LinhasSelecionadas();
    if (linhas.empty() || TarefaEmAndamento()) return;
    GarantirTrabalhadores();
    // Exactly 10000 rows still pass; 10001 are refused as a whole rather than cut short, and
    // before the user is asked for a destination.
    if (linhas.size() > kMaximoExportacao) {
      dialogos_->Mensagem(this, Icone::Aviso,
                          QStringLiteral("Selecione no máximo %L1 notas para exportar pela janela "
                                         "(%L2 selecionadas). Para mais, use queltra-cli exportar.")
                              .arg(kMaximoExportacao)
                              .arg(linhas.size()));
      return;
    }
    archive::SelecaoNotas selecao;
    QStringList semChave;
    for (const int linha : linhas) {
      const QString chave = modelo_->Chave(linha).toString();
      // The exporter finds notes by key, so a row without one cannot be asked for. It is kept as
      // an error line, named by its CodXML, and turns up in the final report.
      if (chave.isEmpty()) {
        semChave
            << QStringLiteral("linha %1: sem chave, não exportada").arg(modelo_->CodXML(linha));
      } else {
        selecao.chaves.push_back(chave);
      }
    }
    const QString inicio = pastaExportacao_.isEmpty() ? QDir::homePath() : pastaExportacao_;
    const std::optional<DestinoExportacao> destino =
        dialogos_->EscolherDestinoExportacao(this, inicio);
    // A cancel leaves here before the remembered folder changes and before a task starts.
    if (!destino) return;
    // The next export opens where this one went: for a zip that is the folder holding it, so
    // /notas/maio.zip remembers /notas.
    pastaExportacao_ = destino->zip ? QFileInfo(destino->caminho).absolutePath() : destino->caminho;
    // Counts only rows with a key: 12 selected with 2 lacking one gives a total of 10.
    const auto total = static_cast<std::int64_t>(selecao.chaves.size());
    IniciarTarefa(
        QStringLiteral("Exportando %L1 nota(s) para %2…").arg(total).arg(destino->caminho),
        [this, selecao, destino = *destino, semChave, total](
            QSqlDatabase db, const TarefaAssincrona::Avancar& avancar,
            const std::atomic<bool>& parar) -> std::function<void()> {
          auto resultado = std::make_shared<ResultadoExportacao>();
          // Starting from the keyless rows makes them count as errors in the summary: 2 of them
          // plus 1 failed note show as 3.
          resultado->erros = semChave;
          std::int64_t feitas = 0;
          archive::ExportadorNotas exportador(
              std::move(db),
              // A key stored twice gives one row more than the rows selected.
              [&] {
                ++feitas;
                // The total grows with the count, so progress never passes it: with 3 keys, one of
                // them stored twice, the calls are 1/3, 2/3, 3/3 and 4/4.
                avancar(feitas, std::max(total, feitas));
              },
              [&resultado](const std::string& texto) {
                resultado->erros << QString::fromStdString(texto);
              },
              &parar);
          // When no selected row has a key, nothing is written, but the code below still runs and
          // the report lists the keyless rows.
          if (!selecao.chaves.empty()) {
            if (destino.zip) {
              exportador.ParaZip(selecao, destino.caminho.toStdString());
            } else {
              exportador.ParaPasta(selecao, destino.caminho);
            }
          }
          resultado->contagem = exportador.Contar();
          resultado->interrompida = exportador.Interrompida();
          // The closure shares ownership of resultado, which keeps it alive after the task's own
          // function has returned.
          return [this, resultado, destino] {
            const archive::ContagemExportacao& c = resultado->contagem;
            const QString resumo =
                QStringLiteral(
                    "Exportação para %1: %L2 exportada(s), %L3 já existente(s), %L4 com erro.")
                    .arg(destino.caminho)
                    .arg(c.escritas)
                    .arg(c.iguais)
                    .arg(resultado->erros.size());
            MostrarResultado(resumo);
            // A single error line is enough to switch to the error box, which shows the summary
            // first and then one error per line.
            if (resultado->erros.isEmpty()) {
              dialogos_->Mensagem(this, Icone::Informacao, resumo);
            } else {
              dialogos_->Erro(
                  this, resumo + QLatin1Char('\n') + resultado->erros.join(QLatin1Char('\n')));
            }
          };
        });
  });
}

}  // namespace app
