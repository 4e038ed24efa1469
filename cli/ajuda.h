// What queltra-cli says about itself: each command's usage and help, and the version.
// Help asked for goes to stdout with status 0; a usage error names the usage on stderr
// with status 2, so scripts can tell them apart.
#pragma once

namespace cli {

enum class Comando { Geral, Ler, Importar, Buscar, Danfe, Verificar, Exportar };

// The exit statuses every command keeps.
inline constexpr int kSucesso = 0;
inline constexpr int kFalhaEmEntrada = 1;
inline constexpr int kUsoErrado = 2;

// True when the arguments (those before a "--") ask for help: -h or --help.
bool PedeAjuda(int argc, char** argv);
// Prints the command's help on stdout; returns kSucesso.
int MostrarAjuda(Comando comando);
// Prints the command's usage and where to find help on stderr; returns kUsoErrado.
int ErroDeUso(Comando comando);
// "queltra-cli <versão>" on stdout; returns kSucesso.
int MostrarVersao();

}  // namespace cli
