// Breaking the DANFE's long texts into the lines of a memo box of a fixed width in
// characters. Text is UTF-8 and every count is in code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace danfe {

// The 1-based position, in characters, of the last c in texto; 0 when there is none.
std::size_t BuscaDireita(char32_t c, std::string_view texto);

// Appends texto to memo in lines of at most largura characters. A ";" ends its line
// (and stays at its end); otherwise a line breaks after the last blank of the next
// largura characters, or is cut hard at largura when they hold no blank, and the text
// that fits whole (largura + 1 characters or fewer) goes as it is. One blank at the
// start of a line is dropped, even when nothing else is left of it. Every character
// is placed, however many lines it takes. A width below 1 places nothing.
void InsereLinhas(std::string_view texto, int largura, std::vector<std::string>& memo);

}  // namespace danfe
