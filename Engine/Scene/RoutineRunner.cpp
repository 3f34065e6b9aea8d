#include "Engine/Scene/RoutineRunner.h"

namespace Tavrin::Engine {

void RunningRoutine::Stop() {
    isOver = true;
    if (!isExecuting)
        routine = {};
}

void RunningRoutine::Advance() {
    if (isOver)
        return;
    isExecuting = true;
    const bool ended = !host || routine.Advance(isOver);
    isExecuting = false;
    if (ended || isOver)
        Stop();
}

Handle<RunningRoutine> RoutineRunner::Start(const Object& host, Routine routine) {
    RunningRoutine& started = *running.emplace_back(std::make_unique<RunningRoutine>(host, std::move(routine)));
    started.Advance();
    return started.isOver ? nullptr : &started;
}

// Both walks go by index, since a routine may start others while it runs or while it is released.

void RoutineRunner::AdvanceAll() {
    for (std::size_t i = 0; i < running.size(); ++i)
        running[i]->Advance();
    std::erase_if(running, [](const auto& routine) { return routine->isOver; });
}

void RoutineRunner::StopAllOf(const Object& host) {
    for (std::size_t i = 0; i < running.size(); ++i) {
        if (running[i]->host.Get() == &host)
            running[i]->Stop();
    }
}

} // namespace Tavrin::Engine
