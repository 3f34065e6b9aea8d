#pragma once

#include "Engine/Graphics/Camera.h"
#include "Engine/Platform/Input.h"
#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/UI/Battle/CardHandUI.h"

#include <cstdint>

namespace Tavrin::UI {

// Turns taps on the board into card plays. While a card is selected it lights the free ground and shows a ghost of the
// unit under the pointer, green where it may go and red where it may not.
class PlacementController final : public Engine::Component {
public:
    // `ghostSprite` stands in for a card whose unit has no picture.
    void Configure(Core::PlayerController& playerController, CardHandUI& handUI, Core::GameManager* manager,
                   const Engine::Sprite& ghostSprite);

    Engine::Color validColor{0.3f, 1, 0.3f, 0.5f};
    Engine::Color invalidColor{1, 0.3f, 0.3f, 0.5f};

private:
    void OnStart() override { mainCamera = Engine::Camera::Main(); }
    void OnFrame(float dt) override;

    // The primary finger, or else the mouse; none when there is neither.
    static const Engine::Pointer* TryGetPointer();
    static bool IsPointerOverUI(const Engine::Pointer& pointer);
    // Whether a tap that began and ended on the board, and did not move the view, ends in this frame.
    bool EndsBoardTap(const Engine::Pointer& pointer);

    void HandleSelectionChanged(const Data::Card& card);
    void UpdateGhost(const Core::GridManager& grid, Core::Cell gridPos, const Data::CardData& card, bool valid);
    void HideGhost() { ghostRenderer->Owner().SetActive(false); }

    Engine::Handle<Core::PlayerController> player;
    Engine::Handle<CardHandUI> cardHandUI;
    Engine::Handle<Core::GameManager> gameManager;
    Engine::Handle<Engine::Camera> mainCamera;
    Engine::Handle<Engine::SpriteRenderer> ghostRenderer;
    std::int64_t selectionChangedFrame = -1;
    const Engine::Sprite* fallbackGhostSprite = nullptr;
    bool pressArmed = false; // The current press began over the board.
};

} // namespace Tavrin::UI
