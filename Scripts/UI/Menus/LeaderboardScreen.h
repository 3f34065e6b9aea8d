#pragma once

#include "Scripts/Core/Services/LeaderboardService.h"
#include "Scripts/UI/Menus/CommunityText.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The top of the global ranking and the player's own place. A search turns the same rows into players who can be tapped
// to befriend them, until the screen is opened again. An answer that arrives while it is closed is dropped.
class LeaderboardScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildLeaderboard(Engine::SceneObject& canvas);

private:
    static constexpr std::size_t BoardRowCount = 12;

    struct BoardRow {
        void Fill(std::string player, int elo) const;

        Engine::Handle<Engine::Text> left;
        Engine::Handle<Engine::Text> right;
        Engine::Handle<Engine::Button> hit;
    };

    void OnShown() override;

    void AddLeaderboardSearch(const MenuLayout& layout);
    BoardRow BuildRow(const MenuLayout& layout, std::size_t index);
    // An invisible area over the row that takes its taps while it shows a player found.
    Engine::Button& AddBoardRowHitButton(const MenuLayout& layout, std::size_t index, float y);
    void ClearRows();
    void SetStatus(std::string status);

    void FillLeaderboard(const std::optional<Core::LeaderboardService::Board>& board);
    void ResetBoardSearch();
    void RunBoardSearch();
    void OnBoardSearchResults(const std::string& query,
                              const std::optional<Core::CommunityService::LookupResponse>& resp);
    void AddFriendFromBoard(std::size_t index);
    void OnBoardFriendAdded(const std::string& name, const CommunityText::Outcome& resp);

    Engine::Handle<Engine::Text> boardStatus;
    Engine::Handle<Engine::Text> boardMyRow;
    Engine::Handle<Engine::InputField> boardSearchInput;
    std::vector<BoardRow> boardRows;
    bool boardSearchMode = false;
    std::vector<Core::CommunityService::PlayerResult> boardResults;
};

} // namespace Tavrin::UI
