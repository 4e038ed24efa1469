#include "nfe/leitura/leitor_tags.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "nfe/xml/busca_texto.h"
#include "nfe/base/erros.h"
#include "nfe/base/plataforma.h"
#include "nfe/base/texto.h"
#include "nfe/leitura/valor_campo.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
  }
  return true;
}

std::string_view AparaDireita(std::string_view texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= 0x20) texto.remove_suffix(1);
  return texto;
}

// The first occurrence of padrao (already upper case) in texto, ignoring ASCII case.
std::size_t BuscarSemCaixa(std::string_view texto, std::string_view padrao) {
  if (padrao.empty()) return 0;
  if (padrao.size() > texto.size()) return npos;
  const std::size_t ultimo = texto.size() - padrao.size();
  const char primeiro = padrao.front();  // always '<' here, which has no case
  for (std::size_t p = texto.find(primeiro); p != npos && p <= ultimo;
       p = texto.find(primeiro, p + 1)) {
    if (IguaisSemCaixa(texto.substr(p + 1, padrao.size() - 1), padrao.substr(1))) return p;
  }
  return npos;
}

bool Contem(std::string_view fora, std::string_view dentro) {
  if (dentro.empty() || fora.data() == nullptr) return false;
  std::less<const char*> menor;
  return !menor(dentro.data(), fora.data()) &&
         !menor(fora.data() + fora.size(), dentro.data() + dentro.size());
}

}  // namespace

// An open-addressing table from the text between each "<" and the next ">" (upper
// case, "/" included for end tags) to the first "<" that opens it. Names longer than
// kMaxNome are left out: no tag is that long, and skipping them keeps building linear
// when a text holds many "<" before its next ">".
class TLeitor::IndiceTags {
 public:
  static constexpr std::size_t kMaxNome = 64;

  // Whether the index describes this text (same bytes of the same living buffer).
  bool Descreve(const Trecho& grupo) const {
    return grupo_.dono == grupo.dono && grupo_.texto.data() == grupo.texto.data() &&
           grupo_.texto.size() == grupo.texto.size();
  }
  bool Construido() const { return construido_; }

  // Starts describing a new group without building anything yet.
  void Reiniciar(const Trecho& grupo) {
    grupo_ = grupo;
    construido_ = false;
    consultas_ = 0;
  }
  // Counts a LerCampo on the group; the second one pays for the index, since a group
  // read for a single field is cheaper to scan once.
  bool ValeConstruir() { return ++consultas_ >= 2; }

  void Construir() {
    const std::string_view texto = grupo_.texto;
    const std::size_t aberturas =
        static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '<'));
    std::size_t capacidade = 16;
    while (capacidade < aberturas * 2) capacidade *= 2;
    tabela_.assign(capacidade, Entrada{});
    mascara_ = capacidade - 1;
    std::size_t fecha = npos;
    for (std::size_t p = texto.find('<'); p != npos; p = texto.find('<', p + 1)) {
      if (fecha == npos || fecha <= p) {
        fecha = texto.find('>', p + 1);
        if (fecha == npos) break;  // no later "<" is followed by a ">" either
      }
      const std::string_view nome = texto.substr(p + 1, fecha - p - 1);
      if (nome.size() > kMaxNome) continue;
      const std::uint64_t h = Hash(nome);
      for (std::size_t i = h & mascara_;; i = (i + 1) & mascara_) {
        Entrada& e = tabela_[i];
        if (e.pos == npos) {
          e = Entrada{p, nome.size(), h};
          break;
        }
        if (e.hash == h && IguaisSemCaixa(texto.substr(e.pos + 1, e.tam), nome)) break;
      }
    }
    construido_ = true;
  }

  // Whether nome can be looked up here: it must fit and hold no ">".
  static bool Indexavel(std::string_view nome) {
    return nome.size() <= kMaxNome && nome.find('>') == npos;
  }

  // Position of the first "<" + nome + ">" of the group (nome upper case), or npos.
  std::size_t Primeiro(std::string_view nome) const {
    const std::uint64_t h = Hash(nome);
    for (std::size_t i = h & mascara_;; i = (i + 1) & mascara_) {
      const Entrada& e = tabela_[i];
      if (e.pos == npos) return npos;
      if (e.hash == h && IguaisSemCaixa(grupo_.texto.substr(e.pos + 1, e.tam), nome)) return e.pos;
    }
  }

 private:
  struct Entrada {
    std::size_t pos = npos;  // of the "<"; npos marks a free slot
    std::size_t tam = 0;     // of the name
    std::uint64_t hash = 0;
  };

  static std::uint64_t Hash(std::string_view nome) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : nome) {
      h ^= static_cast<unsigned char>(Maiuscula(c));
      h *= 1099511628211ULL;
    }
    return h;
  }

  Trecho grupo_;
  bool construido_ = false;
  int consultas_ = 0;
  std::vector<Entrada> tabela_;  // reused from group to group
  std::size_t mascara_ = 0;
};

