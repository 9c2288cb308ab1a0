#include "platform/png.hpp"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <thread>
#include <vector>

namespace lrc {

namespace {

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, std::size_t n) {
    put32(out, static_cast<uint32_t>(n));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(n + 4))));
}

// The whole file in memory; empty with `error` set on failure.
std::vector<unsigned char> encodePng(const SDL_Surface* s, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<unsigned char>{};
    };
    if (!s || s->format->BytesPerPixel != 4) return fail("not a 32-bit surface");
    const int w = s->w, h = s->h;
    const SDL_PixelFormat* f = s->format;
    // Filter type 1 ("Sub"): each byte minus the one a pixel to its left; flat areas become zeros.
    const std::size_t row = static_cast<std::size_t>(w) * 3 + 1;
    std::vector<unsigned char> raw(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        unsigned char* o = raw.data() + row * static_cast<std::size_t>(y);
        *o++ = 1;
        unsigned char pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < w; ++x) {
            Uint32 p = in[x];
            auto r = static_cast<unsigned char>((p & f->Rmask) >> f->Rshift);
            auto g = static_cast<unsigned char>((p & f->Gmask) >> f->Gshift);
            auto b = static_cast<unsigned char>((p & f->Bmask) >> f->Bshift);
            *o++ = static_cast<unsigned char>(r - pr);
            *o++ = static_cast<unsigned char>(g - pg);
            *o++ = static_cast<unsigned char>(b - pb);
            pr = r;
            pg = g;
            pb = b;
        }
    }
    // Strips of rows deflated on their own threads and joined into one zlib stream: each but
    // the last ends on a byte boundary (a sync flush), so they follow each other as they are.
    const int strips = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(1, h / 64));
    std::vector<std::vector<unsigned char>> parts(static_cast<std::size_t>(std::min(strips, 8)));
    std::vector<uLong> sums(parts.size());
    std::vector<int> ok(parts.size(), 0);
    auto work = [&](std::size_t i) {
        std::size_t rows = (static_cast<std::size_t>(h) + parts.size() - 1) / parts.size();
        std::size_t from = std::min(raw.size(), i * rows * row), to = std::min(raw.size(), (i + 1) * rows * row);
        z_stream z{};
        // Run-length matching: most of a frame is runs of one colour, which it finds at once.
        if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
        parts[i].resize(deflateBound(&z, static_cast<uLong>(to - from)) + 16);
        z.next_in = raw.data() + from;
        z.avail_in = static_cast<uInt>(to - from);
        z.next_out = parts[i].data();
        z.avail_out = static_cast<uInt>(parts[i].size());
        bool last = i + 1 == parts.size();
        int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok[i] = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
        parts[i].resize(z.total_out);
        deflateEnd(&z);
        sums[i] = adler32(adler32(0, nullptr, 0), raw.data() + from, static_cast<uInt>(to - from));
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < parts.size(); ++i) threads.emplace_back(work, i);
    work(0);
    for (auto& t : threads) t.join();
    std::vector<unsigned char> packed{0x78, 0x01};
    uLong sum = adler32(0, nullptr, 0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!ok[i]) return fail("deflate failed");
        packed.insert(packed.end(), parts[i].begin(), parts[i].end());
        std::size_t rows = (static_cast<std::size_t>(h) + parts.size() - 1) / parts.size();
        std::size_t from = std::min(raw.size(), i * rows * row), to = std::min(raw.size(), (i + 1) * rows * row);
        sum = adler32_combine(sum, sums[i], static_cast<z_off_t>(to - from));
    }
    put32(packed, static_cast<uint32_t>(sum));
    const std::size_t packedSize = packed.size();

    std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char ihdr[13];
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<unsigned char>(static_cast<uint32_t>(w) >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(h) >> (24 - 8 * i));
    }
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 2;   // RGB
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    chunk(out, "IHDR", ihdr, sizeof ihdr);
    chunk(out, "IDAT", packed.data(), packedSize);
    chunk(out, "IEND", nullptr, 0);

    return out;
}

bool writeBytes(std::FILE* fp, const std::vector<unsigned char>& out, std::string* error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(fp, &std::fclose);
    bool ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
    ok = std::fclose(f.release()) == 0 && ok;
    if (!ok && error) *error = "write failed";
    return ok;
}

}  // namespace

bool writePng(const SDL_Surface* s, const std::string& file, std::string* error) {
    std::vector<unsigned char> out = encodePng(s, error);
    if (out.empty()) return false;
    std::FILE* fp = std::fopen(file.c_str(), "wb");
    if (!fp) {
        if (error) *error = "cannot open for writing";
        return false;
    }
    return writeBytes(fp, out, error);
}

PngWriter::~PngWriter() { finish(); }

bool PngWriter::finish(std::string* error) {
    if (worker_.joinable()) worker_.join();
    std::lock_guard<std::mutex> hold(lock_);
    if (failure_.empty()) return true;
    if (error) *error = failure_;
    failure_.clear();
    return false;
}

bool PngWriter::write(const SDL_Surface* s, const std::string& file, std::string* error) {
    // An earlier failure is told now; this screenshot is still taken.
    std::string earlier;
    const bool before = finish(&earlier);
    if (!before && error) *error = earlier;
    auto fail = [&](const std::string& why) {
        if (error) *error = (before ? "" : earlier + "; ") + file + ": " + why;
        return false;
    };
    if (!s || s->format->BytesPerPixel != 4) return fail("not a 32-bit surface");
    // Opened here, so a path that cannot be written is told at once.
    std::FILE* fp = std::fopen(file.c_str(), "wb");
    if (!fp) return fail("cannot open for writing");
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format);
    if (!copy) {
        std::fclose(fp);
        return fail("out of memory");
    }
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4,
                    static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
    worker_ = std::thread([this, copy, fp, file] {
        std::string why;
        std::vector<unsigned char> out = encodePng(copy, &why);
        SDL_FreeSurface(copy);
        bool ok = out.empty() ? (std::fclose(fp), false) : writeBytes(fp, out, &why);
        out = {};
        // The encoder's buffers go back to the system, not to a heap that only grows.
        malloc_trim(0);
        if (!ok) {
            std::lock_guard<std::mutex> hold(lock_);
            failure_ = file + ": " + why;
        }
    });
    return before;
}

}  // namespace lrc
