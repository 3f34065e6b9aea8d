#pragma once

#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/Data/ProfileService.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Tests {

// The base of tests that play the whole game, as a host starts it.
class GameTest : public HostTest {
protected:
    // Starts the game, with whatever the host has been given.
    void Launch();
    // From a fresh start to the countdown of a practice match.
    void LaunchPractice();
    // The same, with a stored deck of five towers that cost 3 or 4.
    void LaunchTowerPractice(bool tutorialDone = true);
    // Waits the countdown out.
    void AwaitMatch();
    // Gives the device a stored profile. Call it before the launch.
    void StoreProfile(const Data::PlayerProfile& profile);

    static Core::GameManager& Referee() { return *Core::GameManager::Instance(); }
    static Core::GridManager& Board() { return *Core::GridManager::Instance(); }
    static Core::PlayerController& Player(Core::Team team) { return *Referee().GetController(team); }
    static Data::PlayerProfile& Profile() { return Data::ProfileService::Load(); }
    // As the file has it.
    Data::PlayerProfile StoredProfile() const;

    static Engine::Vec2 OnScreen(Core::Cell cell);
    // Taps a slot of the hand, then a cell of the board.
    void PlayCard(int slot, Core::Cell cell);
    void Resign();
    // Paints every cell for one side, which ends a running match by dominance.
    static void PaintBoard(Core::Team team);
};

} // namespace Tavrin::Tests
