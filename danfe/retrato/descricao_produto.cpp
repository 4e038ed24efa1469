/*
 * Composes the text an item line prints for its product. DescricaoProduto starts from the
 * product's name and passes one growing string through the group functions in a fixed order:
 * vehicle, medicines, lots, arms, fuel. Each adds nothing when its group is absent; otherwise it
 * opens with a separator and appends its pieces mostly through Detalhe, which leaves a separator
 * or a line break after each one. ApararFim therefore has to run last, to take off what the final
 * group left hanging.
 */
#include "danfe/retrato/descricao_produto.h"

#include <vector>

#include "danfe/retrato/textos_retrato.h"
#include "nfe/base/texto.h"
#include "nfe/formatacao/textos_impressos.h"

namespace danfe {

namespace {

constexpr char kQuebra[] = "\r\n";

// Appends pieces, each followed by the separator; Quebra ends the last one with a
// line break instead.
class Detalhe {
 public:
  // Both arguments are kept by reference and must outlive the object; each group function makes
  // its Detalhe as a local over the caller's string and the options' separator.
  Detalhe(std::string& texto, const std::string& separador) : texto_(texto), sep_(separador) {}
  void Peca(const std::string& peca) { texto_ += peca + sep_; }
  void Quebra(const std::string& peca) { texto_ += peca + kQuebra; }
  void Quebra() { texto_ += kQuebra; }