TLeitor::TLeitor()
    : arquivo_(std::make_shared<const std::string>()), indice_(std::make_unique<IndiceTags>()) {}

TLeitor::~TLeitor() = default;

void TLeitor::DefinirArquivo(std::string arquivo) {
  arquivo_ = std::make_shared<const std::string>(std::move(arquivo));
  restrito_ = false;
}

bool TLeitor::RestringirArquivo(std::string_view trecho) {
  if (!trecho.empty() && !Contem(*arquivo_, trecho)) return false;
  restricao_ = trecho;
  restrito_ = true;
  return true;
}

TLeitor::Trecho TLeitor::TrechoDe(std::string_view texto) const {
  if (texto.empty()) return {};
  if (Contem(*arquivo_, texto)) return {texto, arquivo_};
  if (grupo_.dono && Contem(*grupo_.dono, texto)) return {texto, grupo_.dono};
  for (const Trecho& nivel : niveis_) {
    if (nivel.dono && Contem(*nivel.dono, texto)) return {texto, nivel.dono};
  }
  auto copia = std::make_shared<const std::string>(texto);
  return {*copia, copia};
}

void TLeitor::DefinirGrupo(std::string_view grupo) { grupo_ = TrechoDe(grupo); }

void TLeitor::DeixarNiveis(std::string_view nivel0,
                           const std::array<std::string_view, kNiveis + 1>& niveis,
                           std::string_view grupo) {
  niveis_[0] = {nivel0, arquivo_};
  for (std::size_t i = 1; i < niveis_.size(); ++i) {
    if (!niveis[i].empty()) niveis_[i] = {niveis[i], arquivo_};
  }
  grupo_.texto = grupo;
  if (!grupo.empty()) grupo_.dono = arquivo_;
}

namespace {

// The index a reader of this thread dropped last, whose buffers the next index takes.
thread_local std::shared_ptr<IndiceTagsDocumento> indiceVago;

}  // namespace

void TLeitor::IndexarArquivo() {
  // A guarded document keeps its index: build into a fresh one then.
  if (!indiceArquivo_ || indiceArquivo_.use_count() > 1) {
    indiceArquivo_ = indiceVago ? std::move(indiceVago) : std::make_shared<IndiceTagsDocumento>();
  }
  indiceArquivoValido_ = indiceArquivo_->Construir(*arquivo_);
  indiceArquivoDe_ = arquivo_;
}

void TLeitor::DescartarIndice() noexcept {
  if (indiceArquivo_ && indiceArquivo_.use_count() == 1) indiceVago = std::move(indiceArquivo_);
  indiceArquivo_.reset();
  indiceArquivoDe_.reset();
  indiceArquivoValido_ = false;
}

TLeitor::ArquivoGuardado TLeitor::GuardarArquivo() const {
  ArquivoGuardado guardado;
  guardado.texto_ = arquivo_;
  if (indiceArquivoDe_ == arquivo_) {
    guardado.indice_ = indiceArquivo_;
    guardado.indiceValido_ = indiceArquivoValido_;
  }
  return guardado;
}

void TLeitor::RestaurarArquivo(const ArquivoGuardado& guardado) {
  arquivo_ = guardado.texto_;
  restrito_ = false;
  if (guardado.indice_) {
    indiceArquivo_ = guardado.indice_;
    indiceArquivoDe_ = arquivo_;
    indiceArquivoValido_ = guardado.indiceValido_;
  }
}

namespace {

// Shares a buffer without touching its reference count when it is already shared.
void Compartilhar(std::shared_ptr<const std::string>& destino,
                  const std::shared_ptr<const std::string>& origem) {
  if (destino != origem) destino = origem;
}

}  // namespace

