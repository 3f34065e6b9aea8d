/*
 * Builds the home screen once, then rewrites its texts and the sign-in button from the profile and
 * the account state. RefreshHome does the rewriting, both when the screen opens and when a cloud
 * copy is adopted while it is open. The sign-in button is the one part that also changes per
 * frame: RefreshAuthButton sets its look and reserves room for the pulse, while OnFrame sets its
 * scale. The destination buttons hand over to the other menus, apart from practice, which calls
 * the action given to the constructor.
 */
#include "Scripts/UI/Menus/HomeScreen.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Graphics/Resources.h"
#include "Engine/Scene/Time.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/RankTiers.h"

#include <fmt/format.h>

#include <cmath>

namespace Tavrin::UI {

using namespace Engine;
using Core::AccountService;

namespace {

// The button's scale swings between 0.95 and 1.05. PulsePeak is derived from the same depth, so
// the room kept for the button follows when the depth changes.
constexpr double PulseDepth = 0.05;
constexpr auto PulsePeak = static_cast<float>(1.0 + PulseDepth);

constexpr Vec2 BadgeAt{-190, -770};
constexpr Vec2 BadgeSize{58, 58};
constexpr Vec2 RankAt{40, -770};
constexpr Vec2 RankBox{500, 52};
constexpr float RankFont = 36;
// The rank line is centred in a box that reaches under the badge, so a long line is set smaller to stay clear of it.
constexpr float RankGapToBadge = 10;
// The badge's right edge is at -190 + 29 = -161, which is 201 left of the line's centre. Less the
// gap of 10 that leaves 191 on that side, and a centred line takes as much on the other, so it may
// be 382 wide.
constexpr float RankLineRoom = 2 * (RankAt.x - (BadgeAt.x + BadgeSize.x / 2) - RankGapToBadge);
// One full swell takes 2π / 5, about 1.26 seconds.
constexpr double PulseRadiansPerSecond = 5.0;

// What sets the two states of the account button apart. RefreshAuthButton applies every field, so
// nothing of the other state lingers.
struct AuthLook {
    const char* label;
    float font;
    Color labelColor;
    Color background;
    Vec2 size;
};

const AuthLook SignOutLook{"SIGN OUT", 30, White, {0.2f, 0.22f, 0.3f, 1}, {340, 84}};
const AuthLook SignInLook{"SIGN IN — SAVE YOUR PROGRESS", 34, UiKit::InkOnGold, UiKit::Gold, {560, 110}};

} // namespace

// Handles are kept for the parts that change later. The texts given here are placeholders until
// RefreshHome runs.
void HomeScreen::BuildHome(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "HomeScreen", 1);
    layout.AddLogo(560, 760, 360);
    accountText = layout.Text("Account", "Guest",
                              {.at = {0, 300}, .size = {900, 50}, .font = 34, .color = UiKit::TextDim, .shadow = 3});
    dailyBonusText = layout.Text("DailyBonus", "",
                                 {.at = {0, 245}, .size = {900, 44}, .font = 30, .color = UiKit::Gold, .shadow = 3});
    BuildCoinsChip(layout);
    BuildDestinations(layout);
    // Adopting a cloud copy can change the coins, rank and record on show, so the screen listens
    // for it from the time it is built.
    AccountService::OnCloudCopyAdopted.Subscribe(this, &HomeScreen::RefreshIfShown);
    rankBadge = layout.Picture("RankBadge",
                               {.at = BadgeAt, .size = BadgeSize, .sprite = Resources::LoadSprite("Art/units/badge")});
    rankText = layout.Text("RankText", "", {.at = RankAt, .size = RankBox, .font = RankFont, .shadow = 3});
    recordText = layout.Text(
        "Record", "", {.at = {0, -822}, .size = {1000, 44}, .font = 27, .color = {0.65f, 0.7f, 0.78f, 1}, .shadow = 3});

