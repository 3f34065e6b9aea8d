#pragma once

#include "Engine/Foundation/Object.h"

#include <cassert>
#include <functional>
#include <utility>

namespace Tavrin::Engine {

// A reference that does not own its object and is empty once that object has been freed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& object) : id(object.GetId()) {}
    Handle(T* object) : id(object ? object->GetId() : Object::Id{}) {}

    T* Get() const { return static_cast<T*>(Object::Find(id)); }
    explicit operator bool() const { return Object::Find(id) != nullptr; }

    T* operator->() const { return &**this; }
    T& operator*() const {
        assert(*this && "the handle is empty");
        return *Get();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return Object::Find(a.id) == Object::Find(b.id); }

private:
    Object::Id id;
};

// A callback that ends with its owner: it calls `method` on `owner`, with `bound` before the caller's own arguments,
// and does nothing once the owner is gone.
template <class Owner, class Method, class... Bound>
auto Callback(Owner* owner, Method method, Bound... bound) {
    return [owner = Handle<Owner>(owner), method, bound...](auto&&... arguments) {
        if (owner)
            std::invoke(method, *owner, bound..., std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace Tavrin::Engine
