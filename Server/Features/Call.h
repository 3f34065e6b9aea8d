#pragma once

#include "Server/Storage/Database.h"
#include "Server/Support/Answer.h"
#include "Server/Support/JsonRecord.h"

#include <functional>
#include <variant>

namespace Tavrin::Server {

using PlayerId = std::int64_t;
using GuildId = std::int64_t;

// No row has this id.
inline constexpr PlayerId Guest = 0;

// One request as a feature sees it: parsed, with its sender known, inside a transaction. What a feature wrote is kept
// whatever it answers, so it refuses before it writes.
struct Call {
    Database& db;
    const JsonRecord& body;
    PlayerId player = Guest;
    // The wall clock: what rows are stamped with, and what tells the day and the week.
    Time now;
    // The wall clock's reading at the server's start plus what the steady clock has counted since, which no step of
    // the wall clock moves. Limits held in memory run on it.
    Time steadyNow;

    // By which stored things lapse.
    Time Reached() const { return Server::Reached(now, steadyNow); }

    // Set by a feature that mirrors a write in memory. Runs once the write is on disk, before the answer leaves.
    std::function<void()> onCommitted;

    // Set by a feature that mirrors a write in memory before it is on disk. Runs if the write left no trace.
    std::function<void()> onUndone;
};

// What a feature does with a call.
using Feature = std::function<Answer(Call&)>;

// What a write finds out on a reading connection before it waits for the writing thread: a refusal, or the change to
// make with what it found. What it read may be a commit older than what the change then sees.
using Plan = std::variant<Answer, Feature>;

// The answer of the guild and friend actions that have no record of their own.
inline Answer BasicAnswer(int coins = 0, std::string_view id = {}) {
    return Answer::Ok({{"ok", true}, {"error", ""}, {"coins", coins}, {"id", id}});
}

} // namespace Tavrin::Server
