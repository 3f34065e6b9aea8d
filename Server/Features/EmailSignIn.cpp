#include "Server/Features/EmailSignIn.h"

#include "Server/Features/Accounts.h"
#include "Server/Support/Text.h"

namespace Tavrin::Server {
namespace {

constexpr std::size_t MaxAddressLength = 254;
constexpr std::size_t MinPasswordLength = 6;
constexpr int FailuresToLock = 5;
constexpr std::chrono::minutes LockDuration{1};

struct Login {
    PlayerId player;
    std::string passwordHash;
    int failures;
    Time lockedUntil;
};

bool IsValidAddress(std::string_view email) {
    constexpr std::size_t None = std::string_view::npos;
    const std::size_t at = email.find('@');
    return at != None && at > 0 && at == email.rfind('@') && email.find('.', at + 2) != None &&
           email.find(' ') == None && !email.ends_with('.') && Text::Length(email) <= MaxAddressLength;
}

std::optional<Login> FindLogin(Database& db, const std::string& emailKey) {
    Rows row = db.Query("SELECT player, password_hash, failures, locked_until FROM email_logins WHERE email_key = ?",
                        emailKey);
    if (!row.Next())
        return std::nullopt;
    return Login{
        .player = row.Id(0), .passwordHash = row.Text(1), .failures = row.Int(2), .lockedUntil = row.Moment(3)};
}

Answer LockedOut(const Login& login, Time now) {
    return Answer::TryLater(login.lockedUntil - now, "too many wrong passwords, try again in a minute");
}

// The lock is looked at again here, so guesses sent side by side get no more tries than guesses sent in turn.
Answer RecordAttempt(Database& db, const Login& login, bool correct, Time now) {
    if (now < login.lockedUntil)
        return LockedOut(login, now);

    const int failures = correct ? 0 : login.failures + 1;
    const bool locks = failures >= FailuresToLock;
    db.Execute("UPDATE email_logins SET failures = ?, locked_until = ? WHERE player = ?", locks ? 0 : failures,
               locks ? now + LockDuration : Time{}, login.player);
    if (!correct)
        return Answer::Refusal(Status::Unauthorized, "wrong password for this email address");
    return Accounts::SignIn(db, login.player, now);
}

} // namespace

EmailSignIn::EmailSignIn(Store& store, Clock clock, Crypto::PasswordCost cost)
    : store(store), clock(std::move(clock)), cost(cost) {}

Answer EmailSignIn::SignIn(const JsonRecord& body) {
    const std::string email = Text::Trim(body.Text("email"));
    const std::string& password = body.Text("password");
    if (!IsValidAddress(email))
        return Answer::Refusal(Status::BadRequest, "enter a valid email address");
    if (Text::Length(password) < MinPasswordLength)
        return Answer::Refusal(Status::BadRequest, "password must be at least 6 characters");

    const std::string emailKey = Text::Fold(email);
    if (!store.Read([&](Database& db) { return FindLogin(db, emailKey); })) {
        if (std::optional<Answer> registered = TryRegister(email, password))
            return *std::move(registered);
    }
    return CheckPassword(emailKey, password);
}

std::optional<Answer> EmailSignIn::TryRegister(const std::string& email, const std::string& password) {
    const std::string emailKey = Text::Fold(email);
    const std::string passwordHash = Crypto::HashPassword(password, cost);
    std::optional<Answer> answer;
    store.WriteAndWait([&](Database& db) {
        if (FindLogin(db, emailKey))
            return;
        const PlayerId player = Accounts::Create(db, email);
        db.Execute("INSERT INTO email_logins (player, email_key, password_hash) VALUES (?, ?, ?)", player, emailKey,
                   passwordHash);
        answer = Accounts::SignIn(db, player, clock());
    });
    return answer;
}

Answer EmailSignIn::CheckPassword(const std::string& emailKey, const std::string& password) {
    const auto find = [&](Database& db) { return FindLogin(db, emailKey).value(); };
    const Login login = store.Read(find);
    if (const Time now = clock(); now < login.lockedUntil)
        return LockedOut(login, now);

    const bool correct = Crypto::VerifyPassword(login.passwordHash, password);
    Answer answer;
    store.WriteAndWait([&](Database& db) { answer = RecordAttempt(db, find(db), correct, clock()); });
    return answer;
}

} // namespace Tavrin::Server
