/*
 * Runs file writes and keeps the refused ones as callbacks, one for each file name. Frame retries
 * them at intervals, while TryNow, AskToQuit and the storage's hook retry them at once. All
 * retries go through Write, which removes an entry on success and puts it back on failure. Whether
 * this copy holds the storage's lease decides if a failed write is kept or dropped.
 */
#include "Engine/Platform/PendingSaves.h"

#include "Engine/Foundation/Log.h"

#include <algorithm>

namespace Tavrin::Engine {

PendingSaves::PendingSaves(Storage& hostStorage) : storage(hostStorage) {
    storage.beforeLettingGo = [] { LetGo(); };
}

PendingSaves::~PendingSaves() {
    // The hook reaches this object through Get(), so it must not stay set once the object is gone.
    storage.beforeLettingGo = nullptr;
}

void PendingSaves::Write(const std::string& name, const Writer& write) {
    PendingSaves& self = Get();
    try {
        write();
    } catch (const std::exception& failure) {
        // Keeping the write does not hide the failure: callers still have to handle the exception.
        self.Keep(name, write, failure);
        throw;
    }
    // A write of the newest text leaves nothing of that file to try again.
    std::erase_if(self.waiting, [&](const Waiting& entry) { return entry.name == name; });
}

void PendingSaves::Keep(const std::string& name, const Writer& write, const std::exception& failure) {
    // Runs before the lease check, so an older entry for the file goes even when the new one is
    // not kept.
    std::erase_if(waiting, [&](const Waiting& entry) { return entry.name == name; });
    if (!HeldHere())
        return;
    const auto* refusal = dynamic_cast<const Storage::Refusal*>(&failure);
    lastFault = refusal ? refusal->fault : Storage::Fault::Other;
    waiting.push_back({name, write});
    gaveWay = false;
    // A new refusal restarts the interval for every waiting file.
    sinceLastTry = 0;
}

bool PendingSaves::AnyWaiting() {
    return !Get().waiting.empty();
}

Storage::Fault PendingSaves::Fault() {
    return AnyWaiting() ? Get().lastFault : Storage::Fault::Other;
}

bool PendingSaves::TryNow() {
    return Get().TryAll();
}

// Another copy that has taken the storage since holds the newest files, and this copy's wait for nothing.
bool PendingSaves::TryAll() {
    sinceLastTry = 0;
    if (waiting.empty())
        return true;
    if (!HeldHere()) {
        Log::Warning("Unsaved progress dropped: another copy of the game holds the storage");
        waiting.clear();
        gaveWay = true;
        return true;
    }
    // Loops over a copy, because Write erases from and appends to the waiting list. A failure
    // needs no handling here, as Keep has already put the entry back.
    for (const Waiting& entry : std::vector(waiting)) {
        try {
            Write(entry.name, entry.write);
            Log::Info("Saved {} at last", entry.name);
        } catch (const std::exception&) {
        }
    }
    return waiting.empty();
}

// Run while the lease still counts as held, so the writes go through if the device takes them.
void PendingSaves::LetGo() {
    PendingSaves& self = Get();
    if (self.waiting.empty())
        return;
    for (const Waiting& entry : std::vector(self.waiting)) {
        try {
            Write(entry.name, entry.write);
            Log::Info("Saved {} before another copy of the game took the storage", entry.name);
        } catch (const std::exception& failure) {
            Log::Warning("Unsaved progress lost: {} could not be written before another copy of the game took the "
                         "storage: {}",
                         entry.name, failure.what());
        }
    }
    // Entries that failed again were put back by Keep; they are dropped so that no later retry
    // overwrites the other copy's files.
    if (!self.waiting.empty()) {
        self.waiting.clear();
        self.gaveWay = true;
    }
}

void PendingSaves::KeepUntilHeld(const std::string& name) {
    std::vector<std::string>& kept = Get().keptUntilHeld;
    if (std::find(kept.begin(), kept.end(), name) == kept.end())
        kept.push_back(name);
}

void PendingSaves::Release(const std::string& name) {
    std::erase(Get().keptUntilHeld, name);
}

bool PendingSaves::AskToQuit() {
    PendingSaves& self = Get();
    // Waiting writes get one more try before the player is asked anything. Names kept until the
    // storage is held are not tried here, and they alone are enough to raise the question.
    if (self.TryAll() && self.keptUntilHeld.empty())
        return true;
    // A second close while the question is up is the player's answer.
    if (self.quitAsked)
        self.quitConfirmed = true;
    self.quitAsked = true;
    return self.quitConfirmed;
}

bool PendingSaves::MayQuit() {
    const PendingSaves& self = Get();
    // Retries go on while the question is up, so the quit can become free without an answer.
    return self.quitConfirmed || (self.quitAsked && self.waiting.empty() && self.keptUntilHeld.empty());
}

void PendingSaves::Frame(float realSeconds) {
    if (gaveWay && storage.WatchedLease() == Storage::Lease::Held)
        gaveWay = false;
    if (waiting.empty())
        return;
    sinceLastTry += realSeconds;
    // With frames of 0.25 seconds the fourth one tries again; TryAll sets the count back to 0
    // whether or not the writes succeed.
    if (sinceLastTry >= RetryInterval)
        TryAll();
}

} // namespace Tavrin::Engine
