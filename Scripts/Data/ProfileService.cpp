/*
 * Owns the shared profile in memory and moves it between the file, the cloud text and the rest of
 * the game. Text passes through `Parse`, which either returns a repaired profile or throws, so a
 * bad one never replaces what is in memory. Writing goes through `PendingSaves`, which calls back
 * into `Write`.
 */
#include "Scripts/Data/ProfileService.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Storage.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Tavrin::Data {

using namespace Engine;

namespace {

Storage& Files() {
    return Platform::Get().storage;
}

PlayerProfile Parse(std::string_view json) {
    std::string reason;
    auto profile = Json::Read<PlayerProfile>(json, &reason);
    if (!profile)
        throw std::runtime_error(reason);
    profile->Repair();
    return std::move(*profile);
}

// Tries the numbers from 1 upwards, so files set aside earlier are kept.
std::string UnusedNameForDamagedFile() {
    for (int number = 1;; ++number) {
        std::string name = fmt::format("profile.damaged-{}.json", number);
        if (!Files().Exists(name))
            return name;
    }
}

} // namespace

PlayerProfile& ProfileService::Load() {
    if (cached)
        return *cached;
    // The fresh profile has to exist first: `ReadFile` assigns into it, and it is what remains if
    // there is no file or reading fails.
    cached.emplace();
    ReadFile();
    return *cached;
}

// Ends the life of the shared profile, so references to it must not be used until `Load` has built
// it again.
void ProfileService::Forget() {
    cached.reset();
    wasUnreadable = false;
    mustMoveFileAside = false;
}

void ProfileService::Save(const PlayerProfile& profile) {
    PlayerProfile& shared = Load();
    if (&profile != &shared)
        shared = profile;
    shared.bestElo = std::max(shared.bestElo, shared.rank);
    // The shared profile has changed by now, but without the storage nothing is written and
    // `OnSaved` is not raised.
    if (!Files().IsHeld()) {
        Log::Warning("Profile not saved: another copy of the game holds it");
        return;
    }
    try {
        PendingSaves::Write(FileName, Write);
    } catch (const std::exception& failure) {
        Log::Error("Failed to save profile: {}", failure.what());
    }
    OnSaved.Raise(shared);
}

PlayerProfile& ProfileService::ReplaceFromJson(std::string_view json) {
    PlayerProfile& shared = Load();
    if (json.empty())
        return shared;
    try {
        // `Parse` finishes before the assignment, so text that fails to parse leaves the shared
        // profile untouched.
        shared = Parse(json);
        PendingSaves::Write(FileName, Write);
    } catch (const std::exception& failure) {
        Log::Warning("Cloud profile unusable, keeping local: {}", failure.what());
    }
    return shared;
}

PlayerProfile& ProfileService::Reload() {
    PlayerProfile& shared = Load();
    // Resets in place to keep references good. Without this the old progress would survive when
    // there is no file.
    shared = PlayerProfile{};
    ReadFile();
    return shared;
}

std::string ProfileService::FilePath() {
    return Files().PathOf(FileName);
}

bool ProfileService::WasUnreadable() {
    // The flag is set by the first read, so that has to have happened.
    Load();
    return wasUnreadable;
}

// Into the shared profile, which is fresh when this is called.
void ProfileService::ReadFile() {
    try {
        if (const auto text = Files().Read(FileName))
            *cached = Parse(*text);
    } catch (const std::exception& failure) {
        Log::Warning("Failed to load profile, starting fresh: {}", failure.what());
        // The first flag remains as the answer for `WasUnreadable`; the second is cleared once the
        // file has been moved.
        wasUnreadable = mustMoveFileAside = true;
    }
}

// While an unreadable file cannot be moved aside, every write fails with it.
void ProfileService::Write() {
    if (mustMoveFileAside && Files().Exists(FileName))
        Files().Rename(FileName, UnusedNameForDamagedFile());
    mustMoveFileAside = false;
    // The text is made from the shared profile at the moment of writing, so a later attempt stores
    // the newest state.
    Files().Write(FileName, Json::Write(Load(), Json::Layout::Indented));
}

} // namespace Tavrin::Data
