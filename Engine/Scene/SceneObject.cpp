/*
 * Keeps a tree of objects in which `activeInScene` caches whether an object and its ancestors are
 * all switched on. `SetActive` spreads a change of that down the tree and then settles the
 * components it reached. `Destroy` only queues the object; the scene later switches it off, runs
 * its destroy steps and frees it.
 */
#include "Engine/Scene/SceneObject.h"

#include "Engine/Scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Tavrin::Engine {

SceneObject::SceneObject(std::string objectName, SceneObject* parentObject)
    : name(std::move(objectName)), parent(parentObject), activeInScene(!parent || parent->activeInScene) {}

void SceneObject::MoveToFront() {
    List& siblings = Scene::Get().ChildrenOf(parent);
    const auto self = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    // Moving A in A, B, C gives B, C, A, so the others keep their order.
    std::rotate(self, self + 1, siblings.end());
}

// The whole subtree is switched before any component hears of it, so each sees a settled scene and may change it.
void SceneObject::SetActive(bool value) {
    if (active == value || destroyed)
        return;
    active = value;
    std::vector<Component*>& unsettled = Scene::Get().unsettled;
    // A hook may call `SetActive` again; that call works above this mark and cuts the stack back
    // to it, so the entries still waiting here stay in place.
    const std::size_t first = unsettled.size();
    SpreadActivity(unsettled);
    for (std::size_t i = first; i < unsettled.size(); ++i)
        unsettled[i]->Settle();
    unsettled.resize(first);
}

void SceneObject::Destroy() {
    Scene::Get().doomed.emplace_back(this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, ComponentType& type) {
    Component& attached = *component;
    attached.owner = this;
    components.push_back({std::move(component), &type});
    attached.Settle();
    return attached;
}

void SceneObject::CopyFrom(const SceneObject& original) {
    tag = original.tag;
    transform = original.transform;
    for (const Attached& attached : original.components) {
        auto copy = attached.component->awake ? nullptr : attached.type->copy(*attached.component);
        if (!copy)
            throw std::logic_error(original.name + " is not a template, and cannot be cloned");
        Attach(std::move(copy), *attached.type);
    }
    for (const auto& child : original.children) {
        SceneObject& copy = Scene::Create(child->name, this);
        // Setting the field is enough: the root of a clone is inactive while it is filled, so
        // `activeInScene` is false whatever this switch says.
        copy.active = child->active;
        copy.CopyFrom(*child);
    }
}

void SceneObject::SpreadActivity(std::vector<Component*>& affected) {
    const bool now = active && (!parent || parent->activeInScene);
    // The walk stops at a child that is itself switched off, since its subtree stays inactive
    // either way.
    if (now == activeInScene)
        return;
    activeInScene = now;
    for (const Attached& attached : components)
        affected.push_back(attached.component.get());
    for (const auto& child : children)
        child->SpreadActivity(affected);
}

// By index, since a destroy step may still add components and children.
void SceneObject::RunDestroySteps() {
    // An object doomed twice, or together with its parent, runs its steps once.
    if (std::exchange(destroyed, true))
        return;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i].component;
        if (component.hostsRoutines)
            Scene::Get().routines.StopAllOf(component);
        if (component.awake)
            component.OnDestroy();
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->RunDestroySteps();
}

} // namespace Tavrin::Engine
