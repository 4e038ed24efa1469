// The portrait DANFE: an A4 form of bands, built once when the form is made and filled
// from the invoice when its report is prepared. Controls carry the names the layout is
// known by, and the ones a later step moves, fills or hides are kept as members so the
// steps read as the form's own vocabulary. Positions are report units (1/96 inch)
// inside their band, as designed for rows 30 units tall; the preparation moves rows
// when AltLinhaComun asks for another height.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "danfe/motor/band.h"
#include "danfe/motor/controls.h"
#include "danfe/motor/report.h"
#include "danfe/quadro/formulario_danfe.h"

namespace danfe {

// The width every frame, line and band of the portrait layout spans, in report units
// (an A4 page less its margins); boxes inside divide it.
inline constexpr double kLarguraConteudo = 740;

// How the font settings treat a control (its tag).
enum class ClasseFonte {
  Outros = 0,         // titles, numbers, stub texts, issuer name: as designed
  Legenda = 10,       // small captions of the boxes
  DadosAdicionais = 20,  // the additional-information memos: always Courier New
  TituloBloco = 30,   // block titles above frames
  Valor = 703,        // value boxes and the issuer address
  Consulta = 704,     // the consultation lines of the key block
};

// A block of rows of boxes under a title: captions sit 1 unit under their row's top,
// values rest on the row's lower line, and every line and divider follows the row
// height. Each block's own numbers are in its description in formulario_retrato.cpp.
struct GradeLinhas {
  struct Celula {
    motor::Label* legenda;
    motor::Label* valor;  // may be null
    int linha;            // 0-based row
  };
  struct Divisor {
    motor::Line* linha;
    int primeiraLinha;  // row it starts at
    int linhas;         // rows it spans; 0: down to the frame bottom
    double extra;       // units added to its length
  };
  motor::Band* band = nullptr;
  motor::Frame* frame = nullptr;
  double topoFrame = 0;
  double inicioLinhas = 0;  // units between the frame top and the first row's top
  int linhas = 1;
  double extraFrame = 1;    // units the frame is taller than its rows
  std::vector<Celula> celulas;
  std::vector<motor::Line*> separadores;  // between rows, in order
  std::vector<Divisor> divisores;
};

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  explicit TfrlDANFeRLRetrato(TVexaNFeDANFeRL& dono);

  // The report of this form: its bands, ready to be prepared after Receber.
  motor::Report& Relatorio() { return RLNFe; }

  // Bands, in printing order. The stub has a pair at the top of the page and a pair
  // at its foot; the preparation shows the pair PosCanhoto asks for.
  motor::Band* rlbReciboHeader = nullptr;
  motor::Band* rlbDivisaoRecibo = nullptr;
  motor::Band* rlbEmitente = nullptr;
  motor::Band* rlbDestinatario = nullptr;
  motor::Band* rlbEntrega = nullptr;
  motor::Band* rlbRetirada = nullptr;
  motor::Band* rlbFaturaReal = nullptr;
  motor::Band* rlbFatura = nullptr;
  motor::Band* rlbImposto = nullptr;
  motor::Band* rlbTransp = nullptr;
  motor::Band* rlbCancelada = nullptr;
  motor::Band* rlbAvisoContingencia = nullptr;
  motor::Band* rlbHomologacao = nullptr;
  motor::Band* rlbCabecalhoItens = nullptr;
  motor::SubDetail* subItens = nullptr;
  motor::Band* rlbItens = nullptr;
  motor::Band* RLBandInfAd = nullptr;
  motor::Band* rlbContinuacaoDuplicatas = nullptr;
  motor::Band* rlbContinuacaoInformacoesComplementares = nullptr;
  motor::Band* rlbISSQN = nullptr;
  motor::Band* rlbDadosAdicionais = nullptr;
  motor::Band* rlbDivisaoReciboRodape = nullptr;
  motor::Band* rlbReciboRodape = nullptr;

  // Receipt stub (filled in both pairs).
  struct Canhoto {
    motor::Frame* frame = nullptr;
    motor::Label* rllRecebemosDe = nullptr;
    motor::Label* rllResumo = nullptr;
    motor::Line* rliCanhoto1 = nullptr;
    motor::Line* rliCanhoto2 = nullptr;
    motor::Line* rliCanhoto3 = nullptr;
    motor::Label* rllDataRecebimento = nullptr;
    motor::Label* rllIdentificacao = nullptr;
    motor::Label* rllNFe = nullptr;
    motor::Label* rllNumNF0 = nullptr;
    motor::Label* rllSERIE0 = nullptr;
    motor::Line* divisao = nullptr;  // the dotted cutting line
  };
  Canhoto canhotoTopo, canhotoRodape;

