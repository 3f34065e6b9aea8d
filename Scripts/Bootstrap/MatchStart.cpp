#include "Scripts/Bootstrap/MatchStart.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/AudioManager.h"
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

} // namespace

MatchStart::MatchStart(GameManager& referee, const UnitFactory& unitFactory, const BattleLayout& battleLayout)
    : gameManager(referee), factory(unitFactory), layout(battleLayout) {}

void MatchStart::BeginTutorial(Data::PlayerProfile& profile) {
    SetComputerSkill(TutorialSkill);
    layout.tutorialUI->Begin(profile, *layout.cardHandUI, gameManager->GetController(Team::Blue)->CardHand());
}

void MatchStart::ConfigureAIOpponent() {
    SetComputerSkill(Data::EloSystem::SkillFromElo(MatchContext::OpponentElo));
    const Data::CardList cards = CardLibrary::BuildAllCards(factory, nullptr);
    for (const Data::Card& card : cards)
        card->level = MatchContext::OpponentCardLevel;
    gameManager->GetController(Team::Red)->SetCardCollection(SelectDeck(cards, MatchContext::OpponentDeckCsv));
}

void MatchStart::OnWake() {
    auto& energy = *gameManager->GetController(Team::Blue)->Owner().Get<EnergySystem>();
    energy.OnOvertimeChanged.Subscribe(this, &MatchStart::HandleOvertimeChanged);
}

void MatchStart::SetComputerSkill(float skill) {
    if (auto* computer = gameManager->GetController(Team::Red)->Owner().Get<AI::AIController>())
        computer->SetDifficulty(skill);
}

Routine MatchStart::CountdownThenStart() {
    AudioManager::PlayMusic();
    if (layout.countdownText) {
        for (const Beat& beat : Countdown) {
            AudioManager::PlaySfx("tick");
            co_await Announce(beat.word, beat.duration, CountdownScale, CountdownSettleTime);
        }
    }
    gameManager->StartGame();
}

void MatchStart::HandleOvertimeChanged(bool overtime) {
    layout.timerText->color = overtime ? UiKit::Overtime : White;
    if (overtime && layout.countdownText)
        StartRoutine(FlashOvertime());
}

Routine MatchStart::FlashOvertime() {
    layout.countdownText->color = UiKit::Overtime;
    co_await Announce("OVERTIME!", OvertimeDuration, OvertimeScale, OvertimeSettleTime);
    layout.countdownText->color = UiKit::BrightGold;
}

Routine MatchStart::Announce(const char* word, float duration, float startScale, float settleTime) {
    const Handle<SceneObject> banner = layout.countdownText->Owner();
    layout.countdownText->content = word;
    banner->SetActive(true);
    for (float t = 0.0f; t < duration;) {
        t += Time::Delta();
        banner->transform.scale = Vec2(Lerp(startScale, 1.0f, Clamp01(t / settleTime)));
        co_await NextFrame{};
    }
    banner->SetActive(false);
}

} // namespace Tavrin::Bootstrap
