/*
 * Writes frame timings as text lines while a log file is open, and does nothing otherwise. Each
 * frame needs begin before end, which measures the time between them and also reports the scene
 * loads logged since the last end.
 */
#include "app/frame_log.hpp"

#include <cstdlib>

#include "common/log.hpp"
#include "platform/display.hpp"

namespace lrc::app {

FrameLog::FrameLog() {
    const char* path = std::getenv("LRC_FRAME_LOG");
    if (path && *path) file_ = std::fopen(path, "w");
    // Entries logged before this point are not reported.
    logSeen_ = eventLog().end();
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

double FrameLog::nowMs() {
    using namespace std::chrono;
    // The steady clock has no fixed starting point, so only differences between readings mean
    // anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void FrameLog::begin() {
    if (file_) begun_ = nowMs();
}

void FrameLog::end(const Engine& e, const Display& d, bool drawn) {
    if (!file_) return;
    double t = nowMs();
    const auto& log = eventLog().entries();
    const std::size_t dropped = eventLog().dropped();
    // logSeen_ also counts entries since dropped from the log: 120 seen with 100 dropped resumes
    // at index 20, and 90 seen resumes at 0.
    for (std::size_t i = logSeen_ > dropped ? logSeen_ - dropped : 0; i < log.size(); ++i)
        if (log[i].kind == "load") std::fprintf(file_, "request %.3f %s\n", t, log[i].text.c_str());
    logSeen_ = eventLog().end();
    // The first frame of a scene is the one that ran its starts: the scene was built before it.
    bool first = e.sceneLoadedFrame() != sceneFrame_ && e.frameCount() > e.sceneLoadedFrame();
    // Remembered so that each load marks one frame only.
    if (first) sceneFrame_ = e.sceneLoadedFrame();
    const DisplayStats s = d.stats();
    std::fprintf(file_, "frame %.3f %.3f %s %d %d %d %zu\n", t, t - begun_,
                 e.activeScene().empty() ? "-" : e.activeScene().c_str(), first ? 1 : 0, drawn ? 1 : 0,
                 s.standIns, s.textureBytes >> 10);
}

void FrameLog::shot(double ms) {
    if (file_) std::fprintf(file_, "shot %.3f\n", ms);
}

}  // namespace lrc::app
