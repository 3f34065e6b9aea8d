#pragma once

#include "Engine/Scene/Scene.h"
#include "Scripts/Bootstrap/MainScene.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/AdMobService.h"
#include "Scripts/Core/Services/RankedService.h"
#include "Scripts/Core/Services/UpdateService.h"
#include "Scripts/Data/ProfileService.h"
#include "Tests/Support/BackendScript.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Core {

// An empty scene with a scripted backend.
class ServiceTest : public Tests::HostTest {
protected:
    // The services keep their state across the game's reloads, so a test begins them afresh as a run of the game does.
    ServiceTest() {
        StartEmpty();
        Bootstrap::BeginRun();
    }

    // Owns the test's handlers of the services' events, which outlive a test as they outlive a run of the game: the
    // handlers end with the test's app, reloads or not.
    static Engine::Component* Listener() {
        return &Engine::Scene::CreatePersistent("Listener").Add<Engine::Component>();
    }

    // Stands for the screen that calls a service.
    static Engine::Handle<Engine::Component> NewScreen() {
        return Engine::Scene::Create("Screen").Add<Engine::Component>();
    }

    void ReloadScene() {
        Engine::Scene::Reload();
        host.Step();
    }

    static Data::PlayerProfile& Profile() { return Data::ProfileService::Load(); }
    Data::PlayerProfile StoredProfile() {
        return Engine::Json::Read<Data::PlayerProfile>(host.storage.files["profile.json"]).value();
    }

    Tests::BackendScript backend{host};
};

} // namespace Tavrin::Core
