// Searching XML text for a tag. A tag starts with "<", which comes every twenty bytes
// or so, so a search that looks for the pattern's first byte stops at every tag. Here
// eight bytes at a time are tested for a pair of the pattern's bytes at once ("/N" of
// "</NFe>", "<t" of "<total"), which is rare, and only those places are compared. Where
// the processor can, a third byte near the pattern's end is tested with them, thirty-two
// places at a time, since a pair still comes at every end tag of the same first letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nfe {

// The first position at or after de where texto[i] == a and texto[i + 1], with bit 5
// set when dobrar (which folds an ASCII letter to lower case), equals b; npos when
// there is none.
std::size_t BuscarPar(std::string_view texto, std::size_t de, char a, char b, bool dobrar = false);

// texto.find(padrao, de), faster for tag patterns.
std::size_t BuscarTexto(std::string_view texto, std::string_view padrao, std::size_t de = 0);

// Where a text of invoices is cut, and what its pieces hold: the first position at or
// after de of each of "</NFe>", "</nfeProc>", "</procNFe>", "<?" and "<!" (a comment or
// CDATA section), in that order, npos for one that does not occur there. Only those
// with procurar set are looked for, all in one pass that ends once each of them is
// found; the others come back as npos.
struct MarcasDeNota {
  static constexpr std::size_t kQuantas = 5;
  static constexpr std::string_view kMarcas[kQuantas] = {"</NFe>", "</nfeProc>", "</procNFe>",
                                                         "<?", "<!"};
};
std::array<std::size_t, MarcasDeNota::kQuantas> BuscarMarcasDeNota(
    std::string_view texto, std::size_t de,
    const std::array<bool, MarcasDeNota::kQuantas>& procurar);

// The first position at or after de of a byte of 0x80 or above; texto.size() when
// there is none. Invoices are nearly all ASCII, so checking their UTF-8 is mostly this.
std::size_t PrimeiroNaoAscii(std::string_view texto, std::size_t de = 0);

// Replaces posicoes with every position of the byte c in texto, in order. Sixty-four
// bytes are compared at once and the matches read off the resulting bits, so a byte
// that comes every few dozen places costs no mispredicted branch per occurrence.
// texto must be shorter than 2^32 bytes.
void PosicoesDoByte(std::string_view texto, char c, std::vector<std::uint32_t>& posicoes);

}  // namespace nfe
