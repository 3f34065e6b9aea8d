#pragma once

#include "Engine/Foundation/Handle.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Tavrin::Engine {

// Calls its handlers at once, in the order in which they subscribed. A handler may subscribe, unsubscribe, raise the
// event again or destroy it: one added during a raise waits for the next, and one removed is not called any more.
// A copy of an event has no handlers, so a clone never inherits subscriptions.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;

    // `handler` is a member function of the owner, or any callable. The subscription ends with the owner.
    template <class Owner, class Callable>
    void Subscribe(Owner* owner, Callable handler) {
        if constexpr (std::is_member_function_pointer_v<Callable>)
            Add({Callback(owner, handler), owner, true});
        else
            Add({std::move(handler), owner, true});
    }

    // For handlers that last as long as the event does.
    void Subscribe(Handler handler) { Add({std::move(handler), nullptr, false}); }

    // Removes every handler of `owner`.
    void Unsubscribe(const Object* owner) {
        if (!subscriptions)
            return;
        for (const auto& subscription : *subscriptions) {
            if (subscription->owner.Get() == owner)
                subscription->owner = nullptr;
        }
    }

    void Raise(Args... arguments) const {
        const std::shared_ptr<const List> snapshot = subscriptions;
        if (!snapshot)
            return;
        for (const auto& subscription : *snapshot) {
            if (subscription->IsLive())
                subscription->handler(arguments...);
        }
    }

private:
    struct Subscription {
        Handler handler;
        Handle<const Object> owner;
        bool isOwned;

        bool IsLive() const { return !isOwned || owner; }
    };
    using List = std::vector<std::shared_ptr<Subscription>>;

    // The list is replaced rather than changed, so a raise in progress keeps its own without copying it.
    void Add(Subscription added) {
        List next = subscriptions ? *subscriptions : List{};
        std::erase_if(next, [](const auto& subscription) { return !subscription->IsLive(); });
        next.push_back(std::make_shared<Subscription>(std::move(added)));
        subscriptions = std::make_shared<const List>(std::move(next));
    }

    std::shared_ptr<const List> subscriptions;
};

} // namespace Tavrin::Engine
