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

std::string StoredCopy(Database& db, PlayerId player) {
    Rows stored = db.Query("SELECT profile FROM profiles WHERE player = ?", player);
    return stored.Next() ? stored.Text(0) : "";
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

PlayerId Create(Database& db, std::string_view nameSource) {
    const std::string wanted = Text::KeepLettersAndDigits(Text::Compose(nameSource.substr(0, nameSource.find('@'))));
    const std::string name = UniqueName(db, wanted.empty() ? FallbackName : wanted);
    db.Execute("INSERT INTO players (sub, name, name_key, elo) VALUES (?, ?, ?, ?)", Crypto::NewId(), name,
               Text::Fold(name), Data::EloSystem::StartingRating);
    return db.LastInsertedId();
}

Answer SignIn(Database& db, PlayerId player, Time now) {
    const std::string token = Sessions::Open(db, player, now);
    Rows account = db.Query("SELECT name, profile FROM players LEFT JOIN profiles ON player = id WHERE id = ?", player);
    account.Next();
    return Answer::Ok(
        {{"ok", true}, {"error", ""}, {"session", token}, {"name", account.Text(0)}, {"profile", account.Text(1)}});
}

// Whether the copy that a save was made from is still the stored one can only be told on the writing thread, where no
// other save comes in between.
Plan PlanSave(Call& call) {
    if (!JsonRecord::IsObject(call.body.Text("profile")))
        return Answer::Refusal(Status::BadRequest, "that profile is damaged and was not saved");
    return [](Call& save) {
        if (const std::string& base = save.body.Text("base"); !base.empty()) {
            const std::string stored = StoredCopy(save.db, save.player);
            if (Data::CopyRevision::Of(stored) != base)
                return Answer{Status::Conflict,
                              Json::Object({{"ok", false}, {"error", NewerCopyElsewhere}, {"profile", stored}}).Text()};
        }
        save.db.Execute("INSERT INTO profiles (player, profile) VALUES (?1, ?2) ON CONFLICT DO UPDATE SET profile = ?2",
                        save.player, save.body.Text("profile"));
        return Answer::Ok({{"ok", true}});
    };
}

Answer Check(Call& call) {
    const std::string stored = StoredCopy(call.db, call.player);
    const std::string revision = Data::CopyRevision::Of(stored);
    const bool inStep = revision == call.body.Text("base");
    return Answer::Ok({{"ok", true}, {"revision", revision}, {"profile", inStep ? "" : stored}});
}

} // namespace Tavrin::Server::Accounts
