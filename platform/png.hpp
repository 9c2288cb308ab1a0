// A quick PNG writer for screenshots: 8-bit RGB, each row filtered by its left
// neighbour, deflated fast in strips on several threads. The game's flat colours
// compress well that way at a small part of the time the default settings take.
#pragma once

#include <mutex>
#include <string>
#include <thread>

struct SDL_Surface;

namespace lrc {

/// Writes the surface (any 32-bit format SDL knows) as an RGB PNG; false with `error` set on failure.
bool writePng(const SDL_Surface* s, const std::string& file, std::string* error = nullptr);

/// Screenshots written while the game goes on: `write` opens the file, a thread deflates the
/// pixels where they are and writes them. One at a time.
class PngWriter {
public:
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter();

    /// Waits for the write under way, then starts this one; false with `error` set when the
    /// earlier write failed or this one cannot start. `s` is read on the thread: it must stay
    /// as it is until wait(), finish() or the next write. With `take` the writer frees it.
    bool write(const SDL_Surface* s, const std::string& file, std::string* error = nullptr, bool take = false);
    /// Waits for the write under way; its failure is kept for finish() or the next write.
    void wait();
    /// Waits for the write under way; false with `error` set when it failed.
    bool finish(std::string* error = nullptr);

private:
    std::thread worker_;
    std::mutex lock_;
    std::string failure_;  ///< the last write's failure, "file: why"; empty when it was written
};

}  // namespace lrc
