// The font settings of the portrait DANFE: family, bold values, size of the issuer's name.
#pragma once

namespace danfe {

enum class TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

struct TFonte {
  TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
  bool Negrito = false;
  int TamanhoFonte_RazaoSocial = 8;
};

}  // namespace danfe