std::string_view TLeitor::ExtrairGrupo(int nivel, const NomeTag& tagInicio, const NomeTag& tagFim,
                                       int ocorrencia) {
  niveis_[0].texto = restrito_ ? restricao_ : std::string_view(*arquivo_);
  Compartilhar(niveis_[0].dono, arquivo_);
  if (nivel < 1 || nivel > kNiveis) {
    throw EListError("List index out of bounds (" + std::to_string(nivel) + ")");
  }
  const std::string_view inicio = tagInicio.Nome();
  const NomeTag& tagDoFim = tagFim.Nome().empty() ? tagInicio : tagFim;
  const std::string_view fim = tagDoFim.Nome();
  const std::size_t l = fim.size();
  const Trecho& base = niveis_[nivel - 1];
  grupo_.texto = {};

  // Large texts are cut through the index of their tags; texts the reader was handed
  // from elsewhere, and names the index cannot hold (an item's start tag with its
  // number), are searched directly.
  using Forma = IndiceTagsDocumento::Forma;
  const IndiceTagsDocumento* indice = base.dono == arquivo_ ? IndiceDoArquivo() : nullptr;
  IndiceTagsDocumento::Nome nomeFim, nomeInicio;
  const bool fimIndexado = indice != nullptr && tagDoFim.Indexavel();
  const bool inicioIndexado = indice != nullptr && tagInicio.Indexavel();
  if (fimIndexado) nomeFim = indice->Procurar(fim, tagDoFim.Espalho(), tagDoFim.Numero());
  if (inicioIndexado) {
    nomeInicio = &tagDoFim == &tagInicio || inicio == fim
                     ? nomeFim
                     : indice->Procurar(inicio, tagInicio.Espalho(), tagInicio.Numero());
    // Most groups asked of an invoice are not in it: without a start tag of the name
    // anywhere there is nothing to cut. (Skipping the repeated-group bookkeeping below
    // is harmless: what it remembers stays true.)
    if (!nomeInicio.Existe()) return {};
  }

  std::string padrao;  // the pattern searched without the index
  // The first occurrence of the form wholly inside texto, relative to texto.
  const auto achar = [&](std::string_view texto, Forma forma) -> std::size_t {
    const bool ehFecho = forma == Forma::FechaMaior || forma == Forma::FechaDoisPontos;
    if (ehFecho ? fimIndexado : inicioIndexado) {
      const std::size_t de = static_cast<std::size_t>(texto.data() - arquivo_->data());
      const std::size_t r =
          indice->Primeira(ehFecho ? nomeFim : nomeInicio, forma, de, de + texto.size());
      return r == IndiceTagsDocumento::npos ? npos : r - de;
    }
    padrao.assign(ehFecho ? "</" : "<").append(ehFecho ? fim : inicio);
    padrao.push_back(forma == Forma::FechaMaior || forma == Forma::AbreMaior ? '>'
                     : forma == Forma::AbreEspaco                            ? ' '
                                                                             : ':');
    return BuscarTexto(texto, padrao);
  };
  std::string_view t = base.texto;

  // Earlier occurrences end at earlier closing tags; a repeated group is read with
  // n = 1, 2, 3... so carry on from where the previous call stopped.
  if (ocorrencia > 1) {
    int feitos = 0;
    if (salto_.nivel == nivel && salto_.base.dono == base.dono &&
        salto_.base.texto.data() == base.texto.data() &&
        salto_.base.texto.size() == base.texto.size() && salto_.fim == fim &&
        salto_.pulados <= ocorrencia - 1) {
      t = salto_.resto;
      feitos = salto_.pulados;
    }
    for (; feitos < ocorrencia - 1 && !t.empty(); ++feitos) {
      const std::size_t p = achar(t, Forma::FechaMaior);
      t.remove_prefix(std::min(p == npos ? l + 2 : p + l + 3, t.size()));
    }
    salto_.nivel = nivel;
    salto_.base = base;
    salto_.fim.assign(fim);
    salto_.pulados = ocorrencia - 1;
    salto_.resto = t;
  }

  const auto acharFecho = [&achar](std::string_view texto) {
    const std::size_t e = achar(texto, Forma::FechaMaior);
    return e != npos ? e : achar(texto, Forma::FechaDoisPontos);
  };

  // Cut one character beyond the first closing tag, so that only a start tag before
  // it can be found.
  const std::size_t e = acharFecho(t);
  t = t.substr(0, e == npos ? l + 3 : e + l + 4);

  std::size_t s = npos;
  for (Forma forma : {Forma::AbreMaior, Forma::AbreEspaco, Forma::AbreDoisPontos}) {
    s = achar(t, forma);
    if (s != npos) break;
  }
  if (s == npos) return {};

  t.remove_prefix(s);
  // The first end tag at or after the start tag is the first one found above, which
  // lies at or after it: no search again.
  const std::size_t c = e != npos && e >= s ? e - s : acharFecho(t);
  t = AparaDireita(t.substr(0, c == npos ? l + 2 : c + l + 3));
  niveis_[nivel].texto = t;
  Compartilhar(niveis_[nivel].dono, base.dono);
  grupo_.texto = t;
  Compartilhar(grupo_.dono, base.dono);
  return t;
}

