// Frame timings for the benchmarks (bench/level1.sh): with LRC_FRAME_LOG=FILE set, one
// line per main-loop frame, per scene load request and per screenshot, in wall-clock
// milliseconds. Off (and free) otherwise.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "common/engine.hpp"

namespace lrc {
class Display;
}

namespace lrc::app {

class FrameLog {
public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool on() const { return file_ != nullptr; }
    /// Marks the start of a frame's work (events, game frame, drawing).
    void begin();
    /// Ends the frame begun last: "frame T WORK_MS SCENE FIRST DRAWN STANDINS TEXTURE_KIB", and a
    /// "request T SCENE" line for each scene load requested meanwhile.
    void end(const Engine& e, const Display& d, bool drawn);
    /// "shot MS": a screenshot's whole cost, drawing and encoding.
    void shot(double ms);

    static double nowMs();

private:
    std::FILE* file_ = nullptr;
    double begun_ = 0;
    std::size_t logSeen_ = 0;
    long long sceneFrame_ = -1;
};

}  // namespace lrc::app
