// A file system of a few kilobytes, to meet a full disk for real: a tmpfs mounted on a
// folder of the test's own (which needs root, as the project's CI runs). Where it cannot
// be mounted, Motivo() says why, for the test to skip with. Tests that use it have
// "FullDisk" in their names: scripts/test lets them skip when it does not run as root.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace teste {

class DiscoPequeno {
 public:
  explicit DiscoPequeno(std::size_t bytes) {
#if defined(__linux__)
    std::string modelo = (std::filesystem::temp_directory_path() / "queltra-disco-XXXXXX").string();
    if (mkdtemp(modelo.data()) == nullptr) {
      motivo_ = std::string("no temporary folder: ") + std::strerror(errno);
      return;
    }
    pasta_ = modelo;
    const std::string opcoes = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", pasta_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opcoes.c_str()) != 0) {
      motivo_ = std::string("a tmpfs cannot be mounted here (root is needed): ") + std::strerror(errno);
      return;
    }
    montado_ = true;
#else
    static_cast<void>(bytes);
    motivo_ = "a small file system is mounted on Linux only";
#endif
  }
  ~DiscoPequeno() {
#if defined(__linux__)
    if (montado_) umount2(pasta_.c_str(), MNT_DETACH);
    std::error_code ignorado;
    if (!pasta_.empty()) std::filesystem::remove(pasta_, ignorado);
#endif
  }
  DiscoPequeno(const DiscoPequeno&) = delete;
  DiscoPequeno& operator=(const DiscoPequeno&) = delete;

  bool Montado() const { return montado_; }
  const std::string& Motivo() const { return motivo_; }
  const std::filesystem::path& Pasta() const { return pasta_; }

  // Takes every free byte, with a file that Liberar removes.
  void Encher() {
    std::FILE* arquivo = std::fopen((pasta_ / "enchimento").string().c_str(), "wb");
    if (arquivo == nullptr) return;
    const std::vector<char> bloco(4096, 'x');
    while (std::fwrite(bloco.data(), 1, bloco.size(), arquivo) == bloco.size() && std::fflush(arquivo) == 0) {
    }
    std::fclose(arquivo);
  }
  void Liberar() {
    std::error_code ignorado;
    std::filesystem::remove(pasta_ / "enchimento", ignorado);
  }

  // Gives the file system room for `bytes` in all (a tmpfs grows in place).
  bool Crescer(std::size_t bytes) {
#if defined(__linux__)
    const std::string opcoes = "size=" + std::to_string(bytes);
    return mount("tmpfs", pasta_.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV, opcoes.c_str()) == 0;
#else
    static_cast<void>(bytes);
    return false;
#endif
  }

 private:
  std::filesystem::path pasta_;
  bool montado_ = false;
  std::string motivo_;
};

}  // namespace teste
