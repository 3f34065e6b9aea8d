#pragma once

#include "Engine/Platform/Screen.h"
#include "Scripts/Data/ProfileService.h"
#include "Tests/Game/GameTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tavrin::Tests {

// A phone on which the menus are looked at.
struct Display {
    const char* name;
    Engine::Window window;

    // Names a case of a test that runs on each display.
    static std::string NameOf(const testing::TestParamInfo<Display>& info) { return info.param.name; }
};

// One of common shape, and a tall one with a notch.
inline const Display Displays[] = {
    {"Standard", {.size = {1080, 1920}}},
    {"Tall", {.size = {1080, 2400}, .insets = {.top = 130, .bottom = 60}}},
};

// The whole game, opened on its menus.
class MenuTest : public GameTest {
protected:
    using Texts = std::vector<std::string>;

    // A first start, and on from the login screen to home as a guest, who then has 300 coins.
    void EnterAsGuest();
    // From the login screen, through a backend that accepts anybody.
    void SignInAs(const std::string& name);

    // Wheels the deck editor's list until the card's row is in full view, and returns the row's path.
    std::string ScrollToRow(const std::string& cardName);
    // Sits through the advertisement that is showing.
    void WatchAd();

    // The names of the screens and overlays that are shown.
    static Texts OpenScreens();
    // The sound effects since the last call, each with its volume: "click 0.6".
    Texts TakeSounds();
    static bool IsPressable(std::string_view path);
    // A sentence for every widget of a shown screen that reaches above or below the safe area, into a notch or a
    // system bar, and so may not be seen or tapped there. Only the root and its picture are meant to go there.
    static Texts OutsideSafeArea(const Engine::SceneObject& screen);
};

} // namespace Tavrin::Tests
