#include "Engine/Scene/Scene.h"

namespace Tavrin::Engine {

SceneObject& Scene::Create(std::string name, SceneObject* parent) {
    return *Get().ChildrenOf(parent).emplace_back(std::make_unique<SceneObject>(std::move(name), parent));
}

SceneObject& Scene::CreatePersistent(std::string name) {
    SceneObject& object = Create(std::move(name));
    object.persistent = true;
    return object;
}

SceneObject& Scene::CreateInactive(std::string name, SceneObject* parent) {
    SceneObject& object = Create(std::move(name), parent);
    object.SetActive(false);
    return object;
}

SceneObject& Scene::Clone(const SceneObject& original, Vec2 position, SceneObject* parent) {
    SceneObject& clone = CreateInactive(original.name, parent);
    clone.CopyFrom(original);
    clone.transform.position = position;
    return clone;
}

SceneObject* Scene::FindRoot(std::string_view name) {
    for (const auto& root : Roots()) {
        if (root->IsActive() && root->name == name)
            return root.get();
    }
    return nullptr;
}

void Scene::Load(Builder sceneBuilder) {
    builder = std::move(sceneBuilder);
    Rebuild();
}

// Whatever became active since the last time joins the frame here, so nothing is stepped in the walk that made it.
void Scene::RunStartSteps() {
    startSteps.ForEach([this](Component& component) {
        startSteps.Remove(component);
        if (component.hasFrameStep)
            frameSteps.Add(component);
        if (component.hasAfterFrameStep)
            afterFrameSteps.Add(component);
        if (!std::exchange(component.started, true))
            component.OnStart();
    });
}

void Scene::RunFrameSteps(float dt) {
    frameSteps.ForEach([dt](Component& component) { component.OnFrame(dt); });
}

void Scene::RunAfterFrameSteps() {
    afterFrameSteps.ForEach([](Component& component) { component.OnAfterFrame(); });
}

void Scene::EndFrame() {
    if (std::exchange(reloadWanted, false))
        Rebuild();
}

void Scene::Unload() {
    DestroyRoots(true);
}

// The start steps run at once, so that a new scene is never drawn half set up.
void Scene::Rebuild() {
    DestroyRoots(false);
    builder();
    builtBefore = true;
    RunStartSteps();
}

// In rounds, since a destroy step may make new objects.
void Scene::DestroyRoots(bool persistentToo) {
    do {
        DestroyDoomed();
        for (const auto& root : roots) {
            if (persistentToo || !root->persistent)
                root->Destroy();
        }
    } while (!doomed.empty());
}

void Scene::DestroyDoomed() {
    // By index, since a step may doom further objects.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (SceneObject* object = doomed[i].Get()) {
            object->SetActive(false);
            object->RunDestroySteps();
        }
    }
    for (const Handle<SceneObject>& object : doomed) {
        if (object)
            std::erase_if(ChildrenOf(object->parent), [](const auto& sibling) { return sibling->destroyed; });
    }
    doomed.clear();
}

} // namespace Tavrin::Engine
