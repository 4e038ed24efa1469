// A slow tag reader written as plainly as its rules read: whole-text copies, 1-based
// positions, the group upper-cased for every field. It is the yardstick the fast
// TLeitor is compared with; never use it outside tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "nfe/base/texto_para_numero.h"
#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/base/texto.h"
#include "nfe/leitura/valor_campo.h"
#include "nfe/xml/xml_texto.h"

namespace nfe::literal {

// 1-based position of the first sub in s at or after inicio; 0 when absent or when
// sub is empty.
inline std::size_t Pos(const std::string& sub, const std::string& s, std::size_t inicio = 1) {
  // An empty s also returns here, since inicio is then past its end. The inicio < 1 test keeps the
  // unsigned inicio - 1 from wrapping around.
  if (sub.empty() || inicio < 1 || inicio > s.size()) return 0;
  const std::size_t p = s.find(sub, inicio - 1);
  return p == std::string::npos ? 0 : p + 1;
}

// Up to n characters from 1-based position pos.
inline std::string Copy(const std::string& s, std::size_t pos, std::size_t n) {
  // Without this return, substr would throw std::out_of_range for a position well past the end. An
  // n larger than what remains is cut at the end of s, so npos means "the rest".
  if (pos < 1 || pos > s.size()) return {};
  return s.substr(pos - 1, n);
}

inline void Delete(std::string& s, std::size_t pos, std::size_t n) {
  if (pos < 1 || pos > s.size()) return;
  s.erase(pos - 1, n);
}

// The cast matters where char is signed: the bytes of accented UTF-8 letters are negative there
// and would count as blanks.
inline bool Branco(char c) { return static_cast<unsigned char>(c) <= 0x20; }

inline std::string TrimRight(std::string s) {
  while (!s.empty() && Branco(s.back())) s.pop_back();
  return s;
}

inline std::string Trim(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && Branco(s[i])) ++i;
  return TrimRight(s.substr(i));
}

// Changes ASCII letters only, byte for byte, so the length stays the same and a position found in
// the result is also valid in the original. LerCampo depends on this.
inline std::string UpperCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Set Arquivo, then call ExtrairGrupo, which leaves the group it cut in Grupo. LerCampo,
// LerAtributo and LerCNPJouCPF search Grupo alone, so the last extraction decides what they see.
class LeitorLiteral {
 public:
  std::string Arquivo;
  std::string Grupo;
  // Slot 0 is the whole text and slots 1 to 10 hold the last group cut at each level. Level n is
  // searched inside slot n - 1, so an outer group must be extracted before its inner ones.
  std::array<std::string, 11> Niveis;

  std::string ExtrairGrupo(int nivel, const std::string& tagInicio, const std::string& tagFim = "",
                           int ocorrencia = 1) {
    std::string f = Trim(tagFim);
    if (f.empty()) f = Trim(tagInicio);
    const std::string i = Trim(tagInicio);
    const std::size_t l = f.size();
    Niveis[0] = Arquivo;
    if (nivel < 1 || nivel > 10) {
      throw EListError("List index out of bounds (" + std::to_string(nivel) + ")");
    }
    std::string t = Niveis[static_cast<std::size_t>(nivel - 1)];
    Grupo = "";
    for (int k = 1; k < ocorrencia; ++k) {
      const std::size_t p = Pos("</" + f + ">", t);
      // Drops everything through a matched closing tag, whose last character is at p + l + 2: for
      // f = "det" matched at 10, the tag fills 10 to 15 and 15 characters go.
      Delete(t, 1, p + l + 2);
    }
    std::size_t e = Pos("</" + f + ">", t);
    if (e == 0) e = Pos("</" + f + ":", t);
    t = Copy(t, 1, e + l + 3);
    // The bare opening tag is tried first over the whole text, then one followed by attributes,
    // then one followed by a colon.
    std::size_t s = Pos("<" + i + ">", t);
    if (s == 0) s = Pos("<" + i + " ", t);
    if (s == 0) s = Pos("<" + i + ":", t);
    // Grupo is already empty at this point, but the slot for this level keeps the group of an
    // earlier call.
    if (s == 0) return "";
    Delete(t, 1, s - 1);
    std::size_t c = Pos("</" + f + ">", t);
    if (c == 0) c = Pos("</" + f + ":", t);
    t = TrimRight(Copy(t, 1, c + l + 2));
    Niveis[static_cast<std::size_t>(nivel)] = t;
    Grupo = t;
    return t;
  }

  TValorCampo LerCampo(TTipoCampo tipo, const std::string& tag, const std::string& tagParada = "") {
    const std::string u = UpperCase(Trim(tag));
    const std::string g = UpperCase(Grupo);
    const std::size_t a = Pos("<" + u + ">", g);
    std::size_t s = a;
    if (!Trim(tagParada).empty()) {
      s = Pos("<" + UpperCase(Trim(tagParada)) + ">", g);
      // A stop tag that is not in the group sets no limit. One that is present blocks a field that
      // opens after it.
      if (s == 0) s = a;
    }
    std::string conteudo;
    if (a != 0 && a <= s) {
      // Skips the tag name and its two brackets. With nNF opening at 1 and holding "5", inicio is
      // 6, the closing tag is at 7, and one character is copied, from Grupo so that its case
      // survives.
      const std::size_t inicio = a + u.size() + 2;
      const std::size_t e = Pos("</" + u + ">", g);
      if (e != 0 && e >= inicio) conteudo = Trim(Copy(Grupo, inicio, e - inicio));
    }
    return Converter(tipo, u, conteudo);
  }

