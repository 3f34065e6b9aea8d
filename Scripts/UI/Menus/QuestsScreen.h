/*
 * Declares a screen whose rows are made once and then rewritten from the profile.
 */
#pragma once

#include "Scripts/UI/Menus/ClaimRow.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The day's quests with their progress, and the buttons that claim their coins.
class QuestsScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // Call it once, before the screen is first shown: it appends the rows and sets the handles
    // that a refresh writes through.
    void BuildQuests(Engine::SceneObject& canvas);

private:
    // Adds the quest's two texts to the background and claim button of `ClaimRow`.
    struct QuestRow : ClaimRow {
        Engine::Handle<Engine::Text> title;
        Engine::Handle<Engine::Text> progress;
    };

    void OnShown() override;

    QuestRow BuildRow(const MenuLayout& list, int index);
    void RefreshQuests();
    void ClaimQuest(int index);

    void OnQuestClaimPressed(int index) { ClaimQuest(index); }
    void OnRemindersPressed();
    void OnQuestsBackPressed() { menus.ShowHome(); }

    // In the order of the day's quests.
    std::vector<QuestRow> questRows;
    Engine::Handle<Engine::Text> questStatus;
    Engine::Handle<Engine::Text> notifyLabel;
};

} // namespace Tavrin::UI
