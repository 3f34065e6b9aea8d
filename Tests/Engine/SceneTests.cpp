/*
 * Records what scene objects, components and routines do, as short strings in one list, and
 * compares the order of that list after stepping the host. Probe writes its life-cycle calls there
 * and the routines write their own progress, so work of different kinds lines up in a single
 * sequence. A hook stored under such a string runs as that step happens, which lets a test change
 * the scene in the middle of a frame. TakeSteps empties the list, so the notes of the set-up have
 * to be taken before the frame that matters.
 */
#include "Engine/App/App.h"
#include "Engine/Platform/HttpExchange.h"
#include "Engine/Scene/Waits.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Canvas.h"
#include "Engine/Ui/Image.h"
#include "Tests/Support/HostTest.h"

#include <map>

namespace Tavrin::Engine {

using testing::ElementsAre;
using testing::IsEmpty;

class SceneLife : public Tests::HostTest {
protected:
    // Notes each of its steps, and runs whatever a test has hooked to it.
    struct Probe final : Component {
        explicit Probe(SceneLife& owner) : test(&owner) {}

        // The event is written before its hook runs, so whatever the hook causes is listed after
        // it. Extracting the hook removes it from the map first, so it runs once, and a hook still
        // in the map has not fired.
        void Note(const char* step) const {
            const std::string event = Owner().name + " " + step;
            test->steps.push_back(event);
            if (auto hook = test->hooks.extract(event))
                hook.mapped()();
        }

        void OnWake() override { Note("wake"); }
        void OnEnable() override { Note("enable"); }
        void OnStart() override { Note("start"); }
        void OnFrame(float) override { Note("frame"); }
        void OnDisable() override { Note("disable"); }
        void OnDestroy() override { Note("destroy"); }

        SceneLife* test;
        int setting = 0;
        Event<> OnPoke;
    };

    void SetUp() override { StartEmpty(); }
    // Stops the host while steps and hooks still exist. Members of a derived class die before
    // those of its base, and a probe that outlived the list would write into freed memory.
    void TearDown() override { host.Stop(); }

    Probe& Make(const char* name, SceneObject* parent = nullptr) {
        return Scene::Create(name, parent).Add<Probe>(*this);
    }
    std::vector<std::string> TakeSteps() { return std::exchange(steps, {}); }

    Routine Tick(const char* name, int frames) {
        // A null pointer with a deleter: the deleter still runs when the last owner goes, whether
        // the routine finishes or is destroyed while it waits, and so marks the moment its locals
        // are released.
        const std::shared_ptr<void> held(nullptr,
                                         [this, name](void*) { steps.push_back(std::string(name) + " released"); });
        for (int i = 0; i < frames; ++i) {
            steps.emplace_back(name);
            co_await NextFrame{};
        }
    }

    // The request is taken by value, to live in the routine's own frame for as long as the
    // exchange is awaited.
    Routine Await(HttpRequest request) {
        co_await HttpExchange(request);
        steps.emplace_back("answer");
    }