    const Button& auth =
        layout.Button("AuthButton", "SIGN IN", {.at = {0, -893}, .size = {560, 96}, .font = 34, .color = UiKit::Gold},
                      Callback(this, &HomeScreen::OnAuthPressed));
    // The button's label, rectangle and image are kept separately because signing in or out
    // changes all three, and OnFrame scales the rectangle's owner.
    authButtonLabel = UiKit::LabelOf(auth);
    authRect = auth.Owner().Get<LayoutRect>();
    authImage = auth.Owner().Get<Image>();
}

void HomeScreen::BuildCoinsChip(const MenuLayout& layout) {
    Image& panel = UiKit::CreatePanel(layout.Element(), "CoinsChip",
                                      {.anchors = Anchor::TopRight,
                                       .at = {-185, -80},
                                       .size = {300, 84},
                                       .color = UiKit::PanelDark.WithAlpha(0.95f)});
    const MenuLayout chip(panel);
    chip.Picture("Coin", {.anchors = Anchor::Left,
                          .at = {50, 0},
                          .size = {52, 52},
                          .color = UiKit::Gold,
                          .sprite = UiKit::CircleSprite()});
    coinsText = chip.Text("Amount", "0", {.at = {28, 2}, .size = {180, 60}, .font = 40, .shadow = 3});
}

void HomeScreen::BuildDestinations(const MenuLayout& layout) {
    // Ties each button to a member function of this screen. The lambda captures by reference,
    // which is fine because it is used up before this function returns; the button keeps the
    // Callback, not the lambda.
    const auto add = [&](const char* name, const char* label, void (HomeScreen::*handler)(), const ButtonLook& look) {
        layout.Button(name, label, look, Callback(this, handler));
    };
    add("RankedButton", "RANKED MATCH", &HomeScreen::OnRankedPressed,
        {.at = {0, -20}, .size = {560, 150}, .font = 56, .color = {0.85f, 0.55f, 0.12f, 1}});
    add("PlayButton", "PRACTICE", &HomeScreen::OnPracticePressed,
        {.at = {0, -185}, .size = {560, 125}, .font = 46, .color = UiKit::Green});
    add("PacksButton", "CARD PACKS", &HomeScreen::OnPacksPressed,
        {.at = {-230, -350}, .size = {420, 120}, .font = 38, .color = MenuLayout::Purple});
    add("DeckButton", "MY DECK", &HomeScreen::OnDeckPressed,
        {.at = {230, -350}, .size = {420, 120}, .font = 38, .color = UiKit::Blue});
    add("QuestsButton", "DAILY QUESTS", &HomeScreen::OnQuestsPressed,
        {.at = {-230, -470}, .size = {420, 100}, .font = 34, .color = {0.8f, 0.42f, 0.16f, 1}});
    add("TrophyButton", "TROPHY ROAD", &HomeScreen::OnTrophyPressed,
        {.at = {230, -470}, .size = {420, 100}, .font = 34, .color = {0.72f, 0.6f, 0.16f, 1}});
    add("GuildButton", "GUILD", &HomeScreen::OnGuildPressed,
        {.at = {-230, -580}, .size = {420, 100}, .font = 34, .color = {0.44f, 0.3f, 0.66f, 1}});
    add("FriendsButton", "FRIENDS", &HomeScreen::OnFriendsPressed,
        {.at = {230, -580}, .size = {420, 100}, .font = 34, .color = {0.2f, 0.52f, 0.44f, 1}});
    add("BoardButton", "LEADERBOARD", &HomeScreen::OnBoardPressed,
        {.at = {0, -688}, .size = {500, 92}, .font = 36, .color = {0.16f, 0.62f, 0.64f, 1}});
}

