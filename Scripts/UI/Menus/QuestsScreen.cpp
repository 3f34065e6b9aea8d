/*
 * Builds a row for each quest of the day and fills the rows from the profile whenever the screen
 * is shown or a claim pays out. A row's index is also the index of its quest, its progress and its
 * claimed mark, and the claim button carries it back to `ClaimQuest`. The screen keeps no quest
 * state of its own, only handles to its texts and buttons.
 */
#include "Scripts/UI/Menus/QuestsScreen.h"

#include "Scripts/Core/Services/PushService.h"
#include "Scripts/Data/Quests.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Data::Quests;

void QuestsScreen::BuildQuests(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "QuestsScreen", 1);
    layout.Backdrop({0, 0}, {900, 1250});
    layout.Title("DAILY QUESTS", 540, 64);
    layout.Text("Blurb", "NEW QUESTS EVERY DAY",
                {.at = {0, 468}, .size = {800, 44}, .font = 28, .color = UiKit::TextDim});
    for (int i = 0; i < Quests::PerDay; ++i)
        questRows.push_back(BuildRow(layout, i));
    questStatus =
        layout.Text("Status", "", {.at = {0, -300}, .size = {800, 50}, .font = 34, .color = UiKit::Gold, .shadow = 2});

    const Button& notify = layout.Button("NotifyButton", "ENABLE DAILY REMINDERS",
                                         {.at = {0, -410}, .size = {560, 95}, .font = 30, .color = UiKit::Blue},
                                         Callback(this, &QuestsScreen::OnRemindersPressed));
    // The button is built in any case and only switched off where push messages are not available,
    // so `notifyLabel` can be taken from it either way.
    notify.Owner().SetActive(Core::PushService::Available());
    notifyLabel = UiKit::LabelOf(notify);
    AddBackButton(-545, Callback(this, &QuestsScreen::OnQuestsBackPressed));
}

QuestsScreen::QuestRow QuestsScreen::BuildRow(const MenuLayout& list, int index) {
    QuestRow row;
    // Rows go down in steps of 210: the first at 300, the second at 90.
    row.bg = list.Row(fmt::format("Quest{}", index), {0, 300 - 210 * index}, {800, 185});
    // Wraps the row itself, so what follows is placed relative to the row and not to the screen.
    const MenuLayout layout(*row.bg);
    row.title = layout.Text("Title", "",
                            {.anchors = Anchor::Left,
                             .at = {270, 38},
                             .size = {480, 50},
                             .font = 36,
                             .align = TextAlign::Left,
                             .shadow = 2});
    row.progress = layout.Text("Progress", "",
                               {.anchors = Anchor::Left,
                                .at = {270, -34},
                                .size = {480, 44},
                                .font = 30,
                                .color = UiKit::Gold,
                                .align = TextAlign::Left,
                                .shadow = 2});
    row.claim =
        layout.Button("Claim", "CLAIM",
                      {.anchors = Anchor::Right, .at = {-105, 0}, .size = {170, 95}, .font = 30, .color = UiKit::Green},
                      Callback(this, &QuestsScreen::OnQuestClaimPressed, index));
    return row;
}

void QuestsScreen::OnShown() {
    // Removes the message of a claim made on an earlier visit.
    questStatus->content.clear();
    RefreshQuests();
}

void QuestsScreen::RefreshQuests() {
    // `EnsureToday` is given the profile and may change it, so it has to come before progress and
    // claims are read below.
    const auto quests = Quests::QuestsOfDay(Quests::EnsureToday(profile));
    for (std::size_t i = 0; i < questRows.size(); ++i) {
        const Quests::Def& quest = quests[i];
        const int reached = profile.questProgress[i];
        const bool claimed = profile.questClaimed[i] != 0;
        // For 2 reached of 5 and a reward of 50 this is "2/5", and the progress line reads "2/5
        // ·   +50 COINS".
        const std::string count = fmt::format("{}/{}", reached, quest.target);

        const QuestRow& row = questRows[i];
        row.title->content = quest.Text();
        row.progress->content = claimed ? "CLAIMED" : fmt::format("{}   ·   +{} COINS", count, quest.reward);
        // Both flags are passed because a claimed quest has usually reached its target as well.
        row.ShowState(reached >= quest.target, claimed, count);
    }
}

void QuestsScreen::ClaimQuest(int index) {
    // A result of zero means that nothing was paid, and then the screen stays as it is.
    // `RefreshQuests` leaves the status text alone, so the message survives it.
    if (const int coins = Quests::Claim(profile, index); coins > 0) {
        ClaimRow::Celebrate(*questStatus, coins);
        RefreshQuests();
    }
}

void QuestsScreen::OnRemindersPressed() {
    Core::PushService::Enable();
    // Nothing is read back from `Enable`, so the label only points to the prompt and does not say
    // that reminders are on.
    notifyLabel->content = "CHECK THE BROWSER PROMPT";
}

} // namespace Tavrin::UI
