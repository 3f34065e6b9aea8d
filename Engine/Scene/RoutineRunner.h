#pragma once

#include "Engine/Foundation/Handle.h"
#include "Engine/Foundation/Routine.h"

#include <memory>
#include <vector>

namespace Tavrin::Engine {

// A routine that has been started. A handle to it is empty once it has ended or been stopped and cleared away.
class RunningRoutine final : public Object {
public:
    RunningRoutine(const Object& routineHost, Routine body) : host(routineHost), routine(std::move(body)) {}

    // Ends it where it stands and releases what it holds. One that stops itself runs on to its next wait.
    void Stop();

private:
    friend class RoutineRunner;

    void Advance();

    Handle<const Object> host;
    Routine routine;
    bool isOver = false;
    bool isExecuting = false;
};

// Owns the running routines and moves them on once a frame, in the order in which they were started.
class RoutineRunner {
public:
    Handle<RunningRoutine> Start(const Object& host, Routine routine);
    void AdvanceAll();
    void StopAllOf(const Object& host);

private:
    std::vector<std::unique_ptr<RunningRoutine>> running;
};

} // namespace Tavrin::Engine