// A guest's sign-in button breathes, to draw the eye.
void HomeScreen::OnFrame(float) {
    const bool pulses = IsShown() && !AccountService::IsSignedIn();
    // When the button shouldn't pulse the swell is 0, which puts the scale back to exactly 1
    // instead of leaving it where the last pulse stopped.
    const double swell = pulses ? PulseDepth * std::sin(PulseRadiansPerSecond * Time::RealNow()) : 0.0;
    authRect->Owner().transform.scale = Vec2(static_cast<float>(1.0 + swell));
}

void HomeScreen::RefreshHome() {
    // Runs first so that a bonus paid now is already in the coin count written on the next line.
    ClaimDailyBonus();
    coinsText->content = std::to_string(profile.coins);
    accountText->content = AccountService::IsSignedIn() ? "WELCOME, " + Strings::ToUpper(AccountService::DisplayName())
                                                        : "PLAYING AS GUEST";

    const auto rank = Data::RankTiers::GetRank(profile.rank);
    rankText->content = fmt::format("{}   ·   {} ELO", rank.Name, profile.rank);
    rankText->color = rankBadge->color = rank.Color;
    // Needs the new text in place, since it measures the line to choose the font size.
    FitBesideBadge(*rankText);
    recordText->content = fmt::format("WINS {}   ·   LOSSES {}", profile.wins, profile.losses);
    RefreshAuthButton();
}

// Progress taken from the cloud while the screen is open shows at once.
void HomeScreen::RefreshIfShown() {
    if (IsShown())
        RefreshHome();
}

void HomeScreen::FitBesideBadge(Text& line) {
    // Starts again from the full size. Otherwise a line once shrunk for a long rank name would
    // stay small after a shorter one replaced it.
    line.style.fontSize = RankFont;
    const TextLayout& layout = line.LayoutIn(RankBox);
    // Width grows with font size, so scaling by room over width makes the line just fit: at size
    // 36 and 500 wide it becomes 36 * 382 / 500, about 27.5. A line of 382 or less keeps its size.
    if (const float width = layout.Size().x; width > RankLineRoom)
        line.style.fontSize = layout.FontSize() * RankLineRoom / width;
}

// This runs on every refresh, not just the first of the day. When there is no bonus to pay, the
// same line shows the login streak instead, from two days up; below that it is empty.
void HomeScreen::ClaimDailyBonus() {
    if (const int bonus = Data::MetaGame::ClaimDailyBonus(profile); bonus > 0) {
        dailyBonusText->content = fmt::format("DAILY BONUS +{} COINS   ·   DAY {}", bonus, profile.loginStreak);
        Core::AudioManager::PlaySfx("win", 0.4f);
    } else {
        dailyBonusText->content =
            profile.loginStreak >= 2 ? fmt::format("LOGIN STREAK: {} DAYS", profile.loginStreak) : "";
    }
}

void HomeScreen::RefreshAuthButton() {
    const bool signedIn = AccountService::IsSignedIn();
    const AuthLook& look = signedIn ? SignOutLook : SignInLook;
    authButtonLabel->content = look.label;
    authButtonLabel->style.fontSize = look.font;
    authButtonLabel->color = look.labelColor;
    authImage->color = look.background;
    authRect->sizeDelta = look.size;
    // Reserves room for the largest scale OnFrame will reach, not the current one, so the swelling
    // button doesn't press on its neighbours: 110 high grows to 115.5. Signed in there is no
    // pulse, and the factor is 1.
    Column().LeaveRoomToGrow(authRect->Owner(), signedIn ? 1.0f : PulsePeak);
}

void HomeScreen::OnPracticePressed() {
    // Clears what an earlier match may have left in the shared context, and must do so before
    // onPlay starts the next one.
    Core::MatchContext::Clear();
    if (onPlay)
        onPlay();
}

// Both cases end at the login screen; a signed-in player is signed out on the way there.
void HomeScreen::OnAuthPressed() {
    if (AccountService::IsSignedIn())
        AccountService::SignOut();
    menus.ShowLogin();
}

} // namespace Tavrin::UI
