#include "nfe/leitura/leitor_eventos.h"

#include <cstddef>
#include <exception>

#include "nfe/leitura/tipo_campo.h"
#include "nfe/xml/codificacao.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kNamespace = "http://www.portalfiscal.inf.br/nfe";

bool FimDeNome(char c) {
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The elements named `nome` in texto, start tag through end tag, in order. An element
// of that name nested in another is not looked for: events never nest.
std::vector<std::string_view> Elementos(std::string_view texto, std::string_view nome) {
  std::vector<std::string_view> elementos;
  const std::string abre = "<" + std::string(nome);
  const std::string fecha = "</" + std::string(nome) + ">";
  std::size_t p = 0;
  while ((p = texto.find(abre, p)) != npos) {
    const std::size_t depois = p + abre.size();
    if (depois >= texto.size() || !FimDeNome(texto[depois])) {
      p = depois;
      continue;
    }
    const std::size_t fim = texto.find(fecha, depois);
    if (fim == npos) break;
    elementos.push_back(texto.substr(p, fim + fecha.size() - p));
    p = fim + fecha.size();
  }
  return elementos;
}

std::string_view Aparado(std::string_view texto) {
  std::size_t a = 0, b = texto.size();
  while (a < b && static_cast<unsigned char>(texto[a]) <= 0x20) ++a;
  while (b > a && static_cast<unsigned char>(texto[b - 1]) <= 0x20) --b;
  return texto.substr(a, b - a);
}

// The text of the simple element <tag>...</tag> in texto, decoded; empty when absent.
std::string Campo(std::string_view texto, std::string_view tag) {
  const std::string abre = "<" + std::string(tag) + ">";
  const std::size_t inicio = texto.find(abre);
  if (inicio == npos) return {};
  const std::size_t valor = inicio + abre.size();
  const std::size_t fim = texto.find("</" + std::string(tag) + ">", valor);
  if (fim == npos) return {};
  const std::string_view conteudo = texto.substr(valor, fim - valor);
  try {
    return DecodificarTextoCampo(conteudo);
  } catch (const std::exception&) {
    // A reference that names no character: the event is still the event, and an
    // invoice carrying it still reads.
    return std::string(Aparado(conteudo));
  }
}

std::int32_t Inteiro(std::string_view texto, std::string_view tag) {
  return InteiroDosDigitos(Campo(texto, tag));
}

// The infEvento of a request or answer: its fields are read there, so that nothing
// of detEvento (which holds the authorisation's nProt) is taken for them.
std::string_view InfEvento(std::string_view elemento) {
  const std::vector<std::string_view> inf = Elementos(elemento, "infEvento");
  return inf.empty() ? elemento : inf.front();
}

void LerPedido(std::string_view pedido, EventoNFe& evento) {
  const std::string_view inf = InfEvento(pedido);
  // detEvento may hold a chNFeRef (substitution) but never a chNFe: the exact tag is
  // the event's key.
  evento.pedido = pedido;
  evento.chNFe = Campo(inf, "chNFe");
  evento.tpEvento = Inteiro(inf, "tpEvento");
  evento.nSeqEvento = Inteiro(inf, "nSeqEvento");
  evento.dhEvento = Campo(inf, "dhEvento");
}

void LerResposta(std::string_view resposta, EventoNFe& evento) {
  const std::string_view inf = InfEvento(resposta);
  evento.resposta = resposta;
  if (evento.chNFe.empty()) evento.chNFe = Campo(inf, "chNFe");
  if (evento.tpEvento == 0) evento.tpEvento = Inteiro(inf, "tpEvento");
  if (evento.nSeqEvento == 0) evento.nSeqEvento = Inteiro(inf, "nSeqEvento");
  evento.cStat = Inteiro(inf, "cStat");
  evento.nProt = Campo(inf, "nProt");
  evento.dhRegEvento = Campo(inf, "dhRegEvento");
  evento.xMotivo = Campo(inf, "xMotivo");
}

bool MesmoEvento(const EventoNFe& a, const EventoNFe& b) {
  return a.chNFe == b.chNFe && a.tpEvento == b.tpEvento && a.nSeqEvento == b.nSeqEvento;
}

bool Dentro(std::string_view parte, const std::vector<std::string_view>& todos) {
  for (const std::string_view t : todos)
    if (parte.data() >= t.data() && parte.data() < t.data() + t.size()) return true;
  return false;
}

// The element's text as stored on its own: cut from a larger document it may have
// relied on an ancestor's default namespace, which is then written on it.
std::string Isolado(std::string_view elemento) {
  std::size_t nome = 1;
  while (nome < elemento.size() && !FimDeNome(elemento[nome])) ++nome;
  const std::size_t fimTag = elemento.find('>');
  const std::string_view tag = elemento.substr(0, fimTag == npos ? elemento.size() : fimTag);
  std::string texto(elemento);
  if (tag.find("xmlns=") == npos) texto.insert(nome, " xmlns=\"" + std::string(kNamespace) + "\"");
  return texto;
}

}  // namespace

