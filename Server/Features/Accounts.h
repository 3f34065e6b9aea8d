#pragma once

#include "Server/Features/Call.h"
#include "Server/Storage/GrowthGate.h"
#include "Server/Support/Allowance.h"

#include <list>
#include <mutex>
#include <unordered_map>

// What every account has, however its owner signs in: a unique name, a public id and a cloud copy of the profile.
namespace Tavrin::Server::Accounts {

// The refusal of a sender whose allowance of new accounts is spent.
inline constexpr std::string_view TooManyNew = "too many new accounts from your network, try again later";

// About what a new account adds to the database before its first cloud copy: its rows, their index entries and a
// session.
inline constexpr std::uintmax_t NewAccountBytes = 1024;

// The refusal of a new account while the disk is short of room (see GrowthGate): asked before the work of making the
// account, and again by the change that makes it.
Answer NoRoomForAccount();

// The name is made of the letters and digits of `nameSource` up to any '@', numbered if somebody has it already.
PlayerId Create(Database& db, std::string_view nameSource);

// Opens a session for a player whose credentials have been checked.
Answer SignIn(Database& db, PlayerId player, Time now, Time reached);

// The answers to saves made from a copy that is no longer the stored one, each of which carries the stored copy. Made
// once for each stored copy and shared by every save that gets it, however many are sent or left unread; those asked
// for least lately are let go past a budget. A device takes the stored copy after one such answer, so an account that
// gets many at once is told to wait instead, which keeps a flood of them from taking the network from other players.
// Safe to use from any thread.
class ConflictAnswers {
public:
    static constexpr int AtOnce = 10;
    static constexpr std::chrono::milliseconds Every{100};

    explicit ConflictAnswers(std::size_t bytes) : capacity(bytes) {}

    // The answer for `player`, whose stored copy has `revision`; `read` gives that copy where the answer is not kept.
    Answer For(PlayerId player, const std::string& revision, Time now, const std::function<std::string()>& read);

    // What the kept answers hold.
    std::size_t Used() const;

private:
    struct Kept {
        std::string revision;
        std::shared_ptr<const std::string> body;
        std::list<PlayerId>::iterator place; // in `byUse`
    };

    void Keep(PlayerId player, const std::string& revision, std::shared_ptr<const std::string> body);

    const std::size_t capacity;
    Allowance refusals{AtOnce, Every};
    mutable std::mutex mutex;
    std::size_t used = 0;
    std::list<PlayerId> byUse; // the one asked for least lately first
    std::unordered_map<PlayerId, Kept> kept;
};

// Refuses a profile that must not be stored. A save that names in `base` the revision of the copy that it was made
// from (Data::CopyRevision) is refused while another copy is stored, and the answer carries the stored copy. A copy
// larger than the stored one is refused while `growth` is shut. Most such refusals are settled on the reading
// connection, so that a flood of them never reaches the writing thread.
Plan PlanSave(Call& call, ConflictAnswers& conflicts, GrowthGate& growth);

// Tells a device whether the stored copy is still the one that it names in `base`: the stored copy's `revision`, and
// in `profile` the stored copy itself only when it is another, so that a device in step pays for a few bytes.
Answer Check(Call& call);

} // namespace Tavrin::Server::Accounts
