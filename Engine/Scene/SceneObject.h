#pragma once

#include "Engine/Scene/ComponentType.h"
#include "Engine/Scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Engine {

// A named node of the scene, which owns its components and its children. It is made by `Scene::Create` or
// `Scene::Clone`. A reference to it is good until the end of the frame; keep a `Handle` for longer.
class SceneObject final : public Object {
public:
    using List = std::vector<std::unique_ptr<SceneObject>>;

    SceneObject(std::string objectName, SceneObject* parentObject);
    SceneObject(const SceneObject&) = delete;

    SceneObject* Parent() const { return parent; }
    const List& Children() const { return children; }
    // Makes it the last of its siblings, and so the topmost in an interface.
    void MoveToFront();

    Transform WorldTransform() const { return parent ? parent->WorldTransform().Apply(transform) : transform; }
    Vec2 Position() const { return parent ? WorldTransform().position : transform.position; }

    void SetActive(bool value);
    // Its own switch, whatever its ancestors' are.
    bool IsActive() const { return active; }
    bool IsActiveInScene() const { return activeInScene; }

    // At the end of the frame; until then the object goes on as before.
    void Destroy();

    // The component wakes before this returns if the object is active.
    template <class T, class... Args>
    T& Add(Args&&... arguments) {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(arguments)...), ComponentType::Of<T>()));
    }

    // The first component of class `T` or of a class derived from it.
    template <class T>
    T* Get() const {
        for (const Attached& attached : components) {
            if (attached.type->Is<T>(*attached.component))
                return static_cast<T*>(attached.component.get());
        }
        return nullptr;
    }

    template <class T>
    T& GetOrAdd() {
        T* found = Get<T>();
        return found ? *found : Add<T>();
    }

    // Looks at this object first, then at its descendants depth-first, inactive ones included.
    template <class T>
    T* GetInChildren() const {
        T* found = Get<T>();
        for (auto child = children.begin(); !found && child != children.end(); ++child)
            found = (*child)->GetInChildren<T>();
        return found;
    }

    // Looks at this object first, then at its ancestors.
    template <class T>
    T* GetInParents() const {
        T* found = Get<T>();
        return found || !parent ? found : parent->GetInParents<T>();
    }

    std::string name;
    std::string tag;
    Transform transform; // Relative to the parent.

private:
    friend class Scene;

    struct Attached {
        std::unique_ptr<Component> component;
        ComponentType* type;
    };

    Component& Attach(std::unique_ptr<Component> component, ComponentType& type);
    void CopyFrom(const SceneObject& original);
    void SpreadActivity(std::vector<Component*>& affected);
    void RunDestroySteps();

    SceneObject* const parent;
    std::vector<Attached> components;
    List children;
    bool active = true;
    bool activeInScene;
    bool persistent = false;
    bool destroyed = false;
};

} // namespace Tavrin::Engine