    std::vector<std::string> steps;
    std::map<std::string, std::function<void()>> hooks;
};

TEST_F(SceneLife, ATemplateNeverWakesAndItsCloneCopiesSettingsButNoSubscriptions) {
    SceneObject& original = Scene::CreateInactive("a");
    Make("b", &original).setting = 3;
    original.GetInChildren<Probe>()->OnPoke.Subscribe([] { FAIL(); });
    SceneObject& clone = Scene::Clone(original, {1, 2});
    host.Step();
    EXPECT_THAT(TakeSteps(), IsEmpty());

    clone.SetActive(true);
    EXPECT_THAT(TakeSteps(), ElementsAre("b wake", "b enable"));
    EXPECT_EQ(clone.GetInChildren<Probe>()->setting, 3);
    EXPECT_EQ(clone.Children().front()->Position(), Vec2(1, 2));
    clone.GetInChildren<Probe>()->OnPoke.Raise();
    // The clone is active by now, and an active object may not be cloned.
    EXPECT_THROW(Scene::Clone(clone, {}), std::logic_error);
}

// Everything that a frame does, brought about in one frame: where each note falls shows where its step ran.
TEST_F(SceneLife, AFrameRunsItsStepsInTheirOrder) {
    struct AfterFrame final : Component {
        // Does nothing rather than being unset, since calling an unset std::function throws and
        // the first step comes before the real one is given.
        std::function<void()> step = [] {};

        void OnAfterFrame() override { step(); }
    };
    host.Stop();
    host.Start([this] { steps.emplace_back("build"); });
    Make("old");
    Scene::Create("asker").Add<Component>().StartRoutine(Await({.url = "http://answered.test/"}));
    auto& late = Scene::Create("late").Add<AfterFrame>();
    SceneObject& canvas = Scene::Create("Canvas").Add<Canvas>().Owner();
    auto& rect = Scene::Create("Button", &canvas).Add<LayoutRect>();
    rect.sizeDelta = {200, 200};
    rect.Owner().Add<Image>();
    rect.Owner().Add<Button>().OnClick.Subscribe([this] {
        steps.emplace_back("click");
        Make("new");
    });
    host.Step();
    TakeSteps();

    late.step = [this] {
        steps.emplace_back("after frame");
        // Both calls wait for the frame's end, where the destroyed object goes first and the
        // reload then clears the rest and builds anew.
        Scene::FindRoot("new")->Destroy();
        Scene::Reload();
    };
    host.http.exchanges.at(0).Answer(200, "");
    for (const auto action : {PointerEvent::Action::Press, PointerEvent::Action::Release})
        host.Finger(action, RectOf("Button").Centre());
    Scene::Create("wall").Add<Collider>(Collider::Box({1, 1}), Collider::Kind::Static);
    Scene::Create("ball")
        .Add<Collider>(Collider::Circle(), Collider::Kind::Body)
        .OnTriggerEnter.Subscribe([this](Collider&) { steps.emplace_back("enter"); });
    host.Step();
    EXPECT_THAT(TakeSteps(),
                ElementsAre("click", "new wake", "new enable", "new start", "old frame", "new frame", "answer", "enter",
                            "after frame", "new disable", "new destroy", "old disable", "old destroy", "build"));
}

TEST_F(SceneLife, ObjectsMayBeMadeSwitchedAndDestroyedInMidWalk) {
    Make("a");
    const Handle<Probe> b = Make("b");
    const Handle<Probe> c = Make("c");
    host.Step();
    TakeSteps();

    // While a's frame runs, b is switched off and loses its frame, c is destroyed twice yet still
    // gets its frame and a single destroy, and d wakes at once but starts in the next step.
    hooks["a frame"] = [&] {
        b->Owner().SetActive(false);
        c->Owner().Destroy();
        c->Owner().Destroy();
        Make("d");
        EXPECT_TRUE(Scene::FindRoot("c"));
    };
    host.Step();
    EXPECT_THAT(TakeSteps(),
                ElementsAre("a frame", "b disable", "d wake", "d enable", "c frame", "c disable", "c destroy"));
    EXPECT_FALSE(c);

    b->Owner().SetActive(true);
    host.Step();
    // Switched on again, b is not started a second time, and it has moved to the end of the walk.
    EXPECT_THAT(TakeSteps(), ElementsAre("b enable", "d start", "a frame", "d frame", "b frame"));
}

TEST_F(SceneLife, NothingIsFreedBeforeEveryDestroyStepHasRun) {
    const Handle<Probe> parent = Make("parent");
    Make("child", &parent->Owner()).Owner().Destroy();
    const Handle<Probe> other = Make("other");
    hooks["parent destroy"] = [&] { other->Owner().Destroy(); };
    // The child, whose destruction was asked for first of all, must still hang under its parent
    // when the last destroy step runs.
    hooks["other destroy"] = [&] { EXPECT_EQ(parent->Owner().Children().size(), 1u); };
    parent->Owner().Destroy();
    host.Step();
    EXPECT_THAT(hooks, IsEmpty());
    EXPECT_THAT(Scene::Roots(), IsEmpty());
}

TEST_F(SceneLife, AReloadWaitsForTheFramesEndAndSparesPersistentObjects) {
    host.Stop();
    host.Start([&] { Make("built"); });
    const Handle<SceneObject> kept = Scene::CreatePersistent("kept");
    const Handle<SceneObject> old = Scene::FindRoot("built");
    TakeSteps();

    Scene::Reload();
    EXPECT_TRUE(old);
    host.Step();
    // The frame in which the reload was asked for plays out first. What the build callback makes
    // is started along with the build, without waiting for the next step.
    EXPECT_THAT(TakeSteps(), ElementsAre("built frame", "built disable", "built destroy", "built wake", "built enable",
                                         "built start"));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(old);
}

TEST_F(SceneLife, ARoutineStepsAtOnceAndEndsWithItsHostReleasingWhatItHolds) {
    auto& owner = Scene::Create("host").Add<Component>();
    // Captures nothing: a routine's parameters live in its own frame, while captures stay in the
    // lambda object.
    const auto outer = [](Routine first, Routine second) -> Routine {
        co_await first;
        co_await second;
    };
    const auto ask = []() -> Routine {
        const HttpRequest request{.url = "http://unanswered.test/"};
        co_await HttpExchange(request);
        ADD_FAILURE();
    };
    const Handle<RunningRoutine> running = owner.StartRoutine(outer(Tick("a", 1), Tick("b", 9)));
    owner.StartRoutine(ask());
    // There is no note from b yet, because a routine does not run until it is awaited or started.
    EXPECT_THAT(TakeSteps(), ElementsAre("a"));

    owner.Owner().Destroy();
    host.Step();
    // The destroyed host lives to the frame's end, so its routine takes one more step, out of a
    // and into b, and is then freed with eight of b's frames unplayed.
    EXPECT_THAT(TakeSteps(), ElementsAre("a released", "b", "b released"));
    EXPECT_FALSE(host.http.exchanges.at(0).IsOpen());
    host.Step();
    EXPECT_FALSE(running);
}

TEST_F(SceneLife, ARoutineCanBeStoppedFromOutsideOrByItself) {
    auto& owner = Scene::Create("host").Add<Component>();
    owner.StartRoutine(Tick("a", 9))->Stop();
    EXPECT_THAT(TakeSteps(), ElementsAre("a", "a released"));

    Handle<RunningRoutine> self;
    // The handle is passed by reference and read a frame later, because it is assigned only once
    // StartRoutine has returned, and that call already runs the routine up to its first wait.
    const auto quit = [](Handle<RunningRoutine>& handle, Routine rest) -> Routine {
        co_await NextFrame{};
        handle->Stop();
        co_await rest;
    };
    self = owner.StartRoutine(quit(self, Tick("b", 9)));
    host.RunFor(0.1f);
    EXPECT_THAT(TakeSteps(), IsEmpty());
    EXPECT_FALSE(self);
}

TEST_F(SceneLife, AStallIsCappedInGameTimeOnlyAndRealWaitsIgnoreTheTimeScale) {
    auto& owner = Scene::Create("host").Add<Component>();
    const auto wait = [](auto seconds) -> Routine { co_await seconds; };
    const auto scaled = owner.StartRoutine(wait(Seconds{1}));
    const auto real = owner.StartRoutine(wait(RealSeconds{1}));
    // At scale 0 game time stands still, so after 1.1 seconds just the real wait is over.
    Time::SetScale(0);
    host.RunFor(1.1f);
    EXPECT_TRUE(scaled);
    EXPECT_FALSE(real);

    Time::SetScale(1);
    const double gameBefore = Time::Now();
    const double realBefore = Time::RealNow();
    host.Stall(30);
    EXPECT_NEAR(Time::Now() - gameBefore, App::LongestCatchUp, 1e-5);
    EXPECT_NEAR(Time::RealNow() - realBefore, 30, 1e-5);
    EXPECT_TRUE(scaled);
}

// A frame longer than a slice: the scene is stepped in slices, each with its share of both clocks, while the input,
// the interface and a reload belong to the frame and come once.
TEST_F(SceneLife, ALongFrameStepsTheSceneInSlicesButTakesItsTapAndItsReloadOnce) {
    struct Sampler final : Component {
        explicit Sampler(std::vector<std::string>& into) : notes(&into) {}
        void OnFrame(float dt) override {
            const Pointer& finger = Input::PrimaryTouch();
            notes->push_back(
                fmt::format("{:.2f} {:.2f}{}", dt, Time::RealDelta(), finger.pressed || finger.released ? " tap" : ""));
        }
        std::vector<std::string>* notes;
    };
    host.Stop();
    host.Start([this] { steps.emplace_back("build"); });
    Scene::CreatePersistent("sampler").Add<Sampler>(steps);
    SceneObject& canvas = Scene::Create("Canvas").Add<Canvas>().Owner();
    auto& rect = Scene::Create("Button", &canvas).Add<LayoutRect>();
    rect.sizeDelta = {200, 200};
    rect.Owner().Add<Image>();
    // The routine reads its captured pointer through this lambda object, which must therefore
    // outlive it.
    const auto waitThenNote = [this](float seconds) -> Routine {
        co_await Seconds{seconds};
        steps.emplace_back("waited");
    };
    rect.Owner().Add<Button>().OnClick.Subscribe([&, this] {
        steps.push_back(fmt::format("click {:.2f}", Time::RealDelta()));
        Make("brief");
        // The wait begins in the first slice and 0.04 seconds run out within the second, which is
        // 0.05 long, so it ends inside the same long frame.
        Scene::FindRoot("sampler")->Get<Sampler>()->StartRoutine(waitThenNote(0.04f));
        Scene::Reload();
    });
    hooks["brief frame"] = [] { Scene::FindRoot("brief")->Destroy(); };
    host.Step();
    TakeSteps();

    for (const auto action : {PointerEvent::Action::Press, PointerEvent::Action::Release})
        host.Finger(action, RectOf("Button").Centre());
    host.Stall(2 * App::LongestSlice);
    // Two slices: brief lives and dies wholly inside the first, the tap shows there alone, and the
    // reload waits until both are done.
    EXPECT_THAT(TakeSteps(),
                ElementsAre("click 0.05", "brief wake", "brief enable", "brief start", "0.05 0.05 tap", "brief frame",
                            "brief disable", "brief destroy", "0.05 0.05", "waited", "build"));

    host.Stall(1);
    // Five slices of 0.05 take only 0.25 of game time from a stall of 1, and each carries a fifth
    // of the real second, 0.20.
    EXPECT_THAT(TakeSteps(), ElementsAre("0.05 0.20", "0.05 0.20", "0.05 0.20", "0.05 0.20", "0.05 0.20"));
}

} // namespace Tavrin::Engine
