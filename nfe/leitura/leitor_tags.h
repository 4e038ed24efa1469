// The tag reader: reads an XML document by searching its text, not by parsing a tree.
// It cuts elements (groups) out by their start and end tags, remembers the group of
// each of ten nesting levels, and reads simple elements, attributes and CNPJ-or-CPF.
// Every group is a view into one immutable buffer; nothing is copied per extraction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/leitura/tipo_campo.h"
#include "nfe/indice/indice_tags_documento.h"
#include "nfe/indice/nome_tag.h"
#include "nfe/leitura/valor_campo.h"

namespace nfe {

// Ownership: owns the document (shared, immutable once set, so guarded copies and the
// levels can keep it alive) and the document's tag index; every group, level and text
// it hands out is a view into that document, valid until the document is replaced.
// Threads: a reader is used by one thread at a time. Different readers on different
// threads share nothing: the spare index buffers it reuses are kept per thread.
class TLeitor {
 public:
  // The number of group levels; Niveis(0) is the whole document.
  static constexpr int kNiveis = 10;

  TLeitor();
  ~TLeitor();
  TLeitor(const TLeitor&) = delete;
  TLeitor& operator=(const TLeitor&) = delete;

  // The whole document being read.
  const std::string& Arquivo() const { return *arquivo_; }
  // Replaces the document (moved in, not copied). Grupo() and Niveis(1..10) keep
  // the texts they held, as if they were copies: their old buffer stays alive while
  // a level refers to it, because a failed extraction leaves later levels searching
  // the older text. Views obtained before this call must not be used after it.
  void DefinirArquivo(std::string arquivo);

  // The document taken out whole, to be put back by RestaurarArquivo without copying
  // it and without indexing its tags again (the item reader swaps each item in).
  class ArquivoGuardado {
   public:
    std::string_view Texto() const { return *texto_; }

   private:
    friend class TLeitor;
    std::shared_ptr<const std::string> texto_;
    std::shared_ptr<IndiceTagsDocumento> indice_;  // null when not built
    bool indiceValido_ = false;
  };
  ArquivoGuardado GuardarArquivo() const;
  // Makes the guarded document Arquivo() again, as DefinirArquivo does.
  void RestaurarArquivo(const ArquivoGuardado& guardado);

  // Drops the tag index of Arquivo() once the document has been read, so that a reader
  // kept with its invoice does not keep the index too; the next read builds it again.
  // Its buffers go to the next index this thread builds, which then grows nothing.
  void DescartarIndice() noexcept;

  // The tag index of Arquivo(), built now if it was not; null when the text cannot be
  // indexed. Valid until Arquivo() changes or the index is dropped.
  const IndiceTagsDocumento* IndiceDoDocumento() { return IndiceDoArquivo(); }

  // Leaves the levels as cutting groups out of Arquivo() would have left them, for a
  // reader that found the same groups by other means: level 0 becomes nivel0, each
  // level i from 1 on becomes niveis[i] unless that is empty (then it keeps its text),
  // and the current group becomes grupo. Every text must lie inside Arquivo().
  void DeixarNiveis(std::string_view nivel0,
                    const std::array<std::string_view, kNiveis + 1>& niveis,
                    std::string_view grupo);

  // Makes level-1 extractions search only trecho, a part of Arquivo(), as if it were
  // the whole document, while fields keep using the document's tag index. The item
  // reader reads each item in place this way instead of copying it into a document
  // of its own. Returns false, changing nothing, when trecho is not inside Arquivo().
  // DefinirArquivo, RestaurarArquivo and LerDoArquivo lift the restriction.
  bool RestringirArquivo(std::string_view trecho);

  // The current group: the last result of ExtrairGrupo, or what DefinirGrupo set.
  std::string_view Grupo() const { return grupo_.texto; }
  // Makes a text the current group; reading "from the whole document" is
  // DefinirGrupo(Arquivo()). A view into Arquivo() or into any level is kept as a
  // view; any other text is copied into storage the reader owns.
  void DefinirGrupo(std::string_view grupo);

