#include "Scripts/Core/Services/ProfileHandover.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Preferences.h"
#include "Engine/Scene/Time.h"
#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/ProfileService.h"

namespace Tavrin::Core {

using namespace Engine;
using Lease = Storage::Lease;

void ProfileHandover::OnWake() {
    Storage& storage = Platform::Get().storage;
    storage.OnLeaseChanged.Subscribe(this, &ProfileHandover::Follow);
    if (storage.WatchedLease() != Lease::Held)
        Follow(storage.WatchedLease());
}

void ProfileHandover::Follow(Lease lease) {
    const bool held = lease == Lease::Held;
    if (held == heldHere)
        return;
    heldHere = held;
    if (held)
        TakeBack();
    else
        StandStill();
}

// The countdown before a match runs on game time too, so it waits as well.
void ProfileHandover::StandStill() {
    Log::Info("Another copy of the game holds the profile: this one saves nothing and stands still");
    GameManager* referee = GameManager::Instance();
    scaleBefore = Time::Scale();
    if (referee && referee->IsPlaying())
        referee->PauseGame();
    else
        Time::SetScale(0.0f);
}

// What the other copy stored is the newest progress; what this copy holds in memory may be older.
void ProfileHandover::TakeBack() {
    Log::Info("Playing here: the profile is read again");
    Preferences::Reload();
    Data::ProfileService::Reload();
    AccountService::Reload();
    GameManager* referee = GameManager::Instance();
    if (referee && referee->IsPlaying()) {
        referee->ResumeGame();
        Time::SetScale(scaleBefore);
    } else {
        MatchTeardown::Restart(false);
    }
}

} // namespace Tavrin::Core
