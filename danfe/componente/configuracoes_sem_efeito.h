// Settings the DANFE component accepts and keeps, so that programs and saved
// configurations that set them go on working, but that change nothing in what this
// program prints. Some belong to layouts it does not have (the consumer's receipt
// roll); the others were knobs of an older portrait layout that the current one lays
// out by itself (the logo fits its box, rows take the height their text needs, pages
// take as many items as fit). A setting that starts to work leaves this list.
#pragma once

#include <string_view>

namespace danfe {

inline constexpr std::string_view kConfiguracoesSemEfeito[] = {
    // The portrait layout sizes and places these itself.
    "TamanhoLogoHeight", "TamanhoLogoWidth", "RecuoLogo", "RecuoEmpresa", "RecuoEndereco",
    "EspacoEntreProdutos", "ProdutosPorPagina",
    // No status window is ever shown: long work reports its progress where it runs.
    "MostrarStatus",
    // A print job is named after its invoice.
    "NomeDocumento",
    // The consumer's receipt roll (NFC-e), a layout this program does not print.
    "LarguraBobina", "ViaConsumidor", "ImprimirItens", "vTroco", "ImprimirTributos",
    "TributosSeparadamente", "vTribFed", "vTribEst", "vTribMun", "FonteTributos", "ChaveTributos",
    "ImprimeEmUmaLinha", "ImprimeDescAcrescItem", "QRCodeLateral", "ImprimeLogoLateral",
};

}  // namespace danfe
