// The command-line entries to the archive: import a folder, search the stored
// invoices. Both read the same configuration as the window.
#pragma once

// `importar PASTA [--subpastas] [--parar-no-erro]`. argv holds the arguments after
// the command word. Exit status 0 when every file was imported or already stored, 1
// when any failed, the configuration or the server failed, or the server was lost part
// way (one message, "conexão com o servidor perdida: ...", and the counts so far), 2 on
// a usage error.
int ComandoImportar(int argc, char** argv);

// `buscar TEXTO [--pagina N]` or `buscar --todas [--pagina N]`: matching rows, one per
// line, CodXML, Chave, UF, AnoMes, CNPJ, NumNota separated by tabs, ordered by
// NumNota then CodXML; --pagina stops after the first N rows, as the grid's first
// page. With --emitente, --destinatario, --de, --ate, --valor-min or --valor-max (with
// or without TEXTO) only the rows meeting all of them, each line followed by EmitCNPJ,
// DestDoc, DhEmi (AAAA-MM-DDTHH:MM:SS) and VNF. argv holds the arguments after the
// command word. Exit status 0, 1 when the configuration or the server failed, 2 on a
// usage error. What another program stored is printed with its control characters
// escaped, so each row stays one line of its columns.
int ComandoBuscar(int argc, char** argv);

// `exportar (--todas | CRITÉRIO...) (--pasta PASTA | --zip ARQUIVO.zip)`: the stored
// XML of the selected rows, byte for byte, as <key>-nfe.xml files. Exit status 0, 1
// when a row or file failed (the others were written) or the server failed, 2 on a
// usage error.
int ComandoExportar(int argc, char** argv);
