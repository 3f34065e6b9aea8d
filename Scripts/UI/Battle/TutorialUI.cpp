/*
 * Walks a new player through three hints as a small state machine. Begin shows the first;
 * selecting a card brings the second, the next hand change the third, and a timed routine then
 * ends it. Build has to come before Begin, since Show writes to the panel and text that Build
 * creates. Complete drops the subscriptions, marks the tutorial done in the profile and saves it.
 */
#include "Scripts/UI/Battle/TutorialUI.h"

#include "Engine/Scene/Waits.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/UI/UiKit.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

constexpr float LastHintSeconds = 7.0f;
// Just above Blue's home rows, which the camera leaves at most 433 reference pixels below the middle on a 9:16 screen
// and further down on taller ones, so the zone that the hints point at stays in view.
constexpr Vec2 HintAt{0, -300};

} // namespace

void TutorialUI::Build(SceneObject& safeArea) {
    hintPanel = UiKit::CreatePanel(
        safeArea, "TutorialHint",
        {.at = HintAt, .size = {920, 160}, .color = {0.07f, 0.08f, 0.12f, 0.97f}, .catchesPointer = false});
    hintText =
        UiKit::CreateText(hintPanel->Owner(), "Text", "",
                          {.size = {880, 150}, .font = 34, .color = UiKit::Gold, .shadow = 3, .shrinksToFit = true});
    hintPanel->Owner().SetActive(false);
}

void TutorialUI::Begin(Data::PlayerProfile& playerProfile, CardHandUI& handUI, Core::CardHand* hand) {
    // Only the address is kept, and Complete writes through it, so the profile must outlive the
    // tutorial.
    profile = &playerProfile;
    cardHandUI = handUI;
    cardHand = hand;
    step = Step::AwaitingSelection;
    handUI.OnCardSelected.Subscribe(this, &TutorialUI::HandleCardSelected);
    if (hand)
        hand->OnHandChanged.Subscribe(this, &TutorialUI::HandleHandChanged);
    Show("WELCOME TO THE ARENA!\nTAP A CARD TO SELECT IT");
}

void TutorialUI::Show(std::string message) {
    hintText->content = std::move(message);
    hintPanel->Owner().SetActive(true);
}

void TutorialUI::HandleCardSelected(const Data::Card& card) {
    // An empty card leaves the first hint up, and choosing another card once the second hint is
    // showing changes nothing.
    if (step != Step::AwaitingSelection || !card)
        return;
    step = Step::AwaitingPlay;
    Show("NOW TAP THE GLOWING BLUE ZONE\nTO PLACE YOUR UNIT");
}

void TutorialUI::HandleHandChanged(const Data::CardList&) {
    // A hand change counts as a card being played only after one was selected, so earlier changes
    // do not skip a hint.
    if (step != Step::AwaitingPlay)
        return;
    step = Step::LastHint;
    Show("TOWERS PAINT TILES YOUR COLOR!\nCONTROL MORE OF THE ARENA THAN RED BEFORE TIME RUNS OUT");
    StartRoutine(FinishAfter(LastHintSeconds));
}

Routine TutorialUI::FinishAfter(float seconds) {
    co_await Seconds{seconds};
    Complete();
}

void TutorialUI::Complete() {
    // Swapping the step first makes a repeated call return here, so the profile is saved once per
    // run.
    if (std::exchange(step, Step::NotRunning) == Step::NotRunning)
        return;
    hintPanel->Owner().SetActive(false);
    if (cardHandUI)
        cardHandUI->OnCardSelected.Unsubscribe(this);
    if (cardHand)
        cardHand->OnHandChanged.Unsubscribe(this);
    profile->tutorialDone = true;
    Data::ProfileService::Save(*profile);
}

} // namespace Tavrin::UI
