#pragma once

#include <cassert>

namespace Tavrin::Engine {

// The base of the engine's one-of-a-kind systems. The `App` owns them; while one lives, its static operations reach it
// from anywhere, so game code passes no context around.
template <class T>
class Service {
public:
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    static T& Get() {
        assert(instance && "no App is running");
        return static_cast<T&>(*instance);
    }

protected:
    Service() {
        assert(!instance && "only one App can run at a time");
        instance = this;
    }
    ~Service() { instance = nullptr; }

private:
    static inline Service* instance = nullptr;
};

} // namespace Tavrin::Engine