  // Cuts the element tagInicio out of the group of level nivel - 1 (level 0 being the
  // whole document) and makes it the group of level nivel and the current group.
  // tagFim names the end tag when it differs from the start tag (tagInicio may carry
  // an attribute, as in "det nItem=\"1\""). ocorrencia counts elements by their
  // closing tags. Returns the element from its start tag through its end tag, or the
  // empty text when it is not found; then Grupo() is empty and the level keeps its
  // previous group. Tags are matched case-sensitively; elements nested in an element
  // of the same name are not supported. Raises EListError "List index out of bounds
  // (%d)" when nivel is outside 1..10.
  // The returned view, Grupo() and Niveis() stay valid until the next call of
  // ExtrairGrupo, DefinirGrupo, DefinirArquivo or LerDoArquivo.
  std::string_view ExtrairGrupo(int nivel, const NomeTag& tagInicio, const NomeTag& tagFim = {},
                                int ocorrencia = 1);

  // Reads the simple element "<tag>...</tag>" of the current group, tag matched
  // without regard to case and only in that exact form (an element with attributes,
  // self-closing or prefixed reads as absent). When tagParada is given and its start
  // tag comes before the element, the element reads as absent. Absent or empty
  // elements give the empty text for the two text kinds and the integer 0 otherwise.
  // Date and time kinds raise EConvertError for fields that are not numbers or not a
  // valid date or time; tcTexto raises EConvertError for a bad "&#x" reference; a
  // kind outside the enumeration raises EVexaNFeException
  // "Tag <TAG> com conteúdo inválido. <content>".
  TValorCampo LerCampo(TTipoCampo tipo, const NomeTag& tag, std::string_view tagParada = {});

  // LerCampo of one kind followed by the conversion the model stores it with, without
  // the intermediate value; what the invoice readers call for nearly every field.
  // LerTexto is LerCampo(tcTexto, tag).ComoTexto(); LerTextoBruto the same with
  // tcTextoBruto; LerInteiro is LerCampo(tcInteiro, tag).ComoInteiro(); LerMoeda and
  // LerReal are LerCampo(tipo, tag).ComoCur() and .ComoDouble().
  // A field the document holds no tag of at all (nearly half of those asked for) is
  // answered here, without a call.
  std::string LerTexto(const NomeTag& tag) {
    return SemTagNoDocumento(tag) ? std::string() : LerTextoNoGrupo(tag);
  }
  // LerTexto as a view, for a field read only to be looked at (a code): the document's
  // own bytes when nothing in them needs decoding, else the decoded text kept in apoio.
  // Valid while the document and apoio are.
  std::string_view LerTextoVista(const NomeTag& tag, std::string& apoio) {
    return SemTagNoDocumento(tag) ? std::string_view() : LerTextoVistaNoGrupo(tag, apoio);
  }
  std::string LerTextoBruto(const NomeTag& tag) {
    return SemTagNoDocumento(tag) ? std::string() : LerTextoBrutoNoGrupo(tag);
  }
  std::int32_t LerInteiro(const NomeTag& tag) {
    return SemTagNoDocumento(tag) ? 0 : LerInteiroNoGrupo(tag);
  }
  cur LerMoeda(TTipoCampo tipo, const NomeTag& tag) {
    return Decimal(tipo) && SemTagNoDocumento(tag) ? cur{} : LerMoedaNoGrupo(tipo, tag);
  }
  double LerReal(TTipoCampo tipo, const NomeTag& tag) {
    return Decimal(tipo) && SemTagNoDocumento(tag) ? 0.0 : LerRealNoGrupo(tipo, tag);
  }

