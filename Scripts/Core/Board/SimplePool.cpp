/*
 * Hands out a released object if one is left and clones the template otherwise. A `PoolMember`
 * added to each clone tells `Release` which stack it goes back to.
 */
#include "Scripts/Core/Board/SimplePool.h"

#include "Engine/Scene/Scene.h"

namespace Tavrin::Core {

using Engine::SceneObject;

SceneObject* SimplePool::Get(SceneObject* prefab, Engine::Vec2 position, float rotation) {
    if (!prefab)
        return nullptr;
    SceneObject* instance = nullptr;
    // The step after each pass pops the entry just read, so the chosen object leaves the stack and
    // destroyed ones are discarded on the way.
    for (auto& idle = pools[prefab->GetId()]; !instance && !idle.empty(); idle.pop_back())
        instance = idle.back().Get();
    if (!instance) {
        instance = &Engine::Scene::Clone(*prefab, position);
        instance->Add<PoolMember>().sourcePrefab = prefab;
    }
    instance->transform.position = position;
    instance->transform.rotation = rotation;
    instance->SetActive(true);
    return instance;
}

void SimplePool::Release(SceneObject* instance) {
    if (!instance)
        return;
    const PoolMember* member = instance->Get<PoolMember>();
    if (!member || !member->sourcePrefab) {
        instance->Destroy();
        return;
    }
    instance->SetActive(false);
    pools[member->sourcePrefab->GetId()].emplace_back(instance);
}

} // namespace Tavrin::Core
