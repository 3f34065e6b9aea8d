#pragma once

#include "Engine/Foundation/Service.h"
#include "Engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Engine {

// Owns every scene object and runs the components' steps. Objects may be made, switched and destroyed at any moment,
// also from inside those steps: nothing is freed before the end of the frame, or of the slice of a long one.
class Scene : public Service<Scene> {
public:
    // Fills an empty scene; called for the first load and again for every reload.
    using Builder = std::function<void()>;

    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // A top-level object that survives reloads.
    static SceneObject& CreatePersistent(std::string name);
    // An inactive object to configure and then to clone or activate.
    static SceneObject& CreateInactive(std::string name, SceneObject* parent = nullptr);
    // An inactive copy of a template with its children. A template is an object whose components have never woken, so
    // they hold configuration and nothing else; cloning any other object is a programming error and throws.
    static SceneObject& Clone(const SceneObject& original, Vec2 position, SceneObject* parent = nullptr);

    static const SceneObject::List& Roots() { return Get().roots; }
    // The first active top-level object of this name.
    static SceneObject* FindRoot(std::string_view name);

    // The components of class `T` on active objects, oldest top-level object first. It walks the whole scene.
    template <class T>
    static std::vector<T*> FindAll() {
        std::vector<T*> found;
        Collect(Roots(), found);
        return found;
    }

    template <class T>
    static T* Find() {
        const std::vector<T*> found = FindAll<T>();
        return found.empty() ? nullptr : found.front();
    }

    // At the end of the frame, destroys all but the persistent objects and builds the scene anew.
    static void Reload() { Get().reloadWanted = true; }
    // While the scene is built for the first time by this app, rather than rebuilt by a reload: what a game keeps
    // across its reloads begins afresh here, even when an earlier app ran in the same process.
    static bool IsFirstBuild() { return !Get().builtBefore; }

    void Load(Builder sceneBuilder);
    void RunStartSteps();
    void RunFrameSteps(float dt);
    void RunRoutines() { routines.AdvanceAll(); }
    void RunAfterFrameSteps();
    // Frees what was destroyed; after each slice of a frame.
    void RunDestruction() { DestroyDoomed(); }
    // Rebuilds the scene if that was asked for; once a frame, after its last slice.
    void EndFrame();
    // Destroys everything, while the systems that the components are registered with still exist.
    void Unload();

private:
    friend class Component;
    friend class SceneObject;

    template <class T>
    static void Collect(const SceneObject::List& objects, std::vector<T*>& found) {
        for (const auto& object : objects) {
            if (!object->IsActive())
                continue;
            if (T* component = object->Get<T>())
                found.push_back(component);
            Collect(object->Children(), found);
        }
    }

    SceneObject::List& ChildrenOf(SceneObject* parent) { return parent ? parent->children : roots; }
    void Rebuild();
    void DestroyRoots(bool persistentToo);
    void DestroyDoomed();

    Builder builder;
    SceneObject::List roots;
    RoutineRunner routines;
    ActiveList<Component, &Component::startPlace> startSteps;
    ActiveList<Component, &Component::framePlace> frameSteps;
    ActiveList<Component, &Component::afterFramePlace> afterFrameSteps;
    std::vector<Component*> unsettled; // A stack, shared by nested calls of `SetActive`.
    std::vector<Handle<SceneObject>> doomed;
    bool reloadWanted = false;
    bool builtBefore = false;
};

} // namespace Tavrin::Engine