  // Reads the value of an attribute of the current group. atributo is searched as
  // given, usually with its "=" ("Id="), as a plain case-sensitive substring (it also
  // matches inside longer names and text). When tag is given and found, an atributo
  // before it is skipped in favour of the first one at or after it. Returns the value
  // between double or single quotes, decoded as tcTexto is; the empty text when the
  // attribute, its quotes or its value are missing.
  std::string LerAtributo(std::string_view atributo, std::string_view tag = {});

  // The text of the CNPJ element of the current group, or of the CPF element when the
  // CNPJ is absent or blank.
  std::string LerCNPJouCPF(std::string_view tagParada = {});

  // Sets Arquivo() to the file's lines (ended by CR LF, LF or CR), each followed by
  // CR LF. Returns true; raises std::system_error when the file cannot be read, and
  // ErroArquivoNaoComum, before reading anything, when it is not a regular file.
  bool LerDoArquivo(const std::string& caminho);

  // The group last extracted at level i (1..10), or the whole document as of the last
  // extraction (i = 0). Raises EListError "List index out of bounds (%d)" outside 0..10.
  std::string_view Niveis(int i) const;

 private:
  using Buffer = std::shared_ptr<const std::string>;

  // A text and the buffer it lives in (kept alive by holding it).
  struct Trecho {
    std::string_view texto;
    Buffer dono;
  };

  // Positions of the first "<NAME>" and first "</NAME>" of every name of one group,
  // names folded to upper case, so that LerCampo looks up instead of scanning.
  class IndiceTags;

  Trecho TrechoDe(std::string_view texto) const;
  // Whether the current group is part of the indexed document, which has no tag named
  // tag (a listed name) in any form: then the field reads as absent.
  bool SemTagNoDocumento(const NomeTag& tag) const {
    return tag.Numero() >= 0 && grupo_.dono == arquivo_ && indiceArquivoDe_ == arquivo_ &&
           indiceArquivoValido_ && indiceArquivo_->SemMarcas(tag.Numero());
  }
  std::string LerTextoNoGrupo(const NomeTag& tag);
  std::string_view LerTextoVistaNoGrupo(const NomeTag& tag, std::string& apoio);
  std::string LerTextoBrutoNoGrupo(const NomeTag& tag);
  std::int32_t LerInteiroNoGrupo(const NomeTag& tag);
  cur LerMoedaNoGrupo(TTipoCampo tipo, const NomeTag& tag);
  double LerRealNoGrupo(TTipoCampo tipo, const NomeTag& tag);
  // The tag index of Arquivo(), built on first use after each DefinirArquivo; null
  // when the text cannot be indexed. Asked for on every field read.
  const IndiceTagsDocumento* IndiceDoArquivo() {
    if (indiceArquivoDe_ != arquivo_) IndexarArquivo();
    return indiceArquivoValido_ ? indiceArquivo_.get() : nullptr;
  }
  void IndexarArquivo();
  std::string_view ConteudoCampo(const NomeTag& tag, std::string_view tagParada);
  // ConteudoCampo without a stop tag, through the document's index when it can.
  std::string_view ConteudoCampo(const NomeTag& tag);

  Buffer arquivo_;
  std::string_view restricao_;  // what level 0 is while restricted; empty when not
  bool restrito_ = false;
  Trecho grupo_;
  std::array<Trecho, kNiveis + 1> niveis_;
  std::unique_ptr<IndiceTags> indice_;                  // built lazily for grupo_
  std::shared_ptr<IndiceTagsDocumento> indiceArquivo_;  // reused while nobody guards it
  Buffer indiceArquivoDe_;  // the buffer indiceArquivo_ describes, if any
  bool indiceArquivoValido_ = false;

  // Where the last skipping of closing tags stopped, so that reading occurrence n + 1
  // of a repeated group continues there instead of starting over.
  struct Salto {
    int nivel = -1;
    Trecho base;      // the level text the skipping started from
    std::string fim;  // the end tag name
    int pulados = 0;  // closing tags skipped so far
    std::string_view resto;
  } salto_;
};

}  // namespace nfe
