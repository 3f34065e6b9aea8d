/*
 * Places colliders in an empty scene, steps the host and compares the trigger reports, or the
 * answers to direct physics queries, with what the geometry calls for. Make hooks each collider to
 * one shared list as "receiver>other", so a pair heard by both sides leaves two entries. Step
 * empties that list, so a check sees only the reports raised since the one before.
 */
#include "Tests/Support/HostTest.h"

#include <set>

namespace Tavrin::Engine {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using enum Collider::Kind;

class Triggers : public Tests::HostTest {
protected:
    void SetUp() override { StartEmpty(); }

    Collider& Make(const std::string& name, Vec2 at, Shape shape = Collider::Circle(), Collider::Kind kind = Body,
                   int layer = 0) {
        SceneObject& object = Scene::Create(name);
        object.transform.position = at;
        auto& collider = object.Add<Collider>(shape, kind, layer);
        collider.OnTriggerEnter.Subscribe(
            [this, name](Collider& other) { reports.push_back(name + ">" + other.Owner().name); });
        return collider;
    }

    std::vector<std::string> Step() {
        host.Step();
        return std::exchange(reports, {});
    }

    std::vector<std::string> reports;
};

TEST_F(Triggers, AnOverlapIsReportedOnceToBothSidesWhenABodyIsInIt) {
    Transform& ball = Make("ball", {0, 0.9f}).Owner().transform;
    Make("wall", {0, 0}, Collider::Box({300, 1}), Static);
    // Overlaps the wall too, but both are Static, and a pair without a Body is not reported.
    Make("post", {50, 0}, Collider::Box({1, 9}), Static);
    EXPECT_THAT(Step(), UnorderedElementsAre("ball>wall", "wall>ball"));
    ball.position.x += 7;
    EXPECT_THAT(Step(), IsEmpty());
    // A box takes full sizes, so the wall's top is at 0.5 and the ball now hangs 0.9 above it, out
    // of touch. Doubling its scale makes it enter again without a move.
    ball.position.y = 1.4f;
    EXPECT_THAT(Step(), IsEmpty());
    ball.scale = Vec2(2);
    EXPECT_THAT(Step(), UnorderedElementsAre("ball>wall", "wall>ball"));
}

TEST_F(Triggers, LayersThatIgnoreEachOtherPassUnreported) {
    Physics::IgnoreLayerCollision(2, 2);
    Make("a", {0, 0}, Collider::Circle(), Body, 2);
    Make("b", {0, 0}, Collider::Circle(), Body, 2);
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(Triggers, AColliderReusedInOneFrameHearsNothingOfItsEarlierFlight) {
    Make("first", {0, 0}, Collider::Circle(), Static);
    Make("second", {0, 0}, Collider::Circle(), Static);
    Collider& shot = Make("shot", {0, 0});
    Object once;
    shot.OnTriggerEnter.Subscribe(&once, [&](Collider&) {
        shot.OnTriggerEnter.Unsubscribe(&once);
        shot.Owner().SetActive(false);
        shot.Owner().SetActive(true);
    });
    // Only the shot's own first report gets out: switching it off and on drops the rest of that
    // step, and the next step reports both overlaps as new.
    EXPECT_EQ(Step().size(), 1u);
    EXPECT_THAT(Step(), UnorderedElementsAre("shot>first", "first>shot", "shot>second", "second>shot"));
}

TEST_F(Triggers, TheGridFindsWhatComparingEveryPairFinds) {
    std::vector<Collider*> crowd;
    for (int i = 0; i < 80; ++i) {
        // The far group lies exactly one wrap of the grid away.
        const Vec2 at{Random::Range(-8.0f, 8.0f) + (i % 2 ? 128.0f : 0.0f), Random::Range(-8.0f, 8.0f)};
        crowd.push_back(&Make(std::to_string(i), at, Collider::Circle(Random::Range(0.1f, 2.5f))));
    }
    std::set<std::string> touching;
    for (int frame = 0; frame < 10; ++frame) {
        std::set<std::string> now;
        std::vector<std::string> entered;
        for (Collider* a : crowd)
            a->Owner().transform.position += DirectionAt(Random::Range(0.0f, 360.0f));
        for (const Collider* a : crowd) {
            for (const Collider* b : crowd) {
                const std::string pair = a->Owner().name + ">" + b->Owner().name;
                // The insert must come before the look-up in touching, so that a pair that stays
                // in contact is still carried over to the next frame.
                if (a != b && a->WorldShape().Overlaps(b->WorldShape()) && now.insert(pair).second &&
                    !touching.contains(pair))
                    entered.push_back(pair);
            }
        }
        touching = now;
        const std::vector<std::string> reported = Step();
        // The order is left open, but a pair reported twice fails.
        EXPECT_EQ(std::multiset(reported.begin(), reported.end()), std::multiset(entered.begin(), entered.end()));
    }
}

TEST_F(Triggers, QueriesTestShapesWhereTheyStandNow) {
    Collider& near = Make("near", {90, 0}, Collider::Circle(), Body, 1);
    Make("far", {3.6f, 0}, Collider::Circle(), Body, 1);
    Collider& wall = Make("wall", {0, -3}, Collider::Box({8, 1}), Static, 2);
    host.Step();
    near.Owner().transform.position = {3.4f, 0};

    std::array<Collider*, 4> buffer{};
    // The query reaches 3 and a default circle about 0.5, so near at 3.4 is in and far at 3.6 is
    // out. The wall is within reach but on layer 2.
    EXPECT_THAT(Physics::OverlapCircle({0, 0}, 3, 1, buffer), ElementsAre(&near));
    EXPECT_EQ(Physics::OverlapCircle({0, 0}, 9, 1, std::span(buffer).first(1)).size(), 1u);
    EXPECT_THAT(Physics::OverlapCircleAll({0, 0}, 3), ElementsAre(&near, &wall));
    // The box spans -4 to 4 and -3.5 to -2.5, so (9, 0) is clamped to its upper right corner.
    EXPECT_EQ(wall.ClosestPoint({9, 0}), Vec2(4, -2.5f));
}

} // namespace Tavrin::Engine
