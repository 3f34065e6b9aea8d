/*
 * Drives a coroutine from one await to the next, and an awaited routine to its end before its
 * parent resumes.
 */
#include "Engine/Foundation/Routine.h"

namespace Tavrin::Engine {

bool Routine::Advance(const bool& stopped) {
    promise_type& promise = frame.promise();
    while (!frame.done()) {
        if (stopped || (promise.wait && !promise.wait->IsOver()))
            return false;
        if (promise.child && (!promise.child->Advance(stopped) || stopped))
            return false;
        // Cleared first, because the resumed code may set either one again at its next await.
        promise.wait = nullptr;
        promise.child = nullptr;
        frame.resume();
    }
    return true;
}

} // namespace Tavrin::Engine
