// Automation scripts and checks as typed by hand.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Copied by length, since the input has no terminating zero.
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)lrc::app::parseScript(text);
    // parseCheck below gets the first line; without a newline, find gives npos and substr takes
    // the whole text.
    std::string error;
    (void)lrc::app::parseCheck(text.substr(0, text.find('\n')), error);
    (void)lrc::app::parseNumber(text.substr(0, 40));
    return 0;
}
