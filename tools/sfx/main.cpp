/*
 * Picks single-file or batch rendering by argument count and exits with 2 for wrong usage, 1 for a
 * failure and 0 for success.
 */
#include <exception>
#include <iostream>
#include <string_view>

#include "batch.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: lrc-sfx RECIPE.json OUT.wav\n"
    "       lrc-sfx --all INDIR OUTDIR\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    if (argc == 4) {
      if (std::string_view(argv[1]) != "--all") {
        std::cerr << kUsage;
        return 2;
      }
      // Reducing nonzero results to 1 keeps a value such as 256 from becoming exit status 0 on
      // POSIX systems.
      return lrc::sfx::renderAll(argv[2], argv[3], std::cout, std::cerr) == 0 ? 0 : 1;
    }
    lrc::sfx::renderFile(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "lrc-sfx: " << e.what() << '\n';
    return 1;
  }
}
