// How a built battle is taken into play: what each way into a match refreshes, the computer's strength and cards, the
// countdown, and the overtime announcement.

#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Bootstrap/GameBootstrap.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/EloSystem.h"
#include "Scripts/UI/UiKit.h"

#include <algorithm>
#include <array>

namespace Tavrin::Bootstrap {

using namespace Core;
using namespace Engine;
using UI::UiKit;

namespace {

struct Beat {
    const char* word;
    float duration;
};

constexpr std::array<Beat, 4> Countdown{{{"3", 0.8f}, {"2", 0.8f}, {"1", 0.8f}, {"GO!", 0.55f}}};
constexpr float CountdownScale = 1.6f;
constexpr float CountdownSettleTime = 0.25f;

constexpr float OvertimeDuration = 1.4f;
constexpr float OvertimeScale = 1.25f;
constexpr float OvertimeSettleTime = 0.3f;

// A new player's computer is the slowest and least focused there is.
constexpr float TutorialSkill = 0.0f;

// The cards that the list names, in catalogue order; all of them when it names none.
Data::CardList SelectDeck(Data::CardList cards, const std::string& deckCsv) {
    const std::vector<std::string> names = Strings::Split(deckCsv, ',');
    const auto isLeftOut = [&](const Data::Card& card) {
        return std::find(names.begin(), names.end(), card->cardName) == names.end();
    };
    if (!std::all_of(cards.begin(), cards.end(), isLeftOut))
        std::erase_if(cards, isLeftOut);
    return cards;
}

AI::AIController* ComputerOf(const PlayerController& player) {
    return player.Owner().Get<AI::AIController>();
}

} // namespace

// Play starts from the newest copy of the profile, so a signed-in player's match waits for the backend to say whether
// another device has saved since.
void GameBootstrap::OnPlayPressed() {
    EnterWhenInStep(&GameBootstrap::StartPractice);
}

void GameBootstrap::OnPlayRankedPressed() {
    EnterWhenInStep(&GameBootstrap::StartRanked);
}

void GameBootstrap::EnterWhenInStep(void (GameBootstrap::*start)()) {
    if (waitingForCloud)
        return;
    if (AccountService::CatchUp())
        StartRoutine(EnterOnceInStep(start));
    else
        (this->*start)();
}

Routine GameBootstrap::EnterOnceInStep(void (GameBootstrap::*start)()) {
    waitingForCloud = true;
    co_await AccountService::AwaitCatchUp();
    waitingForCloud = false;
    (this->*start)();
}

// Deck edits and levels won since the scene was built count from the next draw on.
void GameBootstrap::StartPractice() {
    AudioManager::PlayMusic();
    humanPlayer->SetCardCollection(GetDeckCards());
    if (!profile->tutorialDone) {
        if (AI::AIController* computer = ComputerOf(*aiPlayer))
            computer->SetDifficulty(TutorialSkill);
        tutorialUI->Begin(*profile, *cardHandUI, humanPlayer->CardHand());
    }
    EnterBattle();
}

void GameBootstrap::StartRanked() {
    AudioManager::PlayMusic();
    humanPlayer->SetCardCollection(GetDeckCards());
    ConfigureAIOpponent();
    EnterBattle();
}

void GameBootstrap::EnterBattle() {
    metaScreens->HideAll();
    StartRoutine(CountdownThenStart());
}

void GameBootstrap::ConfigureAIOpponent() {
    if (AI::AIController* computer = ComputerOf(*aiPlayer))
        computer->SetDifficulty(Data::EloSystem::SkillFromElo(MatchContext::OpponentElo));
    const Data::CardList cards = CardLibrary::BuildAllCards(*factory, nullptr);
    for (const Data::Card& card : cards)
        card->level = MatchContext::OpponentCardLevel;
    aiPlayer->SetCardCollection(SelectDeck(cards, MatchContext::OpponentDeckCsv));
}

Routine GameBootstrap::CountdownThenStart() {
    AudioManager::PlayMusic();
    if (countdownText) {
        countdownText->Owner().SetActive(true);
        for (const Beat& beat : Countdown) {
            countdownText->content = beat.word;
            AudioManager::PlaySfx("tick");
            co_await Settle(beat.duration, CountdownScale, CountdownSettleTime);
        }
        countdownText->Owner().SetActive(false);
    }
    gameManager->StartGame();
}

void GameBootstrap::HandleOvertimeChanged(bool overtime) {
    timerLabel->color = overtime ? UiKit::Overtime : White;
    if (overtime)
        StartRoutine(FlashOvertime());
}

Routine GameBootstrap::FlashOvertime() {
    if (!countdownText)
        co_return;
    countdownText->content = "OVERTIME!";
    countdownText->color = UiKit::Overtime;
    countdownText->Owner().SetActive(true);
    co_await Settle(OvertimeDuration, OvertimeScale, OvertimeSettleTime);
    countdownText->Owner().SetActive(false);
    countdownText->color = UiKit::BrightGold;
}

Routine GameBootstrap::Settle(float duration, float startScale, float settleTime) {
    const Handle<SceneObject> banner = countdownText->Owner();
    for (float t = 0.0f; t < duration;) {
        t += Time::Delta();
        banner->transform.scale = Vec2(Lerp(startScale, 1.0f, Clamp01(t / settleTime)));
        co_await NextFrame{};
    }
}

} // namespace Tavrin::Bootstrap
