/*
 * Screen makes the cheap checks ahead of time, and SignIn repeats them, since it does not rely on
 * Screen having run. SignIn looks the folded address up: an unknown one goes to TryRegister, a
 * known one to CheckPassword, and both end in Accounts::SignIn inside a write to the store.
 * Passwords are hashed and verified outside the store's callbacks. Wrong guesses and remembered
 * senders are kept in memory under the pair of player and sender, so neither exists before the
 * address has a login.
 */
#include "Server/Features/EmailSignIn.h"

#include "Server/Features/Accounts.h"
#include "Server/Support/Text.h"

#include <algorithm>

namespace Tavrin::Server {
namespace {

constexpr std::size_t MaxAddressLength = 254;
constexpr std::size_t MinPasswordLength = 6;
struct Login {
    PlayerId player;
    std::string passwordHash;
};

bool IsValidAddress(std::string_view email) {
    constexpr std::size_t None = std::string_view::npos;
    const std::size_t at = email.find('@');
    return at != None && at > 0 && at == email.rfind('@') && email.find('.', at + 2) != None &&
           email.find(' ') == None && !email.ends_with('.') && Text::Length(email) <= MaxAddressLength;
}

std::optional<Login> FindLogin(Database& db, const std::string& emailKey) {
    Rows row = db.Query("SELECT player, password_hash FROM email_logins WHERE email_key = ?", emailKey);
    if (!row.Next())
        return std::nullopt;
    return Login{.player = row.Id(0), .passwordHash = row.Text(1)};
}

Answer TooManyWrong(std::chrono::milliseconds wait) {
    return Answer::TryLater(wait, "too many wrong passwords, try again later");
}

} // namespace

EmailSignIn::EmailSignIn(Store& store, Clock clock, Clock steady, Crypto::PasswordCost cost, Allowance& newAccounts)
    : store(store), clock(std::move(clock)), steady(std::move(steady)), cost(cost), newAccounts(newAccounts) {}

// Trims and folds just as SignIn does to make its email key. The two have to stay in step, or
// requests for one login would be told apart here.
std::string EmailSignIn::AccountOf(const JsonRecord& body) {
    return Text::Fold(Text::Trim(body.Text("email")));
}

EmailSignIn::Screening EmailSignIn::Screen(const JsonRecord& body, const std::string& sender) {
    if (!IsValidAddress(Text::Trim(body.Text("email"))))
        return {.refusal = Answer::Refusal(Status::BadRequest, "enter a valid email address")};
    if (Text::Length(body.Text("password")) < MinPasswordLength)
        return {.refusal = Answer::Refusal(Status::BadRequest, "password must be at least 6 characters")};

    const std::optional<Login> login = store.Read([&](Database& db) { return FindLogin(db, AccountOf(body)); });
    // An address without a login has no player to hold guesses against, so it passes as an unknown
    // sender, and SignIn decides whether it may register.
    if (!login)
        return {};
    if (const auto wait = guesses.Peek(login->player, sender, steady()))
        return {.refusal = TooManyWrong(*wait)};
    return {.knownSender = known.Knows(login->player, sender)};
}

void EmailSignIn::KnownSenders::Remember(PlayerId player, const std::string& sender) {
    const std::scoped_lock lock(mutex);
    Senders& senders = accounts[player];
    // Taking the sender out before appending it keeps the list free of duplicates and in order of
    // use. With A, B, C, D remembered, a sign-in from B gives A, C, D, B, and one from E then
    // drops A.
    std::erase(senders.latest, sender);
    senders.latest.push_back(sender);
    if (senders.latest.size() > PerAccount)
        senders.latest.erase(senders.latest.begin());
    // The counter rises under the lock, so no two accounts share a stamp, and the account just
    // used has the highest.
    senders.lastUse = ++uses;

    // Past the limit, the quarter used least lately is forgotten at once, so that this is seldom done.
    if (accounts.size() > PasswordGuesses::MostEntries) {
        std::vector<std::uint64_t> lastUses;
        lastUses.reserve(accounts.size());
        for (const auto& [account, known] : accounts)
            lastUses.push_back(known.lastUse);
        // With 8 accounts the cut is at index 2, the third lowest stamp. The two below it are
        // erased, while the cut itself stays because the comparison is strict.
        const auto cut = lastUses.begin() + static_cast<std::ptrdiff_t>(lastUses.size() / 4);
        std::nth_element(lastUses.begin(), cut, lastUses.end());
        std::erase_if(accounts, [oldest = *cut](const auto& entry) { return entry.second.lastUse < oldest; });
    }
}

bool EmailSignIn::KnownSenders::Knows(PlayerId player, const std::string& sender) {
    const std::scoped_lock lock(mutex);
    const auto found = accounts.find(player);
    return found != accounts.end() &&
           std::find(found->second.latest.begin(), found->second.latest.end(), sender) != found->second.latest.end();
}

Answer EmailSignIn::SignIn(const JsonRecord& body, const std::string& sender) {
    const std::string email = Text::Trim(body.Text("email"));
    const std::string& password = body.Text("password");
    if (!IsValidAddress(email))
        return Answer::Refusal(Status::BadRequest, "enter a valid email address");
    if (Text::Length(password) < MinPasswordLength)
        return Answer::Refusal(Status::BadRequest, "password must be at least 6 characters");

    const std::string emailKey = Text::Fold(email);
    if (!store.Read([&](Database& db) { return FindLogin(db, emailKey); })) {
        // Room is checked before the allowance, so a sign-in refused for lack of room returns
        // without calling Take.
        if (!store.Growth().IsOpen())
            return Accounts::NoRoomForAccount();
        if (const auto wait = newAccounts.Take(sender, steady()))
            return Answer::TryLater(*wait, Accounts::TooManyNew);
        // No answer means that the address gained a login in the meantime, so the request goes on
        // as an ordinary sign-in with its password checked.
        if (std::optional<Answer> registered = TryRegister(email, password, sender))
            return *std::move(registered);
    }
    return CheckPassword(emailKey, password, sender);
}

std::optional<Answer> EmailSignIn::TryRegister(const std::string& email, const std::string& password,
                                               const std::string& sender) {
    const std::string emailKey = Text::Fold(email);
    const std::string passwordHash = Crypto::HashPassword(password, cost);
    std::optional<Answer> answer;
    store.WriteAndWait([&](Database& db) {
        // Looked up again because another request may have registered the address since SignIn
        // read the store, while this one was hashing. Leaving the answer empty tells SignIn so.
        if (FindLogin(db, emailKey))
            return;
        if (!store.Growth().Admit(Accounts::NewAccountBytes)) {
            answer = Accounts::NoRoomForAccount();
            return;
        }
        const PlayerId player = Accounts::Create(db, email);
        db.Execute("INSERT INTO email_logins (player, email_key, password_hash) VALUES (?, ?, ?)", player, emailKey,
                   passwordHash);
        answer = Accounts::SignIn(db, player, clock(), Reached(clock(), steady()));
        known.Remember(player, sender);
    });
    return answer;
}

Answer EmailSignIn::CheckPassword(const std::string& emailKey, const std::string& password, const std::string& sender) {
    // The login has to exist by now: value() throws if it does not.
    const Login login = store.Read([&](Database& db) { return FindLogin(db, emailKey).value(); });
    // Admission comes before the verification, so a sender that is held off costs no password
    // hash. The ticket is then settled with the outcome, right or wrong.
    auto admitted = guesses.Admit(login.player, sender, steady());
    if (const auto* wait = std::get_if<std::chrono::milliseconds>(&admitted))
        return TooManyWrong(*wait);

    const bool correct = Crypto::VerifyPassword(login.passwordHash, password);
    std::get<PasswordGuesses::Ticket>(admitted).Settle(correct, steady());
    if (!correct)
        return Answer::Refusal(Status::Unauthorized, "wrong password for this email address");
    known.Remember(login.player, sender);
    // Filled in by reference from the callback, so it can be read only once the write has run.
    Answer answer;
    store.WriteAndWait(
        [&](Database& db) { answer = Accounts::SignIn(db, login.player, clock(), Reached(clock(), steady())); });
    return answer;
}

} // namespace Tavrin::Server
