/*
 * Puts the single GameBootstrap, which builds everything else, into the scene, after resetting the
 * state that outlives a scene if this is the run's first build.
 */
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

void BeginRun() {
    Data::ProfileService::Forget();
    Core::AccountService::Forget();
    Core::RankedService::Forget();
    Core::UpdateService::Forget();
    Core::AdMobService::Forget();
    Core::MatchContext::Clear();
    Core::CameraController::InteractionEnabled = true;
}

void BuildMainScene() {
    // Later builds are reloads within the same run, and resetting there would lose the match
    // context and what the services hold.
    if (Engine::Scene::IsFirstBuild())
        BeginRun();
    Engine::Scene::Create("GameBootstrap").Add<GameBootstrap>();
}

} // namespace Tavrin::Bootstrap
