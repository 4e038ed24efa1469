// The search edit's upper-case mode: every letter typed, pasted or set arrives in
// upper case, and the cursor stays after the character the user just typed.
#pragma once

#include <QValidator>

namespace app {

class ValidadorMaiusculas final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& entrada, int& posicao) const override;
};

}  // namespace app
