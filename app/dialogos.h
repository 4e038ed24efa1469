// What the window asks of the user: modal message boxes and the folder picker. Kept
// behind an interface so tests can run the window's handlers headless and see which
// box would have appeared.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace app {

enum class Icone { Informacao, Aviso, Erro };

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
};

// The real boxes and the toolkit's folder dialog.
class DialogosPadrao final : public Dialogos {
 public:
  void Mensagem(QWidget* pai, Icone icone, const QString& texto) override;
  void Erro(QWidget* pai, const QString& texto) override;
  std::optional<QString> EscolherPasta(QWidget* pai, const QString& inicio) override;
};

}  // namespace app