std::string_view TLeitor::ConteudoCampo(const NomeTag& tag) {
  const std::string_view g = grupo_.texto;
  // A group cut from the document looks its tags up in the document's index.
  if (grupo_.dono == arquivo_ && !g.empty() && tag.Indexavel()) {
    if (const IndiceTagsDocumento* documento = IndiceDoArquivo()) {
      const IndiceTagsDocumento::Nome nome =
          documento->Procurar(tag.Nome(), tag.Espalho(), tag.Numero());
      if (!nome.Existe()) return {};
      const std::size_t de = static_cast<std::size_t>(g.data() - arquivo_->data());
      const std::size_t ate = de + g.size();
      std::size_t a, fim;
      documento->PrimeirasDoCampo(nome, de, ate, a, fim);
      if (a == IndiceTagsDocumento::npos) return {};
      const std::size_t inicio = a + tag.Nome().size() + 2;
      if (fim == IndiceTagsDocumento::npos || fim < inicio) return {};
      return Aparar(g.substr(inicio - de, fim - inicio));
    }
  }
  return ConteudoCampo(tag, std::string_view{});
}

std::string_view TLeitor::ConteudoCampo(const NomeTag& tag, std::string_view tagParada) {
  const std::string_view tagAparada = tag.Nome();
  const std::string_view g = grupo_.texto;
  const std::string_view parada = tagParada.empty() ? tagParada : Aparar(tagParada);
  // A group cut from the document looks its tags up in the document's index; any
  // other text gets an index of its own once it is read more than once.
  if (grupo_.dono == arquivo_ && !g.empty() && tag.Indexavel() &&
      (parada.empty() || IndiceTagsDocumento::Indexavel(parada))) {
    if (const IndiceTagsDocumento* documento = IndiceDoArquivo()) {
      using Forma = IndiceTagsDocumento::Forma;
      const std::size_t de = static_cast<std::size_t>(g.data() - arquivo_->data());
      const std::size_t ate = de + g.size();
      std::size_t a, fim;
      documento->PrimeirasDoCampo(documento->Procurar(tagAparada, tag.Espalho(), tag.Numero()), de,
                                  ate, a, fim);
      if (a == IndiceTagsDocumento::npos) return {};
      if (!parada.empty()) {
        const std::size_t p = documento->Primeira(parada, Forma::AbreMaiorSemCaixa, de, ate);
        if (p != IndiceTagsDocumento::npos && p < a) return {};
      }
      const std::size_t inicio = a + tagAparada.size() + 2;
      if (fim == IndiceTagsDocumento::npos || fim < inicio) return {};
      return Aparar(g.substr(inicio - de, fim - inicio));
    }
  }
  if (!indice_->Descreve(grupo_)) indice_->Reiniciar(grupo_);
  if (!indice_->Construido() && indice_->ValeConstruir()) indice_->Construir();

  std::string chave;  // "<" + NAME + ">" or "</" + NAME + ">", NAME upper case
  const auto primeiro = [&](std::string_view nome, bool fechamento) {
    chave.assign(fechamento ? "</" : "<");
    for (char ch : nome) chave.push_back(Maiuscula(ch));
    chave.push_back('>');
    const std::string_view sem = std::string_view(chave).substr(1, chave.size() - 2);
    if (indice_->Construido() && IndiceTags::Indexavel(sem)) return indice_->Primeiro(sem);
    return BuscarSemCaixa(g, chave);
  };

  const std::size_t a = primeiro(tagAparada, false);
  if (a == npos) return {};
  std::size_t s = a;
  if (!parada.empty()) {
    const std::size_t p = primeiro(parada, false);
    if (p != npos) s = p;
  }
  if (a > s) return {};
  const std::size_t inicio = a + tagAparada.size() + 2;
  const std::size_t fim = primeiro(tagAparada, true);
  if (fim == npos || fim < inicio) return {};
  return Aparar(g.substr(inicio, fim - inicio));
}

