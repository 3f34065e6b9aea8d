#pragma once

#include "Engine/Scene/Scene.h"

#include <string>

namespace Tavrin::Core {

// Hosts routines that have to outlive the screen that started them, on an object that survives scene reloads.
class PersistentRunner final : public Engine::Component {
public:
    // The runner of that name is made on first need.
    static void Run(const std::string& runnerName, Engine::Routine routine) {
        Engine::SceneObject* object = Engine::Scene::FindRoot(runnerName);
        PersistentRunner& runner = object ? *object->Get<PersistentRunner>()
                                          : Engine::Scene::CreatePersistent(runnerName).Add<PersistentRunner>();
        runner.StartRoutine(std::move(routine));
    }
};

} // namespace Tavrin::Core
