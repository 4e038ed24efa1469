// The check of the invoices' XML signatures from the command line, from invoice files
// or from the stored rows of the archive.
#pragma once

// `verificar ARQUIVO...`, `verificar --chave CHAVE...` or `verificar --busca TEXTO`,
// with `--ac PASTA` to check each valid signature's certificate chain against the
// certificates of that folder. argv holds the arguments after the command word. The
// stored rows are checked from their XML bytes as stored. Writes what
// TextoDaVerificacao says for each invoice on stdout; a file, key or row that cannot
// be read is named on stderr with the reason. Exit status 0 when every signature is
// valid or absent, 1 when any is invalid or an input could not be read, 2 on a usage
// error.
int ComandoVerificar(int argc, char** argv);
