#pragma once

#include "Engine/Foundation/Service.h"
#include "Engine/Platform/Storage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin::Engine {

// Keeps trying the writes that the device refused, so that no progress that the player was shown is lost in silence.
// Each file of the storage is written whole from what the game holds at the moment of writing, so trying a file again
// writes its newest text: the game writes it as soon as the device lets it, without waiting for another change.
//
// A write that fails while another copy of the app holds the storage is not kept: that copy's files are the newest,
// and the storage's lease says so to the player. When another copy asks for the storage, this copy tries what waits
// once more before it lets go (`Storage::beforeLettingGo`); what still fails then is lost, and said to be.
class PendingSaves : public Service<PendingSaves> {
public:
    // Real seconds between two tries of the writes that wait.
    static constexpr float RetryInterval = 1;

    // Writes the file whole from the newest state; throws when it fails.
    using Writer = std::function<void()>;

    explicit PendingSaves(Storage& hostStorage);
    ~PendingSaves();

    // Runs `write` now. When the device refuses it, keeps it in place of any earlier write of that file to be tried
    // again, and throws the failure on to the caller.
    static void Write(const std::string& name, const Writer& write);

    // Some progress is held only in memory.
    static bool AnyWaiting();
    // Why the last refused write failed. `Other` when nothing waits.
    static Storage::Fault Fault();
    // What waited was given up because another copy of the app took the storage, rather than written. Said until
    // this copy holds the storage again.
    static bool GaveWayToAnotherCopy() { return Get().gaveWay; }
    // Tries every write that waits once more, as this copy is about to let another have the storage, and gives up
    // what still fails.
    static void LetGo();
    // Tries every write that waits, at once. True when nothing waits any more.
    static bool TryNow();

    // What this copy holds only in memory until it holds the storage again, where nothing of it can be written
    // meanwhile, such as a sign-in that a backend accepted while another copy held the storage. Quitting while any is
    // kept is asked first, as with a refused write; `Release` once it is written or no longer wanted.
    static void KeepUntilHeld(const std::string& name);
    static void Release(const std::string& name);
    static bool AnyKeptUntilHeld() { return !Get().keptUntilHeld.empty(); }

    // Quitting while progress waits is first asked of the player (`QuitAsked`), who may quit anyway or stay. A host
    // calls `AskToQuit` when the player closes the app and quits once it answers true, at once or on a later frame.
    static bool AskToQuit();
    static bool QuitAsked() { return Get().quitAsked; }
    static void ConfirmQuit() { Get().quitConfirmed = true; }
    static void CancelQuit() { Get().quitAsked = false; }
    // The player confirmed, or nothing is left to lose since the quit was asked.
    static bool MayQuit();

    // Run by the `App` in each frame, with the frame's real length.
    void Frame(float realSeconds);

private:
    struct Waiting {
        std::string name;
        Writer write;
    };

    bool HeldHere() const { return storage.CheckLease() == Storage::Lease::Held; }
    bool TryAll();
    void Keep(const std::string& name, const Writer& write, const std::exception& failure);

    Storage& storage;
    std::vector<Waiting> waiting;
    std::vector<std::string> keptUntilHeld;
    Storage::Fault lastFault = Storage::Fault::Other;
    float sinceLastTry = 0;
    bool gaveWay = false;
    bool quitAsked = false;
    bool quitConfirmed = false;
};

} // namespace Tavrin::Engine
