#include "Server/Features/Accounts.h"

#include "Scripts/Data/CopyRevision.h"
#include "Scripts/Data/EloSystem.h"
#include "Server/Features/Sessions.h"
#include "Server/Support/Text.h"

namespace Tavrin::Server::Accounts {
namespace {

constexpr std::size_t MaxNameLength = 16;
constexpr std::string_view FallbackName = "Player";

// Namesakes are numbered in order up to here and at random beyond, so a popular name never takes a long search.
constexpr std::uint32_t LastCountedNamesake = 9;
constexpr std::uint32_t RandomNamesakes = 10'000'000;

constexpr std::string_view NewerCopyElsewhere = "this account has newer progress from another device";
constexpr std::string_view TooManyRefused =
    "this account has newer progress from another device, try again in a moment";

constexpr std::string_view NoRoomForAccounts = "the server has no room for new accounts now, try again later";
constexpr std::string_view NoRoomForLargerCopy =
    "the server has no room for a larger copy of your progress now, try again later";

std::string StoredCopy(Database& db, PlayerId player) {
    Rows stored = db.Query("SELECT profile FROM profiles WHERE player = ?", player);
    return stored.Next() ? stored.Text(0) : "";
}

// The revision of the stored copy, without reading the copy where it was stored with its revision.
std::string StoredRevision(Database& db, PlayerId player) {
    Rows stored = db.Query("SELECT revision FROM profiles WHERE player = ?", player);
    if (!stored.Next())
        return Data::CopyRevision::Of("");
    std::string revision = stored.Text(0);
    return revision.empty() ? Data::CopyRevision::Of(StoredCopy(db, player)) : revision;
}

// Nothing where the save may go on: it names no base, or the one stored.
std::optional<Answer> RefuseUnlessOnBase(Call& call, ConflictAnswers& conflicts) {
    const std::string& base = call.body.Text("base");
    if (base.empty())
        return std::nullopt;
    const std::string revision = StoredRevision(call.db, call.player);
    if (revision == base)
        return std::nullopt;
    return conflicts.For(call.player, revision, call.steadyNow, [&] { return StoredCopy(call.db, call.player); });
}

std::uintmax_t StoredBytes(Database& db, PlayerId player) {
    return static_cast<std::uintmax_t>(
        db.Number("SELECT length(CAST(profile AS BLOB)) FROM profiles WHERE player = ?", player).value_or(0));
}

std::string UniqueName(Database& db, std::string_view wanted) {
    std::string name(Text::Left(wanted, MaxNameLength));
    for (std::uint32_t count = 2; db.Exists("SELECT 1 FROM players WHERE name_key = ?", Text::Fold(name)); ++count) {
        const std::string number =
            std::to_string(count <= LastCountedNamesake ? count : Crypto::RandomBelow(RandomNamesakes));
        name = std::string(Text::Left(wanted, MaxNameLength - number.size())) + number;
    }
    return name;
}

} // namespace

Answer NoRoomForAccount() {
    return Answer::Refusal(Status::Unavailable, NoRoomForAccounts);
}

PlayerId Create(Database& db, std::string_view nameSource) {
    const std::string wanted = Text::KeepLettersAndDigits(Text::Compose(nameSource.substr(0, nameSource.find('@'))));
    const std::string name = UniqueName(db, wanted.empty() ? FallbackName : wanted);
    db.Execute("INSERT INTO players (sub, name, name_key, elo) VALUES (?, ?, ?, ?)", Crypto::NewId(), name,
               Text::Fold(name), Data::EloSystem::StartingRating);
    return db.LastInsertedId();
}

Answer SignIn(Database& db, PlayerId player, Time now, Time reached) {
    const std::string token = Sessions::Open(db, player, now, reached);
    Rows account = db.Query("SELECT name, profile FROM players LEFT JOIN profiles ON player = id WHERE id = ?", player);
    account.Next();
    return Answer::Ok(
        {{"ok", true}, {"error", ""}, {"session", token}, {"name", account.Text(0)}, {"profile", account.Text(1)}});
}

Answer ConflictAnswers::For(PlayerId player, const std::string& revision, Time now,
                            const std::function<std::string()>& read) {
    if (const auto wait = refusals.Take(std::to_string(player), now))
        return Answer::TryLater(*wait, TooManyRefused);
    {
        std::lock_guard lock(mutex);
        if (const auto found = kept.find(player); found != kept.end() && found->second.revision == revision) {
            byUse.splice(byUse.end(), byUse, found->second.place);
            return {Status::Conflict, found->second.body};
        }
    }
    // Made outside the lock: two that make the same answer at once only make it twice.
    auto body = std::make_shared<const std::string>(
        Json::Object({{"ok", false}, {"error", NewerCopyElsewhere}, {"profile", read()}}).Text());
    Keep(player, revision, body);
    return {Status::Conflict, std::move(body)};
}

void ConflictAnswers::Keep(PlayerId player, const std::string& revision, std::shared_ptr<const std::string> body) {
    std::lock_guard lock(mutex);
    if (const auto old = kept.find(player); old != kept.end()) {
        used -= old->second.body->size();
        byUse.erase(old->second.place);
        kept.erase(old);
    }
    used += body->size();
    kept.emplace(player, Kept{revision, std::move(body), byUse.insert(byUse.end(), player)});
    while (used > capacity && !byUse.empty()) {
        const auto oldest = kept.find(byUse.front());
        used -= oldest->second.body->size();
        kept.erase(oldest);
        byUse.pop_front();
    }
}

std::size_t ConflictAnswers::Used() const {
    std::lock_guard lock(mutex);
    return used;
}

// Whether the copy that a save was made from is still the stored one is told for certain only on the writing thread,
// where no other save comes in between. A reading connection sees every commit made before the save was sent, so a
// save that it refuses would be refused there too.
Plan PlanSave(Call& call, ConflictAnswers& conflicts, GrowthGate& growth) {
    const std::string& profile = call.body.Text("profile");
    if (!JsonRecord::IsObject(profile))
        return Answer::Refusal(Status::BadRequest, "that profile is damaged and was not saved");
    if (std::optional<Answer> refusal = RefuseUnlessOnBase(call, conflicts))
        return *std::move(refusal);
    if (!growth.IsOpen() && profile.size() > StoredBytes(call.db, call.player))
        return Answer::Refusal(Status::Unavailable, NoRoomForLargerCopy);
    return [&conflicts, &growth, revision = Data::CopyRevision::Of(profile)](Call& save) {
        // Most saves are onto the stored copy and no larger than it: the change itself tells that, so that the
        // writing thread reads neither the revision nor the size first. Only where it changed nothing are they read,
        // and their refusals made.
        save.db.Execute("UPDATE profiles SET profile = ?2, revision = ?3 WHERE player = ?1 "
                        "AND (?4 = '' OR revision = ?4) AND length(CAST(profile AS BLOB)) >= ?5",
                        save.player, save.body.Text("profile"), revision, save.body.Text("base"),
                        static_cast<std::int64_t>(save.body.Text("profile").size()));
        if (save.db.Changes() == 1)
            return Answer::Ok({{"ok", true}});
        if (std::optional<Answer> refusal = RefuseUnlessOnBase(save, conflicts))
            return *std::move(refusal);
        const std::uintmax_t bytes = save.body.Text("profile").size();
        if (const std::uintmax_t stored = StoredBytes(save.db, save.player);
            bytes > stored && !growth.Admit(bytes - stored))
            return Answer::Refusal(Status::Unavailable, NoRoomForLargerCopy);
        save.db.Execute("INSERT INTO profiles (player, profile, revision) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT DO UPDATE SET profile = ?2, revision = ?3",
                        save.player, save.body.Text("profile"), revision);
        return Answer::Ok({{"ok", true}});
    };
}

// One statement, so that the revision and the copy answered are of one moment; a device in step is answered from the
// stored revision without its copy being read.
Answer Check(Call& call) {
    const std::string& base = call.body.Text("base");
    Rows stored = call.db.Query("SELECT revision, CASE WHEN revision <> '' AND revision = ?2 THEN '' ELSE profile END "
                                "FROM profiles WHERE player = ?1",
                                call.player, base);
    std::string revision = Data::CopyRevision::Of("");
    std::string copy;
    if (stored.Next()) {
        revision = stored.Text(0);
        copy = stored.Text(1);
        if (revision.empty())
            revision = Data::CopyRevision::Of(copy);
    }
    const bool inStep = revision == base;
    return Answer::Ok({{"ok", true}, {"revision", revision}, {"profile", inStep ? "" : copy}});
}

} // namespace Tavrin::Server::Accounts
