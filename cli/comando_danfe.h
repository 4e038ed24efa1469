// The command-line DANFE printer: one PDF per invoice, or one print job for them all,
// with the window's settings, from invoice files or from the stored rows of the
// archive. It needs no display.
#pragma once

// `danfe ARQUIVO...`, `danfe --chave CHAVE...` or `danfe --busca TEXTO`, with
// --pdf PASTA, --impressora NOME or both, and --copias N (1 to 999, with --impressora
// only), --cancelada, --protocolo TEXTO, --logo ARQUIVO, --usuario TEXTO and -j N
// (without --impressora). argv holds the arguments after the command word. Each PDF is
// PASTA/<key>-nfe.pdf. --impressora sends every invoice to the print queue NOME (its
// name compared without regard to case) as one job, each invoice numbered from page 1;
// the queue is checked before anything is done. A file, key or row that fails is
// reported on stderr with its name and the reason, and the others are still written
// and printed. Exit status 0; 1 when any failed, the archive could not be read, there
// is no print queue or print service, the queue is stopped or refused the job; 2 on a
// usage error, a queue name no queue has included (the message lists the queues).
int ComandoDanfe(int argc, char** argv);
