#include "Engine/Platform/PendingSaves.h"

#include "Engine/Foundation/Log.h"

#include <algorithm>

namespace Tavrin::Engine {

void PendingSaves::Write(const std::string& name, const Writer& write) {
    PendingSaves& self = Get();
    try {
        write();
    } catch (const std::exception& failure) {
        self.Keep(name, write, failure);
        throw;
    }
    // A write of the newest text leaves nothing of that file to try again.
    std::erase_if(self.waiting, [&](const Waiting& entry) { return entry.name == name; });
}

void PendingSaves::Keep(const std::string& name, const Writer& write, const std::exception& failure) {
    std::erase_if(waiting, [&](const Waiting& entry) { return entry.name == name; });
    if (!HeldHere())
        return;
    const auto* refusal = dynamic_cast<const Storage::Refusal*>(&failure);
    lastFault = refusal ? refusal->fault : Storage::Fault::Other;
    waiting.push_back({name, write});
    gaveWay = false;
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
    for (const Waiting& entry : std::vector(waiting)) {
        try {
            Write(entry.name, entry.write);
            Log::Info("Saved {} at last", entry.name);
        } catch (const std::exception&) {
        }
    }
    return waiting.empty();
}

bool PendingSaves::AskToQuit() {
    PendingSaves& self = Get();
    if (self.TryAll())
        return true;
    // A second close while the question is up is the player's answer.
    if (self.quitAsked)
        self.quitConfirmed = true;
    self.quitAsked = true;
    return self.quitConfirmed;
}

bool PendingSaves::MayQuit() {
    const PendingSaves& self = Get();
    return self.quitConfirmed || (self.quitAsked && self.waiting.empty());
}

void PendingSaves::Frame(float realSeconds) {
    if (waiting.empty())
        return;
    sinceLastTry += realSeconds;
    if (sinceLastTry >= RetryInterval)
        TryAll();
}

} // namespace Tavrin::Engine
