#pragma once

#if __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace Tavrin::Engine {
namespace Coroutines = std::experimental;
}
#else
#include <coroutine>
namespace Tavrin::Engine {
namespace Coroutines = std;
}
#endif

#include <utility>

namespace Tavrin::Engine {

class Wait;

// A timed sequence, written as a coroutine that reads top to bottom. It does nothing until a component starts it or
// another routine awaits it. It can await any `Wait` or another routine, and destroying it releases what it holds.
// Take arguments by value and do not write one as a capturing lambda: a routine outlives the call that made it.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        const Wait* wait = nullptr;
        Routine* child = nullptr;

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        Coroutines::suspend_always initial_suspend() { return {}; }
        Coroutines::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Frame = Coroutines::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(frame, other.frame);
        return *this;
    }
    ~Routine() {
        if (frame)
            frame.destroy();
    }

    // Runs until the routine has to wait, or until its own code has set `stopped`. True once it has reached its end.
    bool Advance(const bool& stopped);

    bool await_ready() const { return false; }
    void await_suspend(Frame parent) { parent.promise().child = this; }
    void await_resume() const {}

private:
    explicit Routine(Frame coroutine) : frame(coroutine) {}

    Frame frame;
};

// Something that a routine can await. It is asked once a frame whether it is over.
class Wait {
public:
    virtual bool IsOver() const = 0;

    bool await_ready() const { return false; }
    void await_suspend(Routine::Frame routine) const { routine.promise().wait = this; }
    void await_resume() const {}

protected:
    ~Wait() = default;
};

} // namespace Tavrin::Engine
