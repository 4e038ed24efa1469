/*
 * Defines the function behind the header's declaration, returning one shared category.
 */
#include "archive/mensagens.h"

namespace archive {

Q_LOGGING_CATEGORY(mensagensArquivo, "queltra.arquivo")

}  // namespace archive
