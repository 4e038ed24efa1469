// The settings the archive window gives its DANFE component, in one place so that the
// window and the command line print the same DANFE.
#pragma once

#include <string_view>

namespace danfe {

class TVexaNFeDANFeRL;

// The footer text and the web-address line of the printed DANFE: they name this
// program as the system that produced the document.
inline constexpr std::string_view kSistemaQueltra = "Impresso pelo QUELTRA - arquivo de NF-e";
inline constexpr std::string_view kSiteQueltra = "QUELTRA";

// Sets every value the window's design gives the component; the others keep their
// defaults. The link to the NF-e component is the caller's.
void AplicarValoresDaJanela(TVexaNFeDANFeRL& danfe);

}  // namespace danfe