std::vector<EventoNFe> LerEventos(std::string_view texto) {
  std::vector<EventoNFe> eventos;
  const std::vector<std::string_view> procs = Elementos(texto, "procEventoNFe");
  for (const std::string_view proc : procs) {
    EventoNFe evento;
    evento.proc = proc;
    const std::vector<std::string_view> pedidos = Elementos(proc, "evento");
    if (!pedidos.empty()) LerPedido(pedidos.front(), evento);
    const std::vector<std::string_view> respostas = Elementos(proc, "retEvento");
    if (!respostas.empty()) LerResposta(respostas.front(), evento);
    eventos.push_back(std::move(evento));
  }
  const std::size_t soltos = eventos.size();
  for (const std::string_view pedido : Elementos(texto, "evento")) {
    if (Dentro(pedido, procs)) continue;
    EventoNFe evento;
    LerPedido(pedido, evento);
    eventos.push_back(std::move(evento));
  }
  for (const std::string_view resposta : Elementos(texto, "retEvento")) {
    if (Dentro(resposta, procs)) continue;
    EventoNFe lida;
    LerResposta(resposta, lida);
    bool casou = false;
    for (std::size_t i = soltos; i < eventos.size() && !casou; ++i) {
      EventoNFe& pedido = eventos[i];
      if (!pedido.resposta.empty() || pedido.pedido.empty() || !MesmoEvento(pedido, lida)) continue;
      LerResposta(resposta, pedido);
      casou = true;
    }
    if (!casou) eventos.push_back(std::move(lida));
  }
  std::erase_if(eventos, [](const EventoNFe& e) { return e.chNFe.empty() && e.tpEvento == 0; });
  return eventos;
}

bool DocumentoDeEventos(std::string_view inicio) {
  std::size_t p = inicio.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (p < inicio.size() && static_cast<unsigned char>(inicio[p]) <= 0x20) ++p;
    if (p >= inicio.size() || inicio[p] != '<') return false;
    const std::string_view resto = inicio.substr(p);
    if (resto.starts_with("<?")) {
      const std::size_t fim = inicio.find("?>", p + 2);
      if (fim == npos) return false;
      p = fim + 2;
    } else if (resto.starts_with("<!--")) {
      const std::size_t fim = inicio.find("-->", p + 4);
      if (fim == npos) return false;
      p = fim + 3;
    } else {
      break;
    }
  }
  std::size_t fim = p + 1;
  while (fim < inicio.size() && !FimDeNome(inicio[fim])) ++fim;
  if (fim >= inicio.size()) return false;
  const std::string_view nome = inicio.substr(p + 1, fim - p - 1);
  return nome == "procEventoNFe" || nome == "envEvento" || nome == "retEnvEvento" ||
         nome == "evento" || nome == "retEvento";
}

std::vector<EventoArquivado> LerEventosDoArquivo(std::string_view bytes) {
  std::string apoio;
  const std::string_view texto = NormalizarParaNativo(bytes, apoio);
  const std::string_view raiz = Aparado(texto);
  // The root element is stored as an invoice is: the text from the declaration's end
  // through its end tag, so a UTF-8 file with the usual declaration is kept byte for
  // byte. A piece of a larger document stands alone.
  const auto comoGuardado = [&](std::string_view elemento) {
    if (elemento.data() == raiz.data() && elemento.size() == raiz.size())
      return std::string(texto.substr(
          0, static_cast<std::size_t>(elemento.data() + elemento.size() - texto.data())));
    return Isolado(elemento);
  };
  std::vector<EventoArquivado> arquivados;
  for (EventoNFe& evento : LerEventos(texto)) {
    EventoArquivado arquivado;
    if (!evento.proc.empty()) {
      arquivado.xml = comoGuardado(evento.proc);
    } else if (!evento.pedido.empty() && !evento.resposta.empty()) {
      // A request and its answer from a batch, or side by side: one procEventoNFe of
      // their own bytes, under the namespace the request was signed in, so its
      // signature still verifies.
      arquivado.xml = "<procEventoNFe versao=\"1.00\" xmlns=\"" + std::string(kNamespace) + "\">" +
                      std::string(evento.pedido) + std::string(evento.resposta) +
                      "</procEventoNFe>";
    } else {
      arquivado.xml = comoGuardado(evento.pedido.empty() ? evento.resposta : evento.pedido);
    }
    arquivado.xml = NormalizarParaUTF8(arquivado.xml);
    evento.pedido = evento.resposta = evento.proc = {};
    arquivado.evento = std::move(evento);
    arquivados.push_back(std::move(arquivado));
  }
  return arquivados;
}

}  // namespace nfe
