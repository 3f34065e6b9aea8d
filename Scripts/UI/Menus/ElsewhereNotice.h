#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Covers everything, advertisements too, while another copy of the game on this device holds the profile, since this
// copy then saves nothing. It offers to play here instead: once the other copy has let go, the profile and the
// preferences are read again and the game starts over from its menus with them.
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

    void ShowWaiting(float waited);
    void OnPlayHerePressed();
    static void TakeOver();

    Engine::Handle<Engine::Button> playHere;
    Engine::Handle<Engine::Text> status;
    float waitedForAnswer = 0;
};

} // namespace Tavrin::UI