  // Issuer, title and key blocks.
  motor::Frame* rliEmitente = nullptr;
  motor::Label* rllEmitente = nullptr;
  motor::Memo* rlmEmitente = nullptr;
  motor::Image* rliLogo = nullptr;
  motor::Memo* rlmEndereco = nullptr;
  motor::Line* linhaTitulo = nullptr;
  motor::Label* rllDANFE = nullptr;
  motor::Label* rllDocumento1 = nullptr;
  motor::Label* rllDocumento2 = nullptr;
  motor::Label* rllTipoEntrada = nullptr;
  motor::Label* rllTipoSaida = nullptr;
  motor::Frame* rliTipoEntrada = nullptr;
  motor::Label* rllEntradaSaida = nullptr;
  motor::Label* rllNumNF1 = nullptr;
  motor::Label* rllPageNumber = nullptr;
  motor::Label* rllLastPage = nullptr;
  motor::Label* rllSERIE1 = nullptr;
  motor::Frame* rliChave = nullptr;
  motor::Line* rliChave2 = nullptr;
  motor::Line* rliChave3 = nullptr;
  motor::Barcode* rlbCodigoBarras = nullptr;
  motor::Label* rllXmotivo = nullptr;
  motor::Label* rllChaveInvalida = nullptr;
  motor::Label* rllChaveAcesso = nullptr;
  motor::Label* rllChave = nullptr;
  motor::Label* rllDadosVariaveis1a = nullptr;
  motor::Label* rllDadosVariaveis1b = nullptr;
  motor::Label* rllDadosVariaveis1c = nullptr;
  motor::Barcode* rlbCodigoBarrasFS = nullptr;
  motor::Label* rllNatOperacao = nullptr;
  motor::Label* rllDadosVariaveis3_Descricao = nullptr;
  motor::Label* rllDadosVariaveis3 = nullptr;
  motor::Label* rllInscricaoEstadual = nullptr;
  motor::Label* rllInscrEstSubst = nullptr;
  motor::Label* rllCNPJ = nullptr;
  GradeLinhas gradeEmitente;

  // Recipient.
  motor::Label* rllDestNome = nullptr;
  motor::Label* rllDestCNPJ = nullptr;
  motor::Label* rllEmissao = nullptr;
  motor::Label* rllDestEndereco = nullptr;
  motor::Label* rllDestBairro = nullptr;
  motor::Label* rllDestCEP = nullptr;
  motor::Label* rllSaida = nullptr;
  motor::Label* rllDestCidade = nullptr;
  motor::Label* rllDestFone = nullptr;
  motor::Label* rllDestUF = nullptr;
  motor::Label* rllDestIE = nullptr;
  motor::Label* rllHoraSaida = nullptr;
  GradeLinhas gradeDestinatario;

  // Delivery and withdrawal places.
  motor::Label* rllEntregaCNPJ = nullptr;
  motor::Label* rllEntregaEndereco = nullptr;
  motor::Label* rllRetiradaCNPJ = nullptr;
  motor::Label* rllRetiradaEndereco = nullptr;

  // Fatura and duplicates.
  motor::Frame* rliFatura = nullptr;
  motor::FilledRect* faixaFatura = nullptr;
  motor::Line* linhaFatura = nullptr;
  std::array<motor::Label*, 5> legendasFatura{};  // payment, number, original, discount, net
  std::array<motor::Label*, 5> valoresFatura{};
  // A block of duplicatas in rows of four. Page 1's is made with 60 labels each, rows
  // of four more made for an invoice that has more (the schema allows 120); what does
  // not fit on page 1 above the carrier block and a first item goes on in the
  // continuation block after the items, whose labels are made per invoice.
  struct BlocoDuplicatas {
    motor::Band* band = nullptr;
    motor::Frame* frame = nullptr;
    std::array<motor::Line*, 3> divisores{};
    std::vector<motor::Label*> numeros, datas, valores;  // one each per duplicata
  };
  BlocoDuplicatas duplicatas, continuacaoDuplicatas;

