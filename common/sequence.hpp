// Timed sequences as C++20 coroutines:
//   Seq Demo2::intro() { co_await wait(6.0f); show(panel); }
// A sequence belongs to the component that started it; the engine resumes it on
// scaled time and ends it for good when its object is hidden or destroyed.
#pragma once

#include <coroutine>
#include <exception>

namespace lrc {

class Seq {
public:
    struct promise_type {
        double wakeAt = 0;      ///< scaled engine time at which to resume
        bool waitFrame = false; ///< resume on the next frame
        Seq get_return_object() { return Seq(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Seq() = default;
    explicit Seq(Handle h) : h_(h) {}
    Seq(Seq&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Seq(const Seq&) = delete;
    ~Seq() { reset(); }

    Handle release() { Handle h = h_; h_ = {}; return h; }

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

/// The engine's scaled clock, read when a wait begins.
double sequenceClock();

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept {
        h.promise().wakeAt = sequenceClock() + seconds;
        h.promise().waitFrame = true;  // never resumes in the frame that started the wait
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const noexcept {
        h.promise().wakeAt = 0;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

/// Wait `s` seconds of scaled game time.
inline WaitSeconds wait(float s) { return {s}; }
/// Wait until the next frame.
inline WaitFrame nextFrame() { return {}; }

}  // namespace lrc
