#include "Hosts/Headless/HeadlessHost.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <span>

namespace Tavrin::Benchmarks {

using namespace Engine;

namespace {

// Circles of the sizes and speeds of units and shots, bouncing round the board. The paths are worked out beforehand, so
// that both engines are given the very same positions.
class Flight {
public:
    static constexpr int Frames = 600;

    explicit Flight(std::size_t count) {
        const Random source(count);
        const Vec2 limit{12.5f, 20.0f};
        positions.resize(Frames, std::vector<Vec2>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const bool isUnit = i % 3 == 0;
            radii.push_back(isUnit ? Random::Range(0.225f, 0.9f) : Random::Range(0.125f, 0.3f));
            Vec2 step =
                DirectionAt(Random::Range(0.0f, 360.0f)) * (isUnit ? 2.5f : 10.0f) * Hosts::HeadlessHost::FrameTime;
            Vec2 at{Random::Range(-limit.x, limit.x), Random::Range(-limit.y, limit.y)};
            for (auto& frame : positions) {
                for (const int axis : {0, 1})
                    step[axis] *= std::abs(at[axis] + step[axis]) > limit[axis] ? -1.0f : 1.0f;
                frame[i] = at += step;
            }
        }
    }

    // There and back again, so that nothing ever jumps.
    std::span<const Vec2> At(int step) const {
        return positions[Frames - 1 - std::abs(step % (2 * Frames - 2) - (Frames - 1))];
    }

    std::vector<float> radii;

private:
    std::vector<std::vector<Vec2>> positions;
};

class OurWorld {
public:
    explicit OurWorld(const Flight& flight) {
        host.Start([] {});
        for (const float radius : flight.radii) {
            SceneObject& object = Scene::Create("Circle");
            object.Add<Collider>(Collider::Circle(radius), Collider::Kind::Body)
                .OnTriggerEnter.Subscribe([this](Collider&) { ++reports; });
            objects.push_back(&object);
        }
    }

    void Step(std::span<const Vec2> positions) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->transform.position = positions[i];
        host.Step();
    }

    int Enters() const { return reports / 2; }

private:
    Hosts::HeadlessHost host;
    std::vector<SceneObject*> objects;
    int reports = 0;
};

class Box2DWorld : b2ContactListener {
public:
    explicit Box2DWorld(const Flight& flight) {
        world.SetContactListener(this);
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        for (std::size_t i = 0; i < flight.radii.size(); ++i) {
            b2BodyDef body;
            body.type = b2_dynamicBody; // Two kinematic bodies would never meet.
            body.position.Set(flight.At(0)[i].x, flight.At(0)[i].y);
            b2CircleShape circle;
            circle.m_radius = flight.radii[i];
            bodies.push_back(world.CreateBody(&body));
            bodies.back()->CreateFixture(&circle, 1)->SetSensor(true);
        }
    }

    void Step(std::span<const Vec2> positions) {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetTransform({positions[i].x, positions[i].y}, 0);
        world.Step(Hosts::HeadlessHost::FrameTime, 1, 1);
    }

    int Enters() const { return enters; }

private:
    void BeginContact(b2Contact*) override { ++enters; }

    b2World world{{0, 0}};
    std::vector<b2Body*> bodies;
    int enters = 0;
};

// `enters` counts one pass along the paths, so it can be compared between the two engines.
template <class World>
void MoveCircles(benchmark::State& state) {
    const Flight flight(static_cast<std::size_t>(state.range(0)));
    World world(flight);
    int step = 0;
    while (step < Flight::Frames)
        world.Step(flight.At(step++));
    state.counters["enters"] = world.Enters();
    for ([[maybe_unused]] auto iteration : state)
        world.Step(flight.At(step++));
}

BENCHMARK(MoveCircles<OurWorld>)->Name("Triggers")->Arg(60)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveCircles<Box2DWorld>)->Name("TriggersBox2D")->Arg(60)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Tavrin::Benchmarks
