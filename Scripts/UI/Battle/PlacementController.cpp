/*
 * Looks at the selected card and the pointer in each frame, moves the ghost to the cell under the
 * pointer and plays the card when a tap ends there. Selecting comes in by an event from the hand,
 * which sets the ghost's picture and lights the ground. A tap counts only if its press and its
 * release were both off the UI, so `pressArmed` carries the press over to the later frame of the
 * release. `Configure` must have run before a selection can be handled, since it creates the
 * ghost.
 */
#include "Scripts/UI/Battle/PlacementController.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/UiSystem.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Presentation/SortingOrder.h"

namespace Tavrin::UI {

using namespace Core;
using namespace Engine;

void PlacementController::Configure(PlayerController& playerController, CardHandUI& handUI, GameManager* manager,
                                    const Sprite& ghostSprite) {
    player = playerController;
    cardHandUI = handUI;
    gameManager = manager;
    fallbackGhostSprite = &ghostSprite;
    handUI.OnCardSelected.Subscribe(this, &PlacementController::HandleSelectionChanged);
    ghostRenderer =
        Scene::CreateInactive("PlacementGhost", &Owner()).Add<SpriteRenderer>(&ghostSprite, SortingOrder::Ghost);
}

void PlacementController::OnFrame(float) {
    if (!player || !cardHandUI || !mainCamera)
        return;
    const Data::Card card = cardHandUI->SelectedCard();
    GridManager* board = GridManager::Instance();
    const Pointer* pointer = TryGetPointer();
    // With no card selected or no play allowed, the ghost goes and the pointer's presses are not
    // looked at.
    if (!GameManager::AllowsPlay(gameManager.Get()) || !card || !board || !pointer) {
        HideGhost();
        return;
    }

    const Cell cell = board->WorldToGridPosition(mainCamera->ScreenToWorld(pointer->position));
    // The position is checked first, so `CanPlaceUnit` is not asked about a cell off the board.
    const bool valid =
        board->IsValidGridPosition(cell) && board->CanPlaceUnit(cell, card->gridSize, player->PlayerTeam());
    UpdateGhost(*board, cell, *card, valid);
    // `EndsBoardTap` stands first because it also records presses. Behind `!valid` it would miss a
    // press that begins on a forbidden cell and is then moved to a free one. If `TryPlayCard`
    // refuses, the card stays selected for another try.
    if (!EndsBoardTap(*pointer) || !valid || !player->TryPlayCard(card, cell))
        return;

    AudioManager::PlaySfx("place");
    // This raises no event, so `HandleSelectionChanged` does not run and the ghost and the lit
    // ground are cleared by hand below.
    cardHandUI->ClearSelection();
    HideGhost();
    board->SetPlacementHighlight(Team::Neutral);
}

const Pointer* PlacementController::TryGetPointer() {
    if (Input::PrimaryTouch().isPresent)
        return &Input::PrimaryTouch();
    return Input::Mouse().isPresent ? &Input::Mouse() : nullptr;
}

bool PlacementController::IsPointerOverUI(const Pointer& pointer) {
    return !UiSystem::HitsUnder(pointer).empty();
}

bool PlacementController::EndsBoardTap(const Pointer& pointer) {
    if (pointer.pressed)
        pressArmed = !IsPointerOverUI(pointer);
    // A release uses up the armed press, whether or not the tap then counts.
    if (!pointer.released || !std::exchange(pressArmed, false))
        return false;
    // The frame check keeps the tap that chose a card from also placing it.
    return !CameraController::IsDragging() && selectionChangedFrame != Time::FrameCount() && !IsPointerOverUI(pointer);
}

void PlacementController::HandleSelectionChanged(const Data::Card& card) {
    selectionChangedFrame = Time::FrameCount();
    const Sprite* picture = card ? card->UnitPicture() : nullptr;
    // The ghost needs some picture even with no card selected, because `UpdateGhost` divides by
    // the sprite's width.
    ghostRenderer->sprite = picture ? picture : fallbackGhostSprite;
    if (GridManager* board = GridManager::Instance(); board && player)
        board->SetPlacementHighlight(card ? player->PlayerTeam() : Team::Neutral);
}

void PlacementController::UpdateGhost(const GridManager& grid, Cell gridPos, const Data::CardData& card, bool valid) {
    SceneObject& ghost = ghostRenderer->Owner();
    // Off the board the ghost is hidden, but on a forbidden cell it stays, in the invalid colour.
    ghost.SetActive(grid.IsValidGridPosition(gridPos));
    ghost.transform.position = grid.FootprintCenter(gridPos, card.gridSize);
    // Whatever the picture's own size, the ghost spans the footprint.
    ghost.transform.scale = Vec2(card.gridSize) * grid.TileSize() / ghostRenderer->sprite->size.x;
    ghostRenderer->color = valid ? validColor : invalidColor;
}

} // namespace Tavrin::UI