  // Tax totals.
  motor::Label* rllBaseICMS = nullptr;
  motor::Label* rllValorICMS = nullptr;
  motor::Label* rllBaseICMSST = nullptr;
  motor::Label* rllValorICMSST = nullptr;
  motor::Label* rllTotalTributos = nullptr;
  motor::Label* rllTotalProdutos = nullptr;
  motor::Label* rllValorFrete = nullptr;
  motor::Label* rllValorSeguro = nullptr;
  motor::Label* rllDescontos = nullptr;
  motor::Label* rllAcessorias = nullptr;
  motor::Label* rllValorIPI = nullptr;
  motor::Label* rllTotalNF = nullptr;
  motor::FilledRect* fundoTotalNF = nullptr;
  std::array<motor::Line*, 4> divisoresImposto{};  // row 1, from the left
  std::array<motor::Label*, 4> legendasImposto{};  // ICMS value, ST base, ST value, tributes
  GradeLinhas gradeImposto;

  // Carrier and volumes; the labels of volumes after the first are made per invoice.
  motor::Label* rllTransNome = nullptr;
  motor::Label* rllTransModFrete = nullptr;
  motor::Label* rllTransCodigoANTT = nullptr;
  motor::Label* rllTransPlaca = nullptr;
  motor::Label* rllTransUFPlaca = nullptr;
  motor::Label* rllTransCNPJ = nullptr;
  motor::Label* rllTransEndereco = nullptr;
  motor::Label* rllTransCidade = nullptr;
  motor::Label* rllTransUF = nullptr;
  motor::Label* rllTransIE = nullptr;
  std::array<motor::Label*, 6> volumes{};  // QTDE, espécie, marca, numeração, peso bruto, líquido
  std::vector<std::array<motor::Label*, 6>> volumesSeguintes;
  GradeLinhas gradeTransp;

  // Banners.
  motor::Label* rllCancelada = nullptr;
  motor::Label* rllProtocoloCancelamento = nullptr;  // when the document holds the event
  motor::Label* rllAvisoContingencia = nullptr;
  motor::Label* rllContingencia = nullptr;
  motor::Label* rllHomologacao = nullptr;

  // Item column titles.
  motor::Label* lblDadosDoProduto = nullptr;
  motor::Memo* rlmCodProd = nullptr;
  motor::Line* rlsDivProd = nullptr;
  motor::Memo* rlmDescricaoProduto = nullptr;
  motor::Label* lblCST = nullptr;
  motor::Label* lblValorTotal = nullptr;
  motor::Label* lblPercValorDesc = nullptr;
  motor::Label* lblPercValorDesc1 = nullptr;

  // Item line and its additional-information band.
  motor::Label* FundoItem = nullptr;
  motor::Memo* txtCodigo = nullptr;
  motor::Line* LinhaDescricao = nullptr;
  motor::Memo* rlmDescricao = nullptr;
  motor::Label* txtNCM = nullptr;
  motor::Label* txtCST = nullptr;
  motor::Label* txtCFOP = nullptr;
  motor::Label* txtUnidade = nullptr;
  motor::Label* txtQuantidade = nullptr;
  motor::Label* txtValorUnitario = nullptr;
  motor::Label* txtValorTotal = nullptr;
  motor::Label* txtValorDesconto = nullptr;
  motor::Label* txtBaseICMS = nullptr;
  motor::Label* txtValorICMS = nullptr;
  motor::Label* txtValorIPI = nullptr;
  motor::Label* txtAliqICMS = nullptr;
  motor::Label* txtAliqIPI = nullptr;
  motor::Memo* RLMemoInfAd = nullptr;

  // The columns right of the description (NCM to IPI rate), in order: what moves when a
  // column is widened for the invoice's values.
  struct ColunaItem {
    double divisor = 0, esquerda = 0, largura = 0;  // as designed
    motor::Line* divisorTitulo = nullptr;
    motor::Line* divisorItem = nullptr;
    std::vector<motor::Label*> legendas;
    std::vector<QRectF> retangulosLegendas;  // as designed
    motor::Label* texto = nullptr;
  };
  std::vector<ColunaItem> colunasItens;
  motor::Label* legendaAliquotas_ = nullptr;  // over both rate columns
  motor::Line* linhaAliquotas_ = nullptr;

