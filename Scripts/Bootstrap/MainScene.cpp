#include "Scripts/Bootstrap/MainScene.h"

#include "Engine/Scene/Scene.h"
#include "Scripts/Bootstrap/GameBootstrap.h"

namespace Tavrin::Bootstrap {

void BuildMainScene() {
    Engine::Scene::Create("GameBootstrap").Add<GameBootstrap>();
}

} // namespace Tavrin::Bootstrap
