// What the engine's tests share: one QApplication for the executable (fonts, PDF and
// the preview need it), and reading prepared pages back as texts and band positions.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <ostream>
#include <variant>
#include <vector>

#include "danfe/motor/draw_list.h"
#include "danfe/motor/report.h"

// gtest prints a QString as its text.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace danfe::motor::teste {

class AmbienteQt : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nome[] = "motor_test";
    static char* argv[] = {nome, nullptr};
    aplicacao_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { aplicacao_.reset(); }

 private:
  std::unique_ptr<QApplication> aplicacao_;
};

inline ::testing::Environment* const kAmbienteQt =
    ::testing::AddGlobalTestEnvironment(new AmbienteQt);

// The texts drawn on page, in drawing order.
inline QStringList Textos(const PreparedPage& page) {
  QStringList textos;
  for (const DrawOp& op : page.ops)
    if (const auto* texto = std::get_if<TextOp>(&op)) textos.append(texto->text);
  return textos;
}

inline const TextOp* AcharTexto(const PreparedPage& page, const QString& texto) {
  for (const DrawOp& op : page.ops)
    if (const auto* encontrado = std::get_if<TextOp>(&op); encontrado && encontrado->text == texto)
      return encontrado;
  return nullptr;
}

// How many times band printed on page.
inline int Vezes(const PreparedPage& page, const Band* band) {
  int vezes = 0;
  for (const BandPlacement& placement : page.bands) vezes += placement.band == band ? 1 : 0;
  return vezes;
}

}  // namespace danfe::motor::teste
