// queltra-cli: the archive's operations without a window, for scripts and tests.
#include <cstdio>
#include <cstring>

namespace {

int Uso() {
  std::fputs("uso: queltra-cli COMANDO [ARGUMENTOS]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Uso();
  std::fprintf(stderr, "queltra-cli: comando desconhecido: %s\n", argv[1]);
  return Uso();
}
