#pragma once

#include <functional>

namespace Tavrin::Core {

// The permission to track, which some platforms ask for before advertising starts. None of our hosts has such a prompt.
class AppTracking {
public:
    enum class Status { NotDetermined, Restricted, Denied, Authorized };

    static Status CurrentStatus() { return Status::Authorized; }
    static void Request(const std::function<void()>& onDone) {
        if (onDone)
            onDone();
    }
};

} // namespace Tavrin::Core