  // ISSQN, additional data, continuation.
  motor::Label* rllISSQNInscricao = nullptr;
  motor::Label* rllISSQNValorServicos = nullptr;
  motor::Label* rllISSQNBaseCalculo = nullptr;
  motor::Label* rllISSQNValorISSQN = nullptr;
  motor::Memo* rlmDadosAdicionais = nullptr;
  motor::Label* rllUsuario = nullptr;
  motor::Label* rllSistema = nullptr;
  motor::Memo* rlmContinuacaoDadosAdicionais = nullptr;
  std::array<motor::Line*, 4> caixaContinuacao{};  // top, left, right, bottom

  motor::Image* rliMarcaDagua1 = nullptr;

  // The whole additional information as lines of FCaracteresLinhaInfAd characters
  // (rlmDadosAdicionaisAuxiliar): the first FMaxLinhasInfAd print on page 1.
  std::vector<std::string> rlmDadosAdicionaisAuxiliar;

  // The texts of an item, as its line prints them (also for tests).
  std::string DescricaoProduto(int item);

 private:
  // Building the bands (formulario_retrato_*.cpp).
  void CriarCanhoto(Canhoto& canhoto, motor::Band& recibo, motor::Band& divisao);
  void CriarEmitente();
  void CriarDestinatario();
  void CriarLocais();
  void CriarFatura();
  void CriarBlocoDuplicatas(BlocoDuplicatas& bloco, const QString& titulo);
  void CriarDuplicata(BlocoDuplicatas& bloco, int k);
  void CriarImposto();
  void CriarTransp();
  void CriarFaixas();
  void CriarItens();
  void CriarRodape();

  // Preparation, in the order it runs.
  void RLNFeBeforePrint();
  void InicializarDados();
  void CarregarLogo();
  void PreencherCanhoto(Canhoto& canhoto);
  void PreencherRodapeImpressao();
  void PreencherSituacao();
  void AjustarColunasItens();
  void AlargarColunasDeValores();
  // The texts of item i's columns right of the description, as colunasItens orders them.
  std::vector<std::string> TextosColunas(int item);
  QString TituloSituacaoTributaria() const;
  void AjustarCanhotoFormularioLogo();
  void AplicarFontes();
  void AjustarAlturaLinhas();
  void MontarDadosAdicionais();
  void PreencherChaveIdentificacao();
  void PreencherEmitente();
  void PreencherDestinatario();
  void PreencherImposto();
  void PreencherISSQN();
  void PreencherTransp();
  void PreencherLocais();
  void PreencherFatura();
  void PreencherDuplicatas();
  void PreencherBlocoDuplicatas(BlocoDuplicatas& bloco, int primeira, int quantas);
  int DuplicatasNaPrimeiraPagina();
  void PosicionarSituacao();
  void DistribuirDadosAdicionais();
  void AjustarContinuacao();

  // Band events.
  void rlbEmitenteBeforePrint(motor::PrintEvent& evento);
  void subItensDataRecord(int registro, bool& continuar);
  void rlbItensBeforePrint();
  void rlbItensAfterPrint();
  void PosicionarMarcaDagua(const motor::PageEvent& evento);

  // Controls made through these helpers are treated by the font settings.
  motor::Label* Rotulo(motor::Band& band, double x, double y, const QString& texto, int altura,
                       ClasseFonte classe, bool negrito = false);
  motor::Label* Legenda(motor::Band& band, double x, double y, const QString& texto);
  motor::Label* Valor(motor::Band& band, double x, double y, double largura,
                      Qt::Alignment alinhamento = Qt::AlignLeft);
  motor::Label* TituloBloco(motor::Band& band, double y, const QString& texto);
  // A CNPJ or CPF in its printed form; a number of neither length prints as written,
  // and a warning names whose it is (quem: "do destinatário").
  QString Documento(std::string_view numero, const char* quem);
  void Marcar(motor::Control* controle, ClasseFonte classe);
  void Dispor(GradeLinhas& grade, double a);

  struct Marcado {
    motor::Control* controle;
    ClasseFonte classe;
  };
  std::vector<Marcado> marcados_;

  std::string FTextoRecebemos;
  std::string FSeparadorDetalhe;
  int FItemAtual = 0;
  bool imprimirTotalLiquido_ = false;  // the form's copy; a percentage discount clears it
  bool paginaSeguinteAjustada_ = false;
  bool itensTerminados_ = false;  // the last item has printed: later pages hold no item
};

}  // namespace danfe
