/*
 * Shows either the top players or the players that a search finds in one fixed set of rows, built
 * once and then only refilled. Opening the screen empties the rows, leaves search mode and asks
 * for the board; a search that succeeds sets boardSearchMode, and a board that arrives after that
 * is dropped. SetStatus looks at the rows to place its line, so the rows are cleared or filled
 * before it is called. A tap picks its player from boardResults by row index, so that list has to
 * match the rows on show.
 */
#include "Scripts/UI/Menus/LeaderboardScreen.h"

#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/RankTiers.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;
using namespace Core;

namespace {

// Row i lies at 430 - 82 * i: the first at 430, the sixth (index 5) at 20 and the twelfth at -472,
// above the player's own line at -545.
constexpr float FirstRowY = 430;
constexpr float RowPitch = 82;
// The status line lies across the middle of the list. While the list reaches that far, it stands above the title.
constexpr std::size_t RowUnderStatus = 5;
constexpr float StatusYAboveTitle = 672;

// Being signed out is tested first, so it wins over any rank. A rank below 1 counts as no place
// yet; myRank 7 with myElo 1250 gives "YOUR RANK: #7   ·   1250 ELO".
std::string OwnPlace(const LeaderboardService::Board& board) {
    if (!AccountService::IsSignedIn())
        return "SIGN IN WITH GOOGLE TO JOIN THE LEADERBOARD";
    if (board.myRank < 1)
        return "PLAY A RANKED MATCH TO GET PLACED";
    return fmt::format("YOUR RANK: #{}   ·   {} ELO", board.myRank, board.myElo);
}

} // namespace

// The name is written as it comes, so a caller adds the place number or guild tag itself. The
// rank's name and colour both follow from elo.
void LeaderboardScreen::BoardRow::Fill(std::string player, int elo) const {
    const auto rank = Data::RankTiers::GetRank(elo);
    left->content = std::move(player);
    right->content = fmt::format("{}   {}", rank.Name, elo);
    right->color = rank.Color;
}

void LeaderboardScreen::BuildLeaderboard(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "LeaderboardScreen", 0.92f);
    layout.Backdrop({0, 10}, {960, 1420});
    layout.Title("LEADERBOARD", 600, 60);
    boardStatus = layout.Text("Status", "", {.size = {860, 120}, .font = 34, .color = UiKit::TextDim});
    AddLeaderboardSearch(layout);
    for (std::size_t i = 0; i < BoardRowCount; ++i)
        boardRows.push_back(BuildRow(layout, i));
    boardMyRow =
        layout.Text("MyRow", "", {.at = {0, -545}, .size = {880, 55}, .font = 34, .color = UiKit::Gold, .shadow = 3});
    AddBackButton(-650, 100);
}

void LeaderboardScreen::AddLeaderboardSearch(const MenuLayout& layout) {
    boardSearchInput =
        layout.CreateInput("SearchInput", "FIND A PLAYER…", {-115, 512}, ContentType::Standard, {550, 84});
    layout.Button("SearchButton", "SEARCH", {.at = {285, 512}, .size = {220, 84}, .font = 30, .color = UiKit::Blue},
                  Callback(this, &LeaderboardScreen::RunBoardSearch));
}

LeaderboardScreen::BoardRow LeaderboardScreen::BuildRow(const MenuLayout& layout, std::size_t index) {
    const float y = FirstRowY - RowPitch * static_cast<float>(index);
    BoardRow row;
    row.left = layout.Text(fmt::format("RowL{}", index), "",
                           {.at = {-160, y}, .size = {560, 55}, .font = 34, .align = TextAlign::Left, .shadow = 3});
    row.right = layout.Text(fmt::format("RowR{}", index), "",
                            {.at = {280, y}, .size = {330, 55}, .font = 32, .align = TextAlign::Right, .shadow = 3});
    row.hit = AddBoardRowHitButton(layout, index, y);
    return row;
}

Button& LeaderboardScreen::AddBoardRowHitButton(const MenuLayout& layout, std::size_t index, float y) {
    Image& area = UiKit::CreateImage(layout.Element(), fmt::format("RowHit{}", index),
                                     {.at = {0, y}, .size = {880, 72}, .color = {0, 0, 0, 0.001f}});
    // Off until a search result fills the row, so a row of the plain ranking does not react to
    // taps.
    area.Owner().SetActive(false);
    // The callback carries the row's index instead of a player, because the button is built once
    // while the results behind it change.
    return MenuLayout::MakePressable(area, Callback(this, &LeaderboardScreen::AddFriendFromBoard, index));
}

void LeaderboardScreen::OnShown() {
    // Goes first, so that SetStatus finds the sixth row empty and uses the middle. FillLeaderboard
    // relies on it too, since it writes only the rows that it has entries for.
    ClearRows();
    boardMyRow->content.clear();
    SetStatus("LOADING…");
    // Has to come before the fetch: with boardSearchMode still set, FillLeaderboard would drop the
    // answer.
    ResetBoardSearch();
    LeaderboardService::Fetch(this, Callback(this, &LeaderboardScreen::FillLeaderboard));
}

