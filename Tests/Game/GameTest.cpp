/*
 * Takes the game from launch to a running practice match by tapping the buttons a player would
 * tap, so that tests begin from real screens. Only the stored profile and the painted board go
 * around the taps, by writing to the host's storage and to the grid.
 */
#include "Tests/Game/GameTest.h"

#include "Engine/Graphics/Camera.h"
#include "Scripts/Bootstrap/MainScene.h"

namespace Tavrin::Tests {

using namespace Engine;

void GameTest::Launch() {
    host.Start(Bootstrap::BuildMainScene);
}

void GameTest::LaunchPractice() {
    Launch();
    // The login screen is passed only when it comes up, so the steps also serve a launch that goes
    // past it.
    if (IsShown("LoginScreen"))
        Tap("GuestButton");
    Tap("PlayButton");
}

void GameTest::LaunchTowerPractice(bool tutorialDone) {
    Data::PlayerProfile profile;
    profile.deck = profile.unlockedCards = {"Cannon Tower", "Gun Tower", "Shotgun Tower", "Hornet Tower", "Flak Tower"};
    profile.tutorialDone = tutorialDone;
    StoreProfile(profile);
    LaunchPractice();
}

void GameTest::AwaitMatch() {
    ASSERT_TRUE(host.RunUntil([] { return Referee().IsPlaying(); }, 10));
}

void GameTest::StoreProfile(const Data::PlayerProfile& profile) {
    host.storageInUse->Write(Data::ProfileService::FileName, Json::Write(profile));
}

Data::PlayerProfile GameTest::StoredProfile() const {
    return Json::Read<Data::PlayerProfile>(host.storageInUse->Read(Data::ProfileService::FileName).value()).value();
}

Vec2 GameTest::OnScreen(Core::Cell cell) {
    return Camera::Main()->WorldToScreen(Board().GridToWorldPosition(cell));
}

void GameTest::PlayCard(int slot, Core::Cell cell) {
    Tap(fmt::format("CardSlot{}", slot));
    host.Tap(OnScreen(cell));
}

void GameTest::Resign() {
    Tap("SettingsButton");
    Tap("ResignButton");
}

void GameTest::PaintBoard(Core::Team team) {
    constexpr float WholeBoard = 50.0f;
    for (const Core::Tile* tile : Board().GetTilesInRadius({0, 0}, WholeBoard))
        Board().SetTileOwner(tile->GridPosition, team);
    // The owners were set directly on the grid, so the territory is updated by hand, once, after
    // the last tile.
    Referee().Territory()->ForceUpdate();
}

} // namespace Tavrin::Tests