  std::string LerAtributo(const std::string& atributo, const std::string& tag = "") {
    const std::string nome = Trim(atributo);
    const std::string marca = Trim(tag);
    const std::size_t t = Pos(marca, Grupo);
    std::size_t a = Pos(nome, Grupo);
    // The first match may belong to an earlier element, so the search restarts at the tag. With no
    // tag, or one not found, the first match anywhere stands.
    if (t > 0 && a < t) a = Pos(nome, Grupo, t);
    if (a == 0) return "";
    std::string r = Trim(Copy(Grupo, a + nome.size(), std::string::npos));
    char aspa = '"';
    const std::size_t simples = Pos("'", r);
    const std::size_t dupla = Pos("\"", r);
    // Whichever quote comes first delimits the value, so the other kind may appear inside it.
    if (simples > 0 && (dupla == 0 || simples < dupla)) aspa = '\'';
    Delete(r, 1, Pos(std::string(1, aspa), r));
    r = Trim(r);
    const std::size_t v = Pos(std::string(1, aspa), r);
    // Covers an empty value (v is 1) and a missing closing quote (v is 0).
    if (v <= 1) return "";
    return DecodificarTextoCampo(Copy(r, 1, v - 1));
  }

  std::string LerCNPJouCPF(const std::string& tagParada = "") {
    std::string r = LerCampo(TTipoCampo::tcTexto, "CNPJ", tagParada).ComoTexto();
    if (Trim(r).empty()) r = LerCampo(TTipoCampo::tcTexto, "CPF", tagParada).ComoTexto();
    return r;
  }

 private:
  static int Int(const std::string& c, std::size_t pos, std::size_t n) {
    return TextoParaInteiro(Copy(c, pos, n));
  }

  // Fields converted in writing order (year, month, day), the first bad one raising.
  static dt Data(const std::string& c, std::size_t pa, std::size_t pm, std::size_t pd) {
    // Separate statements fix the order; C++ leaves the evaluation order of arguments in a single
    // call unspecified.
    const int ano = Int(c, pa, 4);
    const int mes = Int(c, pm, 2);
    const int dia = Int(c, pd, 2);
    return CodificarData(ano, mes, dia);
  }
  static dt Hora(const std::string& c, std::size_t ph, std::size_t pm, std::size_t ps) {
    const int hora = Int(c, ph, 2);
    const int minuto = Int(c, pm, 2);
    const int segundo = Int(c, ps, 2);
    return CodificarHora(hora, minuto, segundo);
  }

  static TValorCampo Converter(TTipoCampo tipo, const std::string& u, const std::string& c) {
    switch (tipo) {
      case TTipoCampo::tcTexto:
        return TValorCampo::Texto(DecodificarTextoCampo(c));
      case TTipoCampo::tcTextoBruto:
        return TValorCampo::Texto(c);
      case TTipoCampo::tcInteiro: {
        if (c.empty()) return TValorCampo::Inteiro(0);
        const std::string d = ApenasDigitos(c);
        std::size_t z = 0;
        while (z < d.size() && d[z] == '0') ++z;
        // Leading zeros do not count towards the ten digits. The limit keeps stoll within range,
        // and a ten-digit value such as 3000000000 still becomes 0 below because it exceeds the
        // 32-bit maximum.
        if (d.empty() || d.size() - z > 10) return TValorCampo::Inteiro(0);
        const long long v = std::stoll(d);
        return TValorCampo::Inteiro(v > 2147483647LL ? 0 : static_cast<std::int32_t>(v));
      }
      case TTipoCampo::tcDecimal2:
      case TTipoCampo::tcDecimal3:
      case TTipoCampo::tcDecimal4:
      case TTipoCampo::tcDecimal10:
      case TTipoCampo::tcDecimal6:
        // Empty content yields an integer zero for decimals, dates and times alike, not a value of
        // the requested kind.
        if (c.empty()) return TValorCampo::Inteiro(0);
        return TValorCampo::Decimal(TextoParaDecimalPadrao(c, 0));
      case TTipoCampo::tcData:
        if (c.empty()) return TValorCampo::Inteiro(0);
        return TValorCampo::DataHora(Data(c, 1, 6, 9));
      case TTipoCampo::tcDataHora: {
        if (c.empty()) return TValorCampo::Inteiro(0);
        const dt d = Data(c, 1, 6, 9);
        // In 2018-08-07T10:30:15-03:00 the hour starts at 12, the minute at 15 and the second at
        // 18. Separators are not checked and the offset is never read.
        const dt h = Hora(c, 12, 15, 18);
        return TValorCampo::DataHora(CombinarDataHora(d, h));
      }
      case TTipoCampo::tcHora:
        if (c.empty()) return TValorCampo::Inteiro(0);
        return TValorCampo::DataHora(Hora(c, 1, 4, 7));
      case TTipoCampo::tcDataCompacta:
        if (c.empty()) return TValorCampo::Inteiro(0);
        return TValorCampo::DataHora(Data(c, 1, 5, 7));
      case TTipoCampo::tcHoraCompacta:
        if (c.empty()) return TValorCampo::Inteiro(0);
        return TValorCampo::DataHora(Hora(c, 1, 3, 5));
      case TTipoCampo::tcDataBR:
        if (c.empty()) return TValorCampo::Inteiro(0);
        return TValorCampo::DataHora(Data(c, 7, 4, 1));
      case TTipoCampo::tcDataHoraCompacta: {
        if (c.empty()) return TValorCampo::Inteiro(0);
        const dt d = Data(c, 1, 5, 7);
        const dt h = Hora(c, 9, 11, 13);
        return TValorCampo::DataHora(CombinarDataHora(d, h));
      }
    }
    // Reached only by a tipo with no case above, since each case returns or raises by itself.
    throw EVexaNFeException("Tag <" + u + "> com conteúdo inválido. " + c);
  }
};

}  // namespace nfe::literal
