#pragma once

#include "Engine/Platform/Storage.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Covers everything, advertisements too, while another copy of the game on this device holds the profile, or while
// this copy cannot tell whether one does, since this copy then saves nothing. It shows the lease on the device's
// storage as the app last checked it, and offers to play here instead: once the other copy has let go, the game goes
// on with what that copy stored (`Core::ProfileHandover`).
class ElsewhereNotice final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // Makes a canvas of its own, above every other.
    void BuildElsewhereNotice();

    // A copy that does not answer within this many real seconds is said not to.
    static constexpr float AnswerWait = 5;

private:
    void OnFrame(float dt) override;
    void OnShown() override;

    void OnHidden() override;

    void ShowLease(Engine::Storage::Lease lease);
    void ShowWaiting(float waited);
    void OnPlayHerePressed();

    Engine::Handle<Engine::Text> title;
    Engine::Handle<Engine::Text> body;
    Engine::Handle<Engine::Button> playHere;
    Engine::Handle<Engine::Text> status;
    float waitedForAnswer = 0;
    bool covering = false;
    bool cameraWasEnabled = true;
};

} // namespace Tavrin::UI
