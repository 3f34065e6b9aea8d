#include "Benchmarks/Game/Memory.h"
#include "Hosts/Headless/HeadlessHost.h"
#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Bootstrap/MainScene.h"
#include "Scripts/Combat/Projectiles/BaseProjectile.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Core/Match/MatchTeardown.h"

#include <benchmark/benchmark.h>

namespace Tavrin::Benchmarks {

using namespace Core;
using namespace Engine;

namespace {

constexpr int MatchFrames = 14'400;

// The whole game on the headless host.
class Game : public Hosts::HeadlessHost {
public:
    Game() {
        recorder.isRecording = false;
        Start(Bootstrap::BuildMainScene);
    }

    static GameManager& Referee() { return *GameManager::Instance(); }

    // A new scene, just past its countdown, with the computer on both sides and every card in both decks.
    void BeginMatch() {
        MatchTeardown::Restart(true);
        Step();
        PlayerController& blue = *Referee().GetController(Team::Blue);
        blue.SetCardCollection(Referee().GetController(Team::Red)->CardCollection());
        blue.Owner().Add<AI::AIController>().Configure(&blue, &Referee());
        RunUntil([] { return Referee().IsPlaying(); }, 10);
    }

    void PlayMatch() {
        for (int frame = 0; frame < MatchFrames; ++frame)
            Step();
    }
};

// Keeps a battle at a set size: its units cannot die, and every shot that lands is fired again.
class Crowd {
public:
    Crowd(int unitCount, int shotCount) : factory(Scene::Create("Templates")), shots(shotCount) {
        for (auto* computer : Scene::FindAll<AI::AIController>())
            computer->SetEnabled(false);
        const Data::CardList cards = Bootstrap::CardLibrary::BuildAllCards(factory, nullptr);
        for (int i = 0; i < unitCount; ++i)
            Spawn(cards[i / 2 % cards.size()], i % 2 == 0 ? Team::Blue : Team::Red);
    }

    void Replenish() {
        Game::Referee().Timer()->AddTime(Time::Delta());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (!shots[i] || !shots[i]->IsActive())
                shots[i] =
                    Fire(i % 2 == 0 ? Team::Blue : Team::Red, i % 8 < 2 ? factory.BulletPrefab : factory.PelletPrefab);
        }
    }

private:
    static Cell HomeCell(Team team) {
        return {Random::Range(0, 24), team == Team::Blue ? Random::Range(0, 4) : Random::Range(35, 39)};
    }

    static void Spawn(const Data::Card& card, Team team) {
        card->maxHealth = 1e9f;
        const Cell cell = HomeCell(team);
        SceneObject& object =
            Scene::Clone(*card->unitPrefab, GridManager::Instance()->FootprintCenter(cell, card->gridSize));
        object.SetActive(true);
        object.Get<Units::Unit>()->Initialize(card, team, cell);
        // Hurt, so that its health bar shows.
        object.Get<Units::Unit>()->TakeDamage(card->maxHealth / 4);
    }

    static SceneObject* Fire(Team team, const Handle<SceneObject>& prefab) {
        GridManager* board = GridManager::Instance();
        SceneObject* shot = SimplePool::Get(prefab.Get(), board->GridToWorldPosition(HomeCell(team)));
        const Vec2 heading = DirectionAt(Random::Range(60.0f, 120.0f)) * (team == Team::Blue ? 1.0f : -1.0f);
        shot->Get<Combat::BaseProjectile>()->Initialize(heading, team, nullptr, board, TerritorySystem::Instance());
        return shot;
    }

    Bootstrap::UnitFactory factory;
    std::vector<Handle<SceneObject>> shots;
};

void WholeMatch(benchmark::State& state) {
    Game game;
    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        game.BeginMatch();
        state.ResumeTiming();
        game.PlayMatch();
    }
    const double secondsPlayed = static_cast<double>(state.iterations()) * MatchFrames * Game::FrameTime;
    state.counters["times_real_time"] = {secondsPlayed, benchmark::Counter::kIsRate};
}

void BattleFrame(benchmark::State& state) {
    Game game;
    game.BeginMatch();
    Crowd crowd(100, 200);
    const auto frame = [&]() -> const DrawList& {
        crowd.Replenish();
        game.Step();
        return game.Draw();
    };
    // Until the two sides have met.
    for (int warmUp = 0; warmUp < 900; ++warmUp)
        frame();

    std::size_t drawCalls = 0;
    for ([[maybe_unused]] auto iteration : state)
        drawCalls = std::max(drawCalls, frame().Batches().size());
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
    state.counters["quads"] = static_cast<double>(game.Draw().Quads().size());
    state.counters["units"] = static_cast<double>(Scene::FindAll<Units::Unit>().size());
    state.counters["projectiles"] = static_cast<double>(Scene::FindAll<Combat::BaseProjectile>().size());
}

// Troops fight and shots fly, but nothing is made: the towers, whose muzzle glows are new objects, hold their fire.
void QuietFrame(benchmark::State& state) {
    Game game;
    game.BeginMatch();
    Crowd crowd(100, 200);
    for (auto* tower : Scene::FindAll<Units::TowerShooter>())
        tower->SetEnabled(false);
    std::size_t allocations = 0;
    const auto frame = [&] {
        crowd.Replenish();
        const std::size_t before = Memory::Allocations();
        game.Step();
        game.Draw();
        allocations += Memory::Allocations() - before;
    };
    // Until the pools and the engine's lists have reached their size.
    for (int warmUp = 0; warmUp < 20'000; ++warmUp)
        frame();

    allocations = 0;
    for ([[maybe_unused]] auto iteration : state)
        frame();
    state.counters["allocations"] = static_cast<double>(allocations);
}

void SceneReload(benchmark::State& state) {
    Game game;
    for ([[maybe_unused]] auto iteration : state) {
        MatchTeardown::Restart(false);
        game.Step();
    }
}

void ManyMatches(benchmark::State& state) {
    constexpr int SettledAfter = 20;
    Game game;
    int played = 0;
    for ([[maybe_unused]] auto iteration : state) {
        game.BeginMatch();
        game.PlayMatch();
        game.Draw();
        if (++played == SettledAfter)
            state.counters["MB_after_20"] = Memory::ResidentMegabytes();
    }
    state.counters["MB_at_end"] = Memory::ResidentMegabytes();
    state.counters["MB_peak"] = Memory::PeakMegabytes();
}

// First, so that the process's memory is that of one game.
BENCHMARK(ManyMatches)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeMatch)->Iterations(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BattleFrame)->Iterations(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(QuietFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneReload)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Tavrin::Benchmarks
