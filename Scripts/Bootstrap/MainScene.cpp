#include "Scripts/Bootstrap/MainScene.h"

#include "Engine/Scene/Scene.h"
#include "Scripts/Bootstrap/GameBootstrap.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/AdMobService.h"
#include "Scripts/Core/Services/RankedService.h"
#include "Scripts/Core/Services/UpdateService.h"
#include "Scripts/Data/ProfileService.h"

namespace Tavrin::Bootstrap {

namespace {

// What the game keeps across the reloads of its scene belongs to one run of it. A process that runs the game again
// starts it as a fresh process would, with the files read anew and nothing under way.
void BeginRun() {
    Data::ProfileService::Forget();
    Core::AccountService::Forget();
    Core::RankedService::Forget();
    Core::UpdateService::Forget();
    Core::AdMobService::Forget();
    Core::MatchContext::Clear();
    Core::CameraController::InteractionEnabled = true;
}

} // namespace

void BuildMainScene() {
    if (Engine::Scene::IsFirstBuild())
        BeginRun();
    Engine::Scene::Create("GameBootstrap").Add<GameBootstrap>();
}

} // namespace Tavrin::Bootstrap
