// The command-line reader of invoice files: what the archive would store and what the
// reader filled, without a database, for scripts, checks and comparisons.
#pragma once

// `ler [--xml] ARQUIVO...`. argv holds the arguments after the command word. Prints,
// per file, one line with a JSON array of the models of its invoices, or with --xml
// each invoice's stored XML text followed by a line feed. A file that cannot be read
// or holds no invoice is reported on stderr with its name and the reason, and the
// other files are still read. Exit status 0, 1 when any file failed, 2 on a usage
// error.
int ComandoLer(int argc, char** argv);
