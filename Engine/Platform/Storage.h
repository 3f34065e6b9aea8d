#pragma once

#include "Engine/Foundation/Event.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tavrin::Engine {

// The app's private, persistent folder of small text files. Every operation throws a `std::runtime_error` that says
// why when it fails; a write that the device refuses for a reason that the player can mend throws a `Refusal`.
//
// Copies of the app that run at once on one folder take turns with it: the copy that holds the folder reads and writes
// it, the others may read it but every write of theirs fails, until one of them takes the folder over. A host whose
// folder no other copy can open holds it always. The app checks the lease at the start of every frame (`Watch`), so
// a copy lets go between two frames whether or not it writes, and whatever it shows.
class Storage {
public:
    enum class Lease {
        Held,
        // Another copy holds the folder, or held it last.
        HeldElsewhere,
        // This copy has asked for the folder and is waiting for the copy that holds it to let go.
        Asked,
        // The copy that held the folder has ended and no copy holds it now; `TakeLease` takes it at once.
        Free,
        // What the copies take turns with cannot be used, so this copy cannot tell whether another one writes, and
        // writes nothing itself (`LeaseProblem` says why). `TakeLease` tries again.
        Unusable,
    };

    // Why the device refused a write, in the terms that the player can act on.
    enum class Fault {
        Other,
        // No room is left on the disk, or the browser's share of storage is used up.
        Full,
        // The folder or the file belongs to somebody else, or its permissions forbid writing.
        NotAllowed,
        // The folder lies on a disk that is mounted for reading only.
        ReadOnly,
    };

    class Refusal : public std::runtime_error {
    public:
        Refusal(Fault why, const std::string& what) : std::runtime_error(what), fault(why) {}

        Fault fault;
    };

    virtual ~Storage() = default;

    // Lets go of the folder as soon as another copy asks for it, so that no write of this copy follows the other's
    // first read. Cheap enough to ask every frame.
    virtual Lease CheckLease() { return Lease::Held; }
    // Asks the copy that holds the folder to let go of it, and takes it as soon as that copy has.
    virtual void TakeLease() {}
    // Why the folder cannot be taken turns with, or asked for, in a few words; empty while nothing is wrong.
    virtual std::string LeaseProblem() const { return {}; }

    bool IsHeld() { return CheckLease() == Lease::Held; }

    // Checks the lease, and tells `OnLeaseChanged` when it has changed since the last check of this kind.
    Lease Watch() {
        const Lease now = CheckLease();
        if (now != watched)
            OnLeaseChanged.Raise(watched = now);
        return now;
    }
    // As the last `Watch` found it, without asking again.
    Lease WatchedLease() const { return watched; }
    Event<Lease> OnLeaseChanged;

    // Run by the host just before this copy lets go of the folder to another copy that asked for it, while this
    // copy's writes still go through: the last moment to write what it holds and has not saved. The lease counts as
    // held while it runs.
    std::function<void()> beforeLettingGo;

    virtual bool Exists(const std::string& name) const = 0;
    // Nothing when there is no such file.
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    // Replaces the file whole and durably: whatever happens, it holds either the old text or the new one.
    virtual void Write(const std::string& name, std::string_view text) = 0;
    virtual void Rename(const std::string& from, const std::string& to) = 0;

    // Where the file is kept, in words that a person can follow.
    virtual std::string PathOf(const std::string& name) const = 0;

protected:
    // For a host to call where it is about to let go.
    void AboutToLetGo() {
        if (beforeLettingGo && !lettingGo) {
            lettingGo = true;
            beforeLettingGo();
            lettingGo = false;
        }
    }
    bool LettingGo() const { return lettingGo; }

private:
    Lease watched = Lease::Held;
    bool lettingGo = false;
};

} // namespace Tavrin::Engine
