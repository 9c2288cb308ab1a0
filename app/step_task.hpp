// The script runner's commands as coroutines that can stop after any frame: in the browser
// the page runs one frame per animation frame, and the runner's place is kept in between.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace lrc::app {

/// A chain of steps awaiting one another: the innermost is the one to resume next.
/// (No handle is returned from an await_suspend: that transfer needs tail calls, which the
/// web toolchain's target lacks; resumeChain climbs from a finished step to its caller.)
struct StepChain {
    std::coroutine_handle<> leaf;
    /// Stop after every frame; otherwise a resume runs straight through to the end.
    bool stepwise = false;
    bool stopped = false;  ///< the latest resume stopped after a frame
};

/// A lazily started coroutine returning T, awaited by another step or driven as a chain's root.
template <class T>
class [[nodiscard]] Step {
public:
    struct promise_type {
        T value{};
        std::coroutine_handle<> parent;
        StepChain* chain = nullptr;
        std::exception_ptr error;

        Step get_return_object() { return Step(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Done: whoever resumed this step goes on, and its caller is the chain's next.
        struct Final {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.chain) p.chain->leaf = p.parent;
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(T v) { value = std::move(v); }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Step(Step&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Step& operator=(Step&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step() {
        if (h_) h_.destroy();
    }

    // Awaited by another step: runs inside the caller's chain, and the caller goes straight
    // on when it finished without stopping.
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> caller) {
        promise_type& p = h_.promise();
        p.parent = caller;
        p.chain = caller.promise().chain;
        p.chain->leaf = h_;
        h_.resume();
        return !h_.done();
    }
    T await_resume() { return take(); }

    /// As the root of `chain`: the first resume starts it.
    void root(StepChain& chain) {
        h_.promise().chain = &chain;
        chain.leaf = h_;
    }
    bool done() const { return !h_ || h_.done(); }
    /// The returned value once done (rethrowing what the step threw).
    T take() {
        promise_type& p = h_.promise();
        if (p.error) std::rethrow_exception(p.error);
        return std::move(p.value);
    }

private:
    explicit Step(Handle h) : h_(h) {}
    Handle h_;
};

/// `co_await AfterFrame{}` once a frame was run: the chain stops here when stepwise.
struct AfterFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        StepChain* c = h.promise().chain;
        if (!c || !c->stepwise) return false;
        c->leaf = h;
        c->stopped = true;
        return true;
    }
    void await_resume() const noexcept {}
};

/// Resumes the chain's innermost step, and each caller in turn as steps finish: returns
/// after the next frame (stepwise) or once the root is done.
inline void resumeChain(StepChain& chain) {
    chain.stopped = false;
    while (chain.leaf && !chain.stopped) chain.leaf.resume();
}

}  // namespace lrc::app
