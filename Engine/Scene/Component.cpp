/*
 * Brings a component into line with its own switch and its object's, moving it on and off the step
 * lists that the scene walks.
 */
#include "Engine/Scene/Component.h"

#include "Engine/Scene/Scene.h"

namespace Tavrin::Engine {

void Component::SetEnabled(bool value) {
    enabled = value;
    Settle();
}

Handle<RunningRoutine> Component::StartRoutine(Routine routine) {
    hostsRoutines = true;
    return Scene::Get().routines.Start(*this, std::move(routine));
}

// The default steps strike the component off the list that called them.

void Component::OnFrame(float) {
    hasFrameStep = false;
    Scene::Get().frameSteps.Remove(*this);
}

void Component::OnAfterFrame() {
    hasAfterFrameStep = false;
    Scene::Get().afterFrameSteps.Remove(*this);
}

void Component::Settle() {
    // Waking ignores `enabled`, so a component that is switched off still wakes on an active
    // object, but gets no `OnEnable`.
    if (!awake && owner->IsActiveInScene()) {
        awake = true;
        OnWake();
    }
    if (running == (enabled && owner->IsActiveInScene()))
        return;
    // Flipped before the hooks run, so `SetEnabled(false)` inside `OnEnable` settles again from
    // the new state.
    running = !running;
    Scene& scene = Scene::Get();
    if (running) {
        scene.startSteps.Add(*this);
        OnEnable();
    } else {
        scene.startSteps.Remove(*this);
        scene.frameSteps.Remove(*this);
        scene.afterFrameSteps.Remove(*this);
        OnDisable();
    }
}

} // namespace Tavrin::Engine
