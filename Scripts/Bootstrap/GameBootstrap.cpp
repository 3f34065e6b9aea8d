#include "Scripts/Bootstrap/GameBootstrap.h"

#include "Engine/Graphics/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Bootstrap/Arena.h"
#include "Scripts/Core/Presentation/CameraController.h"

namespace Tavrin::Bootstrap {

using namespace Engine;

void GameBootstrap::OnWake() {
    SceneObject& tile = Scene::CreateInactive("TileTemplate", &Owner());
    tile.Add<SpriteRenderer>(Resources::LoadSprite("Art/ui/tile"), 0);
    tile.transform.scale = Vec2(0.95f);

    Core::GridManager& board = Arena::CreateGrid(&tile);
    Arena::CreateWalls(board);
    Arena::CreateMapWalls(board);

    auto& camera = Scene::Create("Main Camera").Add<Camera>();
    camera.backgroundColor = {0.05f, 0.06f, 0.09f, 1};
    const Vec2 bounds = board.HalfExtents() + 1.0f;
    camera.Owner().Add<Core::CameraController>().Configure(camera, bounds.x, bounds.y, 0.17f, 0.10f);
}

} // namespace Tavrin::Bootstrap
