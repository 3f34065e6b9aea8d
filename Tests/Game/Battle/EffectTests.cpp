/*
 * Follows a splat and a glow through their short lives in an otherwise empty scene, stepping the
 * clock by hand and reading colour and scale from the live objects.
 */
#include "Engine/Scene/Time.h"
#include "Scripts/Core/Presentation/VisualFX.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;

using Effects = HostTest;

TEST_F(Effects, FadeAsTheyGrowFreezeWithTheBattleAndThenRemoveThemselves) {
    StartEmpty();
    VisualFX::SpawnSplat({1, 2}, {1, 0, 0, 0.8f}, 1.4f);
    VisualFX::SpawnGlow({0, 0}, White, 2, 0);
    const SceneObject& splat = Find("SplatFX");
    const SpriteRenderer& picture = *splat.Get<SpriteRenderer>();
    const Vec2 startScale = splat.transform.scale;
    EXPECT_FLOAT_EQ(startScale.x * picture.sprite->size.x, 1.4f);

    host.Step();
    EXPECT_FALSE(IsShown("GlowFX"));
    for (int frame = 1; frame < 33; ++frame)
        host.Step(0.55f / 33);
    EXPECT_NEAR(picture.color.a, 0.75f * 0.8f, 1e-4f);
    EXPECT_NEAR(splat.transform.scale.x, startScale.x * 1.05f, 1e-4f);

    // Three seconds is far more than the splat has left, since 0.56 finishes it below. An effect
    // that ignored the time scale would be gone by now.
    Time::SetScale(0);
    host.RunFor(3);
    EXPECT_NEAR(picture.color.a, 0.75f * 0.8f, 1e-4f);
    Time::SetScale(1);
    host.RunFor(0.56f);
    EXPECT_FALSE(IsShown("SplatFX"));
}

} // namespace Tavrin::Tests
