// The command-line DANFE printer: one PDF per invoice, with the window's settings, from
// invoice files or from the stored rows of the archive. It needs no display.
#pragma once

// `danfe ARQUIVO... --pdf PASTA`, `danfe --chave CHAVE... --pdf PASTA` or
// `danfe --busca TEXTO --pdf PASTA`, with --cancelada, --protocolo TEXTO, --logo
// ARQUIVO and --usuario TEXTO. argv holds the arguments after the command word. Each
// PDF is PASTA/<key>-nfe.pdf. A file, key or row that fails is reported on stderr with
// its name and the reason, and the others are still written. Exit status 0, 1 when
// any failed (or the archive could not be read), 2 on a usage error.
int ComandoDanfe(int argc, char** argv);
