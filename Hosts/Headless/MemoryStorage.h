#pragma once

#include "Engine/Platform/Storage.h"

#include <map>
#include <stdexcept>

namespace Tavrin::Hosts {

// Files that live in memory, and that can be made to fail. A test plays another copy of the app on the same folder
// by changing `lease` and the files.
class MemoryStorage final : public Engine::Storage {
public:
    // Another copy that asks for the folder is let go to at the next check.
    Lease CheckLease() override {
        if (anotherCopyAsks && lease == Lease::Held && !LettingGo()) {
            AboutToLetGo();
            lease = Lease::HeldElsewhere;
            anotherCopyAsks = false;
        }
        return lease;
    }

    void TakeLease() override {
        ++leaseRequests;
        if (lease == Lease::HeldElsewhere)
            lease = Lease::Asked;
        else if (lease == Lease::Free)
            lease = Lease::Held;
    }

    std::string LeaseProblem() const override { return leaseProblem; }

    bool Exists(const std::string& name) const override { return files.contains(name); }

    std::optional<std::string> Read(const std::string& name) const override {
        if (!Exists(name))
            return std::nullopt;
        FailIf(readFailure);
        return files.at(name);
    }

    void Write(const std::string& name, std::string_view text) override {
        FailIfNotHeld();
        if (!writeFailure.empty())
            throw Refusal(writeFault, writeFailure);
        files[name] = text;
    }

    void Rename(const std::string& from, const std::string& to) override {
        FailIfNotHeld();
        FailIf(Exists(from) ? writeFailure : "no such file");
        files[to] = files[from];
        files.erase(from);
    }

    std::string PathOf(const std::string& name) const override { return "memory/" + name; }

    std::map<std::string, std::string> files;
    // While one of these holds a reason, operations of its kind fail with it.
    std::string readFailure;
    std::string writeFailure;
    // What a failing write says the cause is.
    Fault writeFault = Fault::Other;
    Lease lease = Lease::Held;
    bool anotherCopyAsks = false;
    std::string leaseProblem;
    int leaseRequests = 0;

private:
    void FailIfNotHeld() const {
        if (lease != Lease::Held)
            throw std::runtime_error("another copy of the app holds the folder");
    }

    static void FailIf(const std::string& reason) {
        if (!reason.empty())
            throw std::runtime_error(reason);
    }
};

} // namespace Tavrin::Hosts
