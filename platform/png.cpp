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

// Filters rows [from, to) ("Sub": each byte minus the one a pixel to its left, so flat areas
// become zeros) a few at a time and deflates them as they come: the buffers stay small
// whatever the frame's size. All but the last strip end on a byte boundary (a sync flush),
// so the strips follow each other as they are in one zlib stream.
struct Strip {
    std::vector<unsigned char> out;
    uLong sum = 0;
    std::size_t bytes = 0;  // filtered bytes fed in
    bool ok = false;
};

void deflateRows(const SDL_Surface* s, int from, int to, bool last, Strip& st) {
    const int w = s->w;
    const SDL_PixelFormat* f = s->format;
    const std::size_t row = static_cast<std::size_t>(w) * 3 + 1;
    constexpr int kRows = 16;
    std::vector<unsigned char> in(row * kRows), buf(std::size_t(16) << 10);
    z_stream z{};
    // Run-length matching: most of a frame is runs of one colour, which it finds at once. It
    // looks one byte back, so a small window and hash do the same work in a tenth of the memory.
    if (deflateInit2(&z, 1, Z_DEFLATED, -12, 4, Z_RLE) != Z_OK) return;
    st.sum = adler32(0, nullptr, 0);
    bool ok = true;
    for (int y0 = from; y0 < to && ok; y0 += kRows) {
        const int y1 = std::min(to, y0 + kRows);
        unsigned char* o = in.data();
        for (int y = y0; y < y1; ++y) {
            auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            *o++ = 1;
            unsigned char pr = 0, pg = 0, pb = 0;
            for (int x = 0; x < w; ++x) {
                Uint32 p = px[x];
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
        const std::size_t n = static_cast<std::size_t>(o - in.data());
        st.sum = adler32(st.sum, in.data(), static_cast<uInt>(n));
        st.bytes += n;
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(n);
        const int flush = y1 < to ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        int rc = Z_OK;
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) ok = false;
            st.out.insert(st.out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
        } while (ok && (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END)));
        if (flush == Z_FINISH && rc != Z_STREAM_END) ok = false;
    }
    if (from >= to && last) {  // an empty last strip still ends the stream
        z.next_out = buf.data();
        z.avail_out = static_cast<uInt>(buf.size());
        ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
        st.out.insert(st.out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
    }
    deflateEnd(&z);
    st.ok = ok;
}

// The whole file in memory; empty with `error` set on failure.
std::vector<unsigned char> encodePng(const SDL_Surface* s, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<unsigned char>{};
    };
    if (!s || s->format->BytesPerPixel != 4) return fail("not a 32-bit surface");
    const int w = s->w, h = s->h;
    const int strips = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(1, h / 64));
    std::vector<Strip> parts(static_cast<std::size_t>(std::min(strips, 8)));
    const int rows = (h + static_cast<int>(parts.size()) - 1) / static_cast<int>(parts.size());
    auto work = [&](std::size_t i) {
        const int from = std::min(h, static_cast<int>(i) * rows), to = std::min(h, from + rows);
        deflateRows(s, from, to, i + 1 == parts.size(), parts[i]);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < parts.size(); ++i) threads.emplace_back(work, i);
    work(0);
    for (auto& t : threads) t.join();
    std::vector<unsigned char> packed{0x78, 0x01};
    uLong sum = adler32(0, nullptr, 0);
    for (const Strip& st : parts) {
        if (!st.ok) return fail("deflate failed");
        packed.insert(packed.end(), st.out.begin(), st.out.end());
        sum = adler32_combine(sum, st.sum, static_cast<z_off_t>(st.bytes));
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
    wait();
    std::lock_guard<std::mutex> hold(lock_);
    if (failure_.empty()) return true;
    if (error) *error = failure_;
    failure_.clear();
    return false;
}

bool PngWriter::write(const SDL_Surface* s, const std::string& file, std::string* error, bool take) {
    // An earlier failure is told now; this screenshot is still taken.
    std::string earlier;
    const bool before = finish(&earlier);
    if (!before && error) *error = earlier;
    auto drop = [&] {
        if (take) SDL_FreeSurface(const_cast<SDL_Surface*>(s));
    };
    auto fail = [&](const std::string& why) {
        drop();
        if (error) *error = (before ? "" : earlier + "; ") + file + ": " + why;
        return false;
    };
    if (!s || s->format->BytesPerPixel != 4) return fail("not a 32-bit surface");
    // Opened here, so a path that cannot be written is told at once.
    std::FILE* fp = std::fopen(file.c_str(), "wb");
    if (!fp) return fail("cannot open for writing");
    // Read where it is, not copied: a frame is 8 MiB, and the caller waits before drawing again.
    worker_ = std::thread([this, s, fp, file, take] {
        std::string why;
        std::vector<unsigned char> out = encodePng(s, &why);
        if (take) SDL_FreeSurface(const_cast<SDL_Surface*>(s));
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

void PngWriter::wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace lrc
