// The logging category of the archive's own warnings ("queltra.arquivo"), so that a
// program can tell them from the libraries' own: queltra-cli prints only its own
// messages.
#pragma once

#include <QLoggingCategory>

namespace archive {

Q_DECLARE_LOGGING_CATEGORY(mensagensArquivo)

}  // namespace archive
