// What the window asks of the user: modal message boxes, the folder and zip pickers,
// and the report of a check. Kept
// behind an interface so tests can run the window's handlers headless and see which
// box would have appeared.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace app {

enum class Icone { Informacao, Aviso, Erro };

// Where "Exportar XML…" writes: a folder (made when missing) or a new zip file.
struct DestinoExportacao {
  QString caminho;
  bool zip = false;
};

class Dialogos {
 public:
  virtual ~Dialogos() = default;

  // A modal box titled "Atenção" with one OK button; returns when it is closed.
  virtual void Mensagem(QWidget* pai, Icone icone, const QString& texto) = 0;

  // The application's box for an error that ended a handler: the error's own text.
  virtual void Erro(QWidget* pai, const QString& texto) = 0;

  // The folder picker opened on `inicio`: the folder confirmed, or nothing when the
  // user cancels. A typed folder that does not exist is created once the user agrees.
  virtual std::optional<QString> EscolherPasta(QWidget* pai, const QString& inicio) = 0;

  // Asks whether to export to a folder or to a zip, then for the one or the other,
  // starting at `inicio`. Nothing when the user cancels.
  virtual std::optional<DestinoExportacao> EscolherDestinoExportacao(QWidget* pai,
                                                                     const QString& inicio) = 0;

  // A modal box titled `titulo` showing a long text the user can scroll and copy.
  virtual void Relatorio(QWidget* pai, const QString& titulo, const QString& texto) = 0;
};

// The real boxes and the toolkit's folder dialog.
class DialogosPadrao final : public Dialogos {
 public:
  void Mensagem(QWidget* pai, Icone icone, const QString& texto) override;
  void Erro(QWidget* pai, const QString& texto) override;
  std::optional<QString> EscolherPasta(QWidget* pai, const QString& inicio) override;
  std::optional<DestinoExportacao> EscolherDestinoExportacao(QWidget* pai,
                                                             const QString& inicio) override;
  void Relatorio(QWidget* pai, const QString& titulo, const QString& texto) override;
};

}  // namespace app
