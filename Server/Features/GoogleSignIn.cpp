/*
 * Checks an identity token and signs in the player that its subject belongs to. SignIn decodes the
 * token, checks its claims, finds the key that its header names and verifies the signature; Admit,
 * which reads and writes the store, comes after all of these. Token times are compared with
 * `clock`, while the age of the keys and the allowance run on `steady`.
 */
#include "Server/Features/GoogleSignIn.h"

#include "Server/Features/Accounts.h"

#include <algorithm>

namespace Tavrin::Server {
namespace {

constexpr auto Issuers = std::to_array<std::string_view>({"https://accounts.google.com", "accounts.google.com"});

// How far ahead of our clock a token may say it was issued, or that it starts to hold: clocks that are slightly off.
constexpr double MostClockSkewSeconds = 300;

// The first of these that a token has gives the player's name.
constexpr auto NameClaims = std::to_array<std::string_view>({"given_name", "name", "email"});

// `signedText` points into the text given to DecodeToken, which has to outlive the token. The
// other members own their data.
struct Token {
    JsonRecord header;
    JsonRecord claims;
    std::string_view signedText;
    std::string signature;
};

std::optional<JsonRecord> DecodeRecord(std::string_view encoded) {
    const std::optional<std::string> json = Crypto::DecodeBase64Url(encoded);
    return json ? JsonRecord::Parse(*json) : std::nullopt;
}

std::optional<Token> DecodeToken(std::string_view text) {
    const std::size_t firstDot = text.find('.');
    const std::size_t lastDot = text.rfind('.');
    // Equal positions mean one dot or none, since both searches then give the same result. In
    // "aa.bb.cc" the dots are at 2 and 5: the claims are "bb" and the signed text is "aa.bb".
    if (firstDot == lastDot)
        return std::nullopt;

    auto header = DecodeRecord(text.substr(0, firstDot));
    auto claims = DecodeRecord(text.substr(firstDot + 1, lastDot - firstDot - 1));
    auto signature = Crypto::DecodeBase64Url(text.substr(lastDot + 1));
    if (!header || !claims || !signature)
        return std::nullopt;
    return Token{*std::move(header), *std::move(claims), text.substr(0, lastDot), *std::move(signature)};
}

// The result points into the claims, and is empty if none of the names is there.
std::string_view NameSource(const JsonRecord& claims) {
    for (const std::string_view claim : NameClaims) {
        if (!claims.Text(claim).empty())
            return claims.Text(claim);
    }
    return {};
}

Answer Rejected() {
    return Answer::Refusal(Status::Unauthorized, "Google sign-in could not be verified, please try again");
}

} // namespace

GoogleSignIn::GoogleSignIn(Store& store, Clock clock, Clock steady, std::string clientId, std::string keysUrl,
                           Allowance& newAccounts)
    : store(store), newAccounts(newAccounts), clock(std::move(clock)), steady(std::move(steady)),
      clientId(std::move(clientId)), keys(std::move(keysUrl)) {}

Answer GoogleSignIn::SignIn(const JsonRecord& body, const std::string& sender) {
    if (clientId.empty())
        return Answer::Refusal(Status::Forbidden, "Google sign-in is not set up on this server");

    const std::optional<Token> token = DecodeToken(body.Text("idToken"));
    // The algorithm is fixed here rather than left to the token's own header. Checking the claims
    // before the key also means that a token for somebody else causes no fetch.
    if (!token || token->header.Text("alg") != "RS256" || !IsMeantForUs(token->claims))
        return Rejected();

    const std::optional<RsaKey> key = keys.Find(token->header.Text("kid"), steady());
    // While the provider is out of reach a missing key may still be genuine, so the player is told
    // to try later. A key that is already held is used regardless.
    if (!key && keys.Unreachable())
        return Answer::Refusal(Status::Unavailable, "Google cannot be reached, try again later");
    if (!key || !key->Verifies(token->signedText, token->signature))
        return Rejected();
    return Admit(token->claims, sender);
}

bool GoogleSignIn::IsMeantForUs(const JsonRecord& claims) const {
    const double now = std::chrono::duration<double>(clock().time_since_epoch()).count();
    const auto hasBegun = [&](std::string_view claim) {
        // A missing start time counts as 0 and so has begun, whereas a missing "exp" counts as 0
        // and so has expired. The allowance for skew applies to starts alone: at 1000, an "iat" of
        // 1300 passes and 1301 does not, and an "exp" of 1000 is over.
        return claims.Number(claim).value_or(0) <= now + MostClockSkewSeconds;
    };
    return std::find(Issuers.begin(), Issuers.end(), claims.Text("iss")) != Issuers.end() &&
           claims.Text("aud") == clientId && now < claims.Number("exp").value_or(0) && hasBegun("iat") &&
           hasBegun("nbf") && !claims.Text("sub").empty();
}

Answer GoogleSignIn::Admit(const JsonRecord& claims, const std::string& sender) {
    const std::string& subject = claims.Text("sub");
    const auto known = [&](Database& db) {
        return db.Exists("SELECT 1 FROM google_logins WHERE subject = ?", subject);
    };
    // Known subjects skip both checks, so returning players can sign in when there is no room for
    // new accounts, and use up none of the allowance.
    if (!store.Read(known)) {
        if (!store.Growth().IsOpen())
            return Accounts::NoRoomForAccount();
        if (const auto wait = newAccounts.Take(sender, steady()))
            return Answer::TryLater(*wait, Accounts::TooManyNew);
    }
    Answer answer;
    store.WriteAndWait([&](Database& db) {
        // The write looks the subject up for itself and goes by that result, not by the earlier
        // read. A new account and its login row are made in the same callback.
        std::optional<PlayerId> player = db.Number("SELECT player FROM google_logins WHERE subject = ?", subject);
        if (!player) {
            if (!store.Growth().Admit(Accounts::NewAccountBytes)) {
                answer = Accounts::NoRoomForAccount();
                return;
            }
            player = Accounts::Create(db, NameSource(claims));
            db.Execute("INSERT INTO google_logins (subject, player) VALUES (?, ?)", subject, *player);
        }
        answer = Accounts::SignIn(db, *player, clock(), Reached(clock(), steady()));
    });
    return answer;
}

} // namespace Tavrin::Server
