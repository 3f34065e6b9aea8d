#pragma once

#include "Engine/Foundation/ActiveList.h"
#include "Engine/Foundation/Handle.h"
#include "Engine/Foundation/Routine.h"
#include "Engine/Scene/RoutineRunner.h"

namespace Tavrin::Engine {

class SceneObject;

// A piece of behaviour or data on a scene object. It is made by `SceneObject::Add` and lives as long as its object.
// Override the steps that you need; one that is not overridden costs nothing after the first frame.
class Component : public Object {
public:
    SceneObject& Owner() const { return *owner; }

    // A component that is switched off takes no steps and is not drawn, as if its object were inactive.
    void SetEnabled(bool value);
    bool IsEnabled() const { return enabled; }
    // Enabled, and on an object that is active in the scene.
    bool IsRunning() const { return running; }

    // Runs the routine up to its first wait at once, and from then on once a frame, whether or not this component is
    // running. It ends when the component is destroyed.
    Handle<RunningRoutine> StartRoutine(Routine routine);

private:
    friend class Scene;
    friend class SceneObject;

    // Once, as soon as the object is active.
    virtual void OnWake() {}
    virtual void OnEnable() {}
    // Once, after the creating call has returned and before the first `OnFrame`.
    virtual void OnStart() {}
    // `dt` is scaled time.
    virtual void OnFrame(float dt);
    virtual void OnAfterFrame();
    virtual void OnDisable() {}
    // Only for a component that woke. Nothing destroyed in this frame has been freed yet.
    virtual void OnDestroy() {}

    // Takes whatever steps bring the component into line with its own switch and its object's.
    void Settle();

    SceneObject* owner = nullptr;
    ListPlace startPlace;
    ListPlace framePlace;
    ListPlace afterFramePlace;
    bool enabled = true;
    bool awake = false;
    bool running = false;
    bool started = false;
    bool hasFrameStep = true;
    bool hasAfterFrameStep = true;
    bool hostsRoutines = false;
};

} // namespace Tavrin::Engine