TValorCampo TLeitor::LerCampo(TTipoCampo tipo, const NomeTag& tag, std::string_view tagParada) {
  return ConverterCampo(tipo, tag.Nome(),
                        tagParada.empty() ? ConteudoCampo(tag) : ConteudoCampo(tag, tagParada));
}

std::string TLeitor::LerTextoNoGrupo(const NomeTag& tag) {
  return DecodificarTextoCampo(ConteudoCampo(tag));
}

std::string_view TLeitor::LerTextoVistaNoGrupo(const NomeTag& tag, std::string& apoio) {
  const std::string_view conteudo = ConteudoCampo(tag);  // already trimmed
  if (!TemReferencia(conteudo)) return conteudo;
  apoio = DecodificarTextoCampo(conteudo);
  return apoio;
}

std::string TLeitor::LerTextoBrutoNoGrupo(const NomeTag& tag) {
  return std::string(ConteudoCampo(tag));
}

std::int32_t TLeitor::LerInteiroNoGrupo(const NomeTag& tag) {
  return InteiroDosDigitos(ConteudoCampo(tag));
}

cur TLeitor::LerMoedaNoGrupo(TTipoCampo tipo, const NomeTag& tag) {
  if (!Decimal(tipo)) return LerCampo(tipo, tag).ComoCur();
  return TextoParaMoeda(ConteudoCampo(tag));
}

double TLeitor::LerRealNoGrupo(TTipoCampo tipo, const NomeTag& tag) {
  if (!Decimal(tipo)) return LerCampo(tipo, tag).ComoDouble();
  const std::string_view c = ConteudoCampo(tag);
  return c.empty() ? 0.0 : TextoParaDecimalPadrao(c, 0);
}

std::string TLeitor::LerAtributo(std::string_view atributo, std::string_view tag) {
  const std::string_view nome = Aparar(atributo);
  const std::string_view marca = Aparar(tag);
  const std::string_view g = grupo_.texto;
  if (nome.empty()) return {};
  std::size_t a = BuscarTexto(g, nome);
  if (!marca.empty()) {
    const std::size_t t = BuscarTexto(g, marca);
    if (t != npos && (a == npos || a < t)) a = BuscarTexto(g, nome, t);
  }
  if (a == npos) return {};

  std::string_view r = Aparar(g.substr(a + nome.size()));
  // The first quote of either kind opens the value; looking for each kind through the
  // rest of the text would cross the whole invoice for the kind it does not use.
  const std::size_t abre = r.find_first_of("\"'");
  if (abre == npos) return {};
  const char aspa = r[abre];
  r = Aparar(r.substr(abre + 1));
  const std::size_t fecha = r.find(aspa);
  if (fecha == npos || fecha == 0) return {};
  return DecodificarTextoCampo(r.substr(0, fecha));
}

std::string TLeitor::LerCNPJouCPF(std::string_view tagParada) {
  if (tagParada.empty()) {
    std::string documento = LerTexto("CNPJ");
    return Aparar(documento).empty() ? LerTexto("CPF") : documento;
  }
  std::string documento = LerCampo(TTipoCampo::tcTexto, "CNPJ", tagParada).ComoTexto();
  if (Aparar(documento).empty()) {
    documento = LerCampo(TTipoCampo::tcTexto, "CPF", tagParada).ComoTexto();
  }
  return documento;
}

bool TLeitor::LerDoArquivo(const std::string& caminho) {
  const std::string bruto = LerArquivoInteiro(caminho);
  std::string linhas;
  linhas.reserve(bruto.size() + bruto.size() / 32 + 2);
  for (std::size_t i = 0; i < bruto.size(); ++i) {
    const char c = bruto[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bruto.size() && bruto[i + 1] == '\n') ++i;
      linhas.append("\r\n");
    } else {
      linhas.push_back(c);
    }
  }
  if (!bruto.empty() && bruto.back() != '\r' && bruto.back() != '\n') linhas.append("\r\n");
  DefinirArquivo(std::move(linhas));
  return true;
}

std::string_view TLeitor::Niveis(int i) const {
  if (i < 0 || i > kNiveis) {
    throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  }
  return niveis_[static_cast<std::size_t>(i)].texto;
}

}  // namespace nfe
