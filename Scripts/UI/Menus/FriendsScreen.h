#pragma once

#include "Scripts/UI/Menus/CommunityText.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The player's friends, with a box to add one by name and a button to remove each. After every change it asks the
// backend for the list again. An answer that arrives while it is closed is dropped.
class FriendsScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildFriendsScreen(Engine::SceneObject& canvas);

private:
    static constexpr std::size_t FriendRowCount = 10;

    struct FriendRow {
        void Fill(const Core::CommunityService::FriendEntry& entry) const;

        Engine::Handle<Engine::SceneObject> root;
        Engine::Handle<Engine::Text> label;
        Engine::Handle<Engine::Text> stats;
        Engine::Handle<Engine::Button> remove;
    };

    void OnShown() override;

    FriendRow BuildRow(const MenuLayout& list, std::size_t index);
    void ShowRows(std::vector<Core::CommunityService::FriendEntry> friends);

    void RefreshFriends();
    void OnFriendsList(const std::optional<Core::CommunityService::FriendsResponse>& resp);
    void AddFriendByName();
    void OnFriendLookup(const std::string& query, const std::optional<Core::CommunityService::LookupResponse>& resp);
    void OnFriendAdded(const CommunityText::Outcome& resp);
    void RemoveFriendPressed(std::size_t index);
    void OnFriendRemoved(const CommunityText::Outcome& resp);

    Engine::Handle<Engine::Text> friendsStatus;
    Engine::Handle<Engine::InputField> friendSearchInput;
    std::vector<FriendRow> friendRows;
    std::vector<Core::CommunityService::FriendEntry> friendData;
};

} // namespace Tavrin::UI