 private:
  std::string& texto_;
  const std::string& sep_;
};

std::string Numero4(double v) { return Decimais(v, 4); }

void Veiculo(const nfe::TveicProd& v, const OpcoesDescricao& o, std::string& texto) {
  // The chassis number stands for the whole group: without one nothing is added, not even the
  // opening separator.
  if (v.chassi.empty()) return;
  using enum TDetVeiculo;
  texto += o.separador;
  Detalhe d(texto, o.separador);
  // Appends a piece only when its member is in the chosen set. The text is built before that test,
  // so the conversions below run for every vehicle, whatever the settings choose.
  auto se = [&](TDetVeiculo membro, const std::string& peca) {
    if (o.veiculos.Contem(membro)) d.Peca(peca);
  };
  se(dv_tpOp, "TIPO DA OPERAÇÃO: " + nfe::TextoTipoOperacaoVeiculo(v.tpOP));
  se(dv_chassi, "CHASSI: " + v.chassi);
  se(dv_cCor, "CÓDIGO DA COR: " + v.cCor);
  se(dv_xCor, "NOME DA COR: " + v.xCor);
  se(dv_pot, "POTÊNCIA DO MOTOR: " + v.pot);
  se(dv_cilin, "CILINDRADAS: " + v.Cilin);
  se(dv_pesoL, "PESO LÍQUIDO: " + v.pesoL);
  se(dv_pesoB, "PESO BRUTO: " + v.pesoB);
  se(dv_nSerie, "NÚMERO DE SÉRIE: " + v.nSerie);
  se(dv_tpComb, "COMBUSTÍVEL: " + nfe::TextoCombustivelVeiculo(v.tpComb));
  se(dv_nMotor, "NÚMERO DO MOTOR: " + v.nMotor);
  se(dv_CMT, "CAP. MÁX. TRAÇÃO: " + v.CMT);
  se(dv_dist, "DISTÂNCIA ENTRE EIXOS: " + v.dist);
  se(dv_anoMod, "ANO DO MODELO: " + std::to_string(v.anoMod));
  se(dv_anoFab, "ANO DE FABRICAÇÃO: " + std::to_string(v.anoFab));
  se(dv_tpPint, "TIPO DE PINTURA: " + v.tpPint);
  se(dv_tpVeic, "TIPO DE VEÍCULO: " + nfe::TextoTipoVeiculo(v.tpVeic));
  se(dv_espVeic, "ESPÉCIE DO VEÍCULO: " + nfe::TextoEspecieVeiculo(v.espVeic));
  se(dv_VIN, "VIN (CHASSI): " + nfe::TextoCondicaoVIN(v.VIN));
  se(dv_condVeic, "CONDIÇÃO DO VEÍCULO: " + nfe::TextoCondicaoVeiculo(v.condVeic));
  se(dv_cMod, "CÓDIGO MARCA MODELO: " + v.cMod);
  se(dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: " + nfe::TextoCorDenatran(v.cCorDENATRAN));
  se(dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: " + std::to_string(v.lota));
  if (o.veiculos.Contem(dv_tpRest)) d.Quebra("RESTRIÇÃO: " + nfe::TextoRestricaoVeiculo(v.tpRest));
}

void Medicamentos(const nfe::TmedCollection& med, const OpcoesDescricao& o, std::string& texto) {
  if (med.Vazia()) return;
  using enum TDetMedicamento;
  texto += o.separador;
  Detalhe d(texto, o.separador);
  for (const nfe::TmedCollectionItem& m : med) {
    // From layout 4.0 on a medicine prints its ANVISA code whatever the set holds; the lot,
    // quantity and dates of this group are consulted only for older layouts.
    if (o.versao >= 4.0) {
      d.Peca("C.P. ANVISA " + m.cProdANVISA);
    } else {
      if (o.medicamentos.Contem(dm_nLote)) d.Peca("LOTE: " + m.nLote);
      if (o.medicamentos.Contem(dm_qLote)) d.Peca("QTD: " + Decimais(m.qLote.ParaDouble(), 3));
      if (o.medicamentos.Contem(dm_dFab)) d.Peca("FAB: " + DataBR(m.dFab));
      if (o.medicamentos.Contem(dm_dVal)) d.Peca("VAL: " + DataBR(m.dVal));
    }
    if (o.medicamentos.Contem(dm_vPMC)) {
      // Added straight to the text, without a separator, because Quebra follows at once. A price
      // of zero prints nothing but still ends the line, so the next medicine starts on a new one.
      if (m.vPMC > nfe::cur(0)) texto += "PMC: R$" + Moeda(m.vPMC);
      d.Quebra();
    }
  }
}

void Rastro(const nfe::TrastroCollection& rastro, const OpcoesDescricao& o, std::string& texto) {
  if (rastro.Vazia()) return;
  texto += o.separador;
  Detalhe d(texto, o.separador);
  // A lot is one run of text that wraps in the description, not a line a field: on an
  // invoice of lots the item rows stay as short as the paper form's. A part the lot
  // does not give is left out rather than printed empty. A caption and its value are
  // joined by a no-break space, so a wrap never leaves a date without its name.
  constexpr char kJunto[] = "\u00A0";
  for (const nfe::TrastroCollectionItem& r : rastro) {
    std::vector<std::string> partes;
    if (!r.nLote.empty()) partes.push_back("LOTE:" + std::string(kJunto) + r.nLote);
    partes.push_back("QTD:" + std::string(kJunto) + Moeda(r.qLote));
    if (r.dFab != 0) partes.push_back("FAB:" + std::string(kJunto) + DataBR(r.dFab));
    if (r.dVal != 0) partes.push_back("VAL:" + std::string(kJunto) + DataBR(r.dVal));
    if (!r.cAgreg.empty()) partes.push_back("C.AGREGAÇÃO:" + std::string(kJunto) + r.cAgreg);
    std::string lote;
    // Only the first part finds lote empty, so dashes go between parts and three parts take two.
    // The dash is fixed, even when the options' separator is a line break.
    for (const std::string& parte : partes) lote += (lote.empty() ? "" : " - ") + parte;
    d.Quebra(lote);
  }
}

void Armas(const nfe::TarmaCollection& armas, const OpcoesDescricao& o, std::string& texto) {
  if (armas.Vazia()) return;
  using enum TDetArmamento;
  texto += o.separador;
  Detalhe d(texto, o.separador);
  for (const nfe::TarmaCollectionItem& a : armas) {
    if (o.armamentos.Contem(da_tpArma)) d.Peca("TIPO DE ARMA: " + nfe::TextoTipoArma(a.tpArma));
    if (o.armamentos.Contem(da_nSerie)) d.Peca("No. SÉRIE ARMA: " + a.nSerie);
    if (o.armamentos.Contem(da_nCano)) d.Peca("No. SÉRIE CANO: " + a.nCano);
    // The description closes the weapon's line, so with da_descr chosen the next weapon starts on
    // a new one.
    if (o.armamentos.Contem(da_descr)) d.Quebra("DESCRIÇÃO ARMA: " + a.descr);
  }
}

void Combustivel(const nfe::TComb& c, const OpcoesDescricao& o, std::string& texto) {
  if (c.cProdANP <= 0) return;
  using enum TDetCombustivel;
  texto += o.separador;
  Detalhe d(texto, o.separador);
  const TDetCombustiveis& s = o.combustiveis;
  if (s.Contem(dc_cProdANP)) d.Peca("CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP));
  if (s.Contem(dc_CODIF) && !c.CODIF.empty()) d.Peca("AUTORIZAÇÃO/CODIF: " + c.CODIF);
  if (s.Contem(dc_qTemp) && c.qTemp > nfe::cur(0))
    d.Peca("QTD. FATURADA TEMP. AMBIENTE: " + Numero4(c.qTemp.ParaDouble()));
  if (s.Contem(dc_UFCons)) d.Peca("UF DE CONSUMO: " + c.UFcons);
  if (c.CIDE.qBCProd > nfe::cur(0)) {
    if (s.Contem(dc_qBCProd)) d.Peca("BASE DE CÁLCULO CIDE: " + Numero4(c.CIDE.qBCProd.ParaDouble()));
    if (s.Contem(dc_vAliqProd)) d.Peca("ALÍQUOTA CIDE: " + Numero4(c.CIDE.vAliqProd.ParaDouble()));
    if (s.Contem(dc_vCIDE)) d.Peca("VALOR CIDE: " + Moeda(c.CIDE.vCIDE));
  }
  const nfe::Tencerrante& e = c.encerrante;
  // Without a nozzle number there are no readings to print and the fuel line is closed here. With
  // one, the readings below print without consulting the set.
  if (e.nBico <= 0) {
    d.Quebra();
    return;
  }
  d.Peca("ENCERRANTE");
  d.Peca("BICO: " + std::to_string(e.nBico));
  if (e.nBomba > 0) d.Peca("BOMBA: " + std::to_string(e.nBomba));
  d.Peca("TANQUE: " + std::to_string(e.nTanque));
  d.Peca("NO INÍCIO: " + Decimais(e.vEncIni.ParaDouble(), 3));
  d.Quebra("NO FINAL: " + Decimais(e.vEncFin.ParaDouble(), 3));
}

// Drops separators and line breaks (and blanks) left at the end.
void ApararFim(std::string& texto, const std::string& separador) {
  // Each pass takes off one separator or one character and starts again, so any mix of them goes.
  // The separator is tried first: with " - ", dropping the blank alone would leave " -", which no
  // longer matches. "X - LOTE: 5 - " becomes "X - LOTE: 5".
  for (;;) {
    // An empty separator would match for ever without shortening the text, hence the first test.
    if (!separador.empty() && texto.size() >= separador.size() &&
        texto.compare(texto.size() - separador.size(), separador.size(), separador) == 0) {
      texto.resize(texto.size() - separador.size());
      continue;
    }
    if (!texto.empty() && (texto.back() == '\r' || texto.back() == '\n' || texto.back() == ' ')) {
      texto.pop_back();
      continue;
    }
    break;
  }
}

}  // namespace

std::string InfAdProdImpressa(std::string_view infAdProd) {
  std::string texto;
  // Going byte by byte splits no character: in UTF-8 the byte of ";" is never part of a longer
  // one. "A;B" gives "A", a line break and "B".
  for (char c : nfe::Aparar(infAdProd)) {
    if (c == ';') texto += kQuebra;
    else texto += c;
  }
  return texto;
}

std::string DescricaoProduto(const nfe::TDetCollectionItem& det, const OpcoesDescricao& o) {
  const nfe::TProd& p = det.Prod;
  std::string texto = p.xProd;
  if (o.infAdProdNaDescricao) {
    const std::string infAd = InfAdProdImpressa(det.infAdProd);
    if (!infAd.empty()) texto += o.separador + infAd;
  }
  if (o.detalhamentoEspecifico) {
    Veiculo(p.veicProd, o, texto);
    Medicamentos(p.med, o, texto);
    Rastro(p.rastro, o, texto);
    Armas(p.arma, o, texto);
    Combustivel(p.comb, o, texto);
  }
  ApararFim(texto, o.separador);
  return texto;
}

}  // namespace danfe
