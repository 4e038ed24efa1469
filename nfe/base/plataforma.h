// What the program asks of the operating system, in the one place that knows which
// system it runs on: where its own executable is, whether a stream is a person's
// terminal, how freed memory is kept, and how written bytes reach the disk. Every
// other file is the same on Linux and Windows.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace nfe {

// The running executable's file, absolute; empty when the system does not say.
// Configuration files sit beside it, and worker processes are started from it.
std::filesystem::path CaminhoDoExecutavel();

// The folder of CaminhoDoExecutavel(), or "." when the system does not say.
std::filesystem::path PastaDoExecutavel();

// The path as UTF-8 text, whatever the system's own file-name encoding (Windows keeps
// names as UTF-16 and its narrow conversion is the ANSI code page, which loses
// characters).
std::string TextoDoCaminho(const std::filesystem::path& caminho);

// The path a UTF-8 text names. Text inside the program is UTF-8, but a narrow file
// name given to the standard streams is read in the ANSI code page on Windows, so a
// name with "ç" or "ã" is not found; this path carries the right characters there.
std::filesystem::path CaminhoDoTexto(std::string_view texto);

// The whole content of the regular file (or link to one) that the UTF-8 text caminho
// names, byte for byte. Its kind is checked before the first byte is read, so a FIFO
// with no writer, which would block a reader forever, or a device that never ends is
// refused at once: ErroArquivoNaoComum. A folder, and every failure to open or read,
// raise std::system_error with the system's error (EISDIR for a folder) and caminho as
// its text.
std::string LerArquivoInteiro(const std::string& caminho);
// LerArquivoInteiro of at most the first `limite` bytes (fewer when the file is
// shorter), with the same checks and errors.
std::string LerInicioDoArquivo(const std::string& caminho, std::size_t limite);

// Whether the stream writes to a terminal (a console on Windows), where progress can
// be redrawn in place; false for files and pipes.
bool EhTerminal(std::FILE* fluxo);

// Programs that write one document after another keep freed memory for the next one
// instead of handing it back to the system after each (the round trips cost page
// faults and zero-filling that were a third of a batch's time). Freed memory stays in
// the process up to limiteDevolucao bytes; a non-zero limiteMapeamento also serves
// blocks up to that size from the heap, not from separate mappings that are returned
// at once. Only the GNU C library has these knobs; elsewhere the call does nothing.
// Call once, early.
void ManterMemoriaLiberada(std::size_t limiteDevolucao, std::size_t limiteMapeamento = 0);

// Opens caminho to write it from its start (created, or emptied), binary, with the
// name's characters right on every system; null and errno set when it cannot be.
std::FILE* AbrirParaGravar(const std::filesystem::path& caminho);

// Hands the stream's buffered bytes to the system and waits until its data is on the
// disk (fdatasync on Linux, _commit, that is FlushFileBuffers, on Windows). False when
// either step fails.
bool GravarNoDisco(std::FILE* arquivo);

// Waits until the data of the file at caminho (written and closed by any code) is on
// the disk; the system's error when it cannot.
std::error_code GravarArquivoNoDisco(const std::filesystem::path& caminho);

// Whether GravarSistemaDeArquivosNoDisco can make many files durable at once. Where it
// cannot (Windows: a volume is flushed only by an administrator), each file is made
// durable by GravarNoDisco as it is written.
bool SincroniaPorSistemaDeArquivos();

// Waits until every file written so far on the file system that holds pasta has its
// data on the disk (syncfs on Linux), then makes pasta's own entries durable (a rename
// into it survives a power cut). One call for a batch of files instead of one wait per
// file. The system's error when a step fails (ENOSYS where there is no such call).
std::error_code GravarSistemaDeArquivosNoDisco(const std::filesystem::path& pasta);

// Makes pasta's entries (files created, renamed or removed in it) durable; the
// system's error when it cannot. Nothing to do where the file system does it by
// itself (Windows).
std::error_code GravarPastaNoDisco(const std::filesystem::path& pasta);

// This process's identifier, and whether a process with identificador is running now
// (a temporary file named after a process that is gone is a leftover of a run that
// died).
long IdDoProcesso();
bool ProcessoVivo(long identificador);

}  // namespace nfe