void LeaderboardScreen::ClearRows() {
    for (const BoardRow& row : boardRows) {
        row.left->content.clear();
        row.right->content.clear();
        row.hit->Owner().SetActive(false);
    }
}

void LeaderboardScreen::SetStatus(std::string status) {
    // The sixth row, at 20, falls within the 120 units of a line centred at 0, while the fifth, at
    // 102, clears it. Five entries thus leave the status in the middle, and six send it up to 672.
    // The right text is tested because Fill always writes a rating there.
    const bool middleIsTaken = !boardRows[RowUnderStatus].right->content.empty();
    boardStatus->content = std::move(status);
    boardStatus->Owner().Get<LayoutRect>()->anchoredPosition.y = middleIsTaken ? StatusYAboveTitle : 0;
}

void LeaderboardScreen::FillLeaderboard(const std::optional<LeaderboardService::Board>& board) {
    if (!IsShown() || boardSearchMode)
        return;
    if (!board) {
        SetStatus("LEADERBOARD UNAVAILABLE — TRY AGAIN LATER");
        return;
    }
    // A board of 3 players fills rows 0 to 2, and one of 50 fills just the 12 rows there are.
    for (std::size_t i = 0; i < std::min(BoardRowCount, board->players.size()); ++i) {
        const LeaderboardService::Entry& entry = board->players[i];
        const std::string name = entry.name.empty() ? "PLAYER" : Strings::ToUpper(entry.name);
        boardRows[i].Fill(fmt::format("{}.   {}", i + 1, name), entry.elo);
    }
    SetStatus(board->players.empty() ? "NO RANKED PLAYERS YET.\nSIGN IN AND PLAY RANKED TO CLAIM THE TOP SPOT!" : "");
    boardMyRow->content = OwnPlace(*board);
}

void LeaderboardScreen::ResetBoardSearch() {
    boardResults.clear();
    boardSearchMode = false;
    boardSearchInput->SetValue("");
}

void LeaderboardScreen::RunBoardSearch() {
    // Trimmed before it is measured, so blanks around the text do not count towards the shortest
    // query.
    const std::string query = Strings::Trim(boardSearchInput->Value());
    if (Strings::Length(query) < CommunityText::ShortestQuery) {
        SetStatus("TYPE AT LEAST 2 LETTERS TO SEARCH");
    } else if (!AccountService::IsSignedIn()) {
        SetStatus("SIGN IN TO SEARCH FOR PLAYERS");
    } else {
        SetStatus("SEARCHING…");
        // The query goes along with the callback, so that a "no player" message names what was
        // asked for, even if the box has been edited since.
        CommunityService::Lookup(this, query, Callback(this, &LeaderboardScreen::OnBoardSearchResults, query));
    }
}

void LeaderboardScreen::OnBoardSearchResults(const std::string& query,
                                             const std::optional<CommunityService::LookupResponse>& resp) {
    if (!IsShown())
        return;
    // Returns before anything but the status changes, so the rows, the mode and any earlier
    // results still belong together.
    if (!resp || !resp->ok) {
        SetStatus("SEARCH UNAVAILABLE — TRY AGAIN LATER");
        return;
    }
    boardSearchMode = true;
    boardResults = resp->results;
    boardMyRow->content = "TAP A PLAYER TO ADD THEM AS A FRIEND";

    // Without this, a shorter answer would leave old names below the new ones, with their hit
    // areas still on.
    ClearRows();
    for (std::size_t i = 0; i < std::min(BoardRowCount, boardResults.size()); ++i) {
        const CommunityService::PlayerResult& player = boardResults[i];
        boardRows[i].Fill(CommunityText::Player(player.name, player.guildTag), player.elo);
        boardRows[i].hit->Owner().SetActive(true);
    }
    if (boardResults.empty())
        SetStatus(fmt::format("NO PLAYER MATCHING \"{}\"\n{}", Strings::ToUpper(query), CommunityText::WhoCanBeFound));
    else
        SetStatus("");
}

void LeaderboardScreen::AddFriendFromBoard(std::size_t index) {
    if (!boardSearchMode || index >= boardResults.size())
        return;
    const CommunityService::PlayerResult& player = boardResults[index];
    // The name goes along because another search may have replaced boardResults by the time the
    // answer comes.
    CommunityService::AddFriend(this, player.sub, Callback(this, &LeaderboardScreen::OnBoardFriendAdded, player.name));
}

void LeaderboardScreen::OnBoardFriendAdded(const std::string& name, const CommunityText::Outcome& resp) {
    if (!IsShown())
        return;
    if (resp && resp->ok) {
        SetStatus(Strings::ToUpper(name) + " ADDED TO FRIENDS!");
        AudioManager::PlaySfx("win", 0.4f);
    } else {
        SetStatus(CommunityText::Error(resp, CommunityText::CouldNotAdd));
    }
}

} // namespace Tavrin::UI
