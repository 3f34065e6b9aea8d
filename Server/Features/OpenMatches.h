#pragma once

#include "Server/Features/Call.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Tavrin::Server {

// The ranked match that each account has open, from the queue until it is reported or its token lapses, with the
// answer that opened it. Queueing again gets that answer once more and writes nothing, so a player can neither fill
// the database with matches nor shop for an opponent. Tokens are stored only as hashes, so this lives in memory: a
// match opened before a restart is not offered again, though it can still be reported; so is one of the oldest when
// more than `MostOpen` are open. Safe to use from any thread.
class OpenMatches {
public:
    static constexpr std::size_t MostOpen = 65'536;

    std::optional<Answer> Find(PlayerId player, Time now);
    void Put(PlayerId player, Answer answer, Time issued);
    void Close(PlayerId player);

    // Only the match that was put at `issued`, as a change that could not be written is taken back.
    void Close(PlayerId player, Time issued);

    // The matches and moments remembered, for watching the tables' size.
    std::size_t Entries();

private:
    // Forgets the oldest entry of `byAge`, and its match if that is still open.
    void ForgetOldest();

    struct Open {
        Answer answer;
        Time issued;
    };

    std::mutex mutex;
    std::unordered_map<PlayerId, Open> matches;
    std::deque<std::pair<Time, PlayerId>> byAge; // to forget those that lapse unreported
};

} // namespace Tavrin::Server
