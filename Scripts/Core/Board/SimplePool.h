#pragma once

#include "Engine/Scene/SceneObject.h"

#include <map>
#include <vector>

namespace Tavrin::Core {

// Keeps the projectiles' objects for reuse, on one stack for each template. The objects belong to the scene; the pool
// outlives it, and so is cleared whenever a scene ends or begins.
class SimplePool {
public:
    // Marks an object as the pool's.
    class PoolMember final : public Engine::Component {
    public:
        Engine::Handle<Engine::SceneObject> sourcePrefab;
    };

    // The most recently released object of that template, or a new clone. It is active, and otherwise as it was left.
    static Engine::SceneObject* Get(Engine::SceneObject* prefab, Engine::Vec2 position, float rotation = 0.0f);
    // At most once for each `Get`. An object that is not the pool's is destroyed.
    static void Release(Engine::SceneObject* instance);
    static void Clear() { pools.clear(); }

private:
    static inline std::map<Engine::Object::Id, std::vector<Engine::Handle<Engine::SceneObject>>> pools;
};

} // namespace Tavrin::Core
