/*
 * Clears the static match data and the pool, then asks for the scene reload.
 */
#include "Scripts/Core/Match/MatchTeardown.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Core/Match/MatchContext.h"

namespace Tavrin::Core {

void MatchTeardown::Restart(bool straightToMatch) {
    MatchContext::Clear();
    SkipMenuOnce = straightToMatch;
    SimplePool::Clear();
    // A match that is left while paused has a scale of zero.
    Engine::Time::SetScale(1.0f);
    Engine::Scene::Reload();
}

} // namespace Tavrin::Core
