/*
 * Builds each piece of the additional information as text that can be appended directly to the
 * next, with semicolons marking where lines end. The three pieces made from collections share one
 * joining routine and differ only in how an entry is worded.
 */
#include "danfe/quadro/informacoes_adicionais.h"

#include "nfe/formatacao/textos_impressos.h"

namespace danfe {
namespace {

// The entries' texts joined by ";", then "; ": each entry closes its own line.
template <typename Colecao, typename Texto>
std::string JuntarEntradas(const Colecao& entradas, Texto textoDaEntrada) {
  // Entries "A: 1" and "B: 2" give "A: 1;B: 2; ": the separator goes before every entry but the
  // first, and the closing one is added once.
  std::string texto;
  bool primeira = true;
  for (const auto& entrada : entradas) {
    if (!primeira) texto += ";";
    texto += textoDaEntrada(entrada);
    primeira = false;
  }
  // Without this test an empty collection would yield a lone "; " instead of an empty string.
  if (!entradas.Vazia()) texto += "; ";
  return texto;
}

template <typename Entrada>
std::string CampoETexto(const Entrada& entrada) {
  return entrada.xCampo + ": " + entrada.xTexto;
}

}  // namespace

std::string ManterInfAdFisco(const nfe::TInfAdic& infAdic) {
  if (infAdic.infAdFisco.empty()) return {};
  // "X" stays "X" when infCpl is empty, and becomes "X; " otherwise.
  if (infAdic.infCpl.empty()) return infAdic.infAdFisco;
  return infAdic.infAdFisco + "; ";
}

std::string ManterInfCompl(const nfe::TInfAdic& infAdic) { return infAdic.infCpl; }

std::string ManterInfContr(const nfe::TInfAdic& infAdic) {
  return JuntarEntradas(infAdic.obsCont, CampoETexto<nfe::TobsContCollectionItem>);
}

std::string ManterObsFisco(const nfe::TInfAdic& infAdic) {
  return JuntarEntradas(infAdic.obsFisco, CampoETexto<nfe::TobsFiscoCollectionItem>);
}

std::string ManterProcreferenciado(const nfe::TInfAdic& infAdic) {
  return JuntarEntradas(infAdic.procRef, [](const nfe::TprocRefCollectionItem& proc) {
    return "PROCESSO OU ATO CONCESSÓRIO Nº: " + proc.nProc +
           " - ORIGEM: " + nfe::TextoIndicadorProcesso(proc.indProc);
  });
}

}  // namespace danfe
