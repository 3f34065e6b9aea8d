#pragma once

#include "Engine/Scene/Scene.h"
#include "Scripts/Data/ProfileService.h"
#include "Tests/Support/BackendScript.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Core {

// An empty scene with a scripted backend.
class ServiceTest : public Tests::HostTest {
protected:
    ServiceTest() { StartEmpty(); }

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
