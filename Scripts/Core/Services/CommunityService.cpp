/*
 * Sends guild and friend requests to two backend endpoints and turns the answers into typed
 * structures. Each public operation only fills in a Payload and hands it to Call, which checks the
 * preconditions, adds the session and starts CallRoutine on the host component. That routine posts
 * the body, waits and passes the parsed answer to the handler. The Describe methods tie members to
 * their JSON keys, so the key texts are the contract with the backend.
 */
#include "Scripts/Core/Services/CommunityService.h"

#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/Backend.h"

namespace Tavrin::Core {

using namespace Engine;

namespace {

// Guild and contest actions go to the first endpoint, player search and friend actions to the
// second; the `action` member selects the operation within each.
constexpr const char* GuildEndpoint = "guild.php";
constexpr const char* SocialEndpoint = "social.php";

// Every action sends every member.
struct Payload {
    // Left empty by the operations and filled in by Call. The operations name the other members in
    // designated initialisers, which must follow the order of declaration, so reordering these
    // members breaks them.
    std::string session;
    std::string action;
    std::string name;
    std::string tag;
    std::string guildId;
    std::string query;
    std::string sub;
    // Actions without a tier send 0, which is also the index of the first tier; only "claim" gives
    // it a meaning here.
    int tier = 0;

    // The keys are literal texts, so renaming a member leaves the request unchanged, while editing
    // a key changes what the backend receives.
    void Describe(JsonFields& field) {
        field("session", session);
        field("action", action);
        field("name", name);
        field("tag", tag);
        field("guildId", guildId);
        field("query", query);
        field("sub", sub);
        field("tier", tier);
    }
};

// Takes its arguments by value because the coroutine outlives the call that started it; references
// to the locals of Call would dangle after the first wait.
template <class Answer>
Routine CallRoutine(std::string url, std::string body, CommunityService::Handler<Answer> onDone) {
    const HttpResponse response = co_await Backend::Post(url, body);
    // A protocol error still has its body read, so a refusal with `ok` false and an `error` text
    // can reach the screen. Other failures give the handler nothing, as does a body that cannot be
    // parsed.
    const bool wasAnswered = response.IsSuccess() || response.IsProtocolError();
    if (onDone)
        onDone(wasAnswered ? Json::Read<Answer>(response.body) : std::nullopt);
}

template <class Answer>
void Call(CommunityService::Host host, const char* endpoint, Payload payload,
          CommunityService::Handler<Answer> onDone) {
    const auto url = Backend::ApiUrl(endpoint);
    // All three conditions are needed to send. If one fails, the handler is called before Call
    // returns, even when the host is the one missing, so callers must be ready for an answer
    // during their own call.
    if (url && host && AccountService::IsSignedIn()) {
        payload.session = AccountService::Session();
        // The body is written out here, after the session has been set, so the routine carries
        // finished text and no Payload.
        host->StartRoutine(CallRoutine(*url, Json::Write(std::move(payload)), std::move(onDone)));
    } else if (onDone) {
        onDone(std::nullopt);
    }
}

} // namespace

// Members not named keep their defaults: this request carries the session, the action "browse",
// five empty strings and tier 0.
void CommunityService::Browse(Host host, Handler<BrowseResponse> onDone) {
    Call(host, GuildEndpoint, {.action = "browse"}, std::move(onDone));
}

void CommunityService::CreateGuild(Host host, std::string name, std::string tag, Handler<BasicResponse> onDone) {
    Call(host, GuildEndpoint, {.action = "create", .name = std::move(name), .tag = std::move(tag)}, std::move(onDone));
}

void CommunityService::JoinGuild(Host host, std::string guildId, Handler<BasicResponse> onDone) {
    Call(host, GuildEndpoint, {.action = "join", .guildId = std::move(guildId)}, std::move(onDone));
}

void CommunityService::LeaveGuild(Host host, Handler<BasicResponse> onDone) {
    Call(host, GuildEndpoint, {.action = "leave"}, std::move(onDone));
}

void CommunityService::GuildStatus(Host host, Handler<GuildInfo> onDone) {
    Call(host, GuildEndpoint, {.action = "info"}, std::move(onDone));
}

// The tier goes out as given, without a check against the list; 0 asks for the first entry.
void CommunityService::ClaimContest(Host host, int tier, Handler<BasicResponse> onDone) {
    Call(host, GuildEndpoint, {.action = "claim", .tier = tier}, std::move(onDone));
}

void CommunityService::Lookup(Host host, std::string query, Handler<LookupResponse> onDone) {
    Call(host, SocialEndpoint, {.action = "lookup", .query = std::move(query)}, std::move(onDone));
}

// Expects the backend's identifier, as found in PlayerResult::sub, and not the name the player
// typed; RemoveFriend takes the same kind of value.
void CommunityService::AddFriend(Host host, std::string sub, Handler<BasicResponse> onDone) {
    Call(host, SocialEndpoint, {.action = "add", .sub = std::move(sub)}, std::move(onDone));
}

void CommunityService::RemoveFriend(Host host, std::string sub, Handler<BasicResponse> onDone) {
    Call(host, SocialEndpoint, {.action = "remove", .sub = std::move(sub)}, std::move(onDone));
}

void CommunityService::Friends(Host host, Handler<FriendsResponse> onDone) {
    Call(host, SocialEndpoint, {.action = "friends"}, std::move(onDone));
}

void CommunityService::BasicResponse::Describe(JsonFields& field) {
    field("ok", ok);
    field("error", error);
    field("coins", coins);
    field("id", id);
}

void CommunityService::GuildSummary::Describe(JsonFields& field) {
    field("id", id);
    field("name", name);
    field("tag", tag);
    field("members", members);
    field("weekly", weekly);
}

void CommunityService::BrowseResponse::Describe(JsonFields& field) {
    field("ok", ok);
    field("guilds", guilds);
}

void CommunityService::GuildMember::Describe(JsonFields& field) {
    field("name", name);
    field("elo", elo);
    field("contrib", contrib);
}

void CommunityService::ContestTier::Describe(JsonFields& field) {
    field("need", need);
    field("coins", coins);
    field("claimed", claimed);
    field("claimable", claimable);
}

// `error` belongs to the same object as the guild's data, so one type serves both a refusal and a
// full status.
void CommunityService::GuildInfo::Describe(JsonFields& field) {
    field("ok", ok);
    field("inGuild", inGuild);
    field("error", error);
    field("id", id);
    field("name", name);
    field("tag", tag);
    field("week", week);
    field("total", total);
    field("myContrib", myContrib);
    field("minContrib", minContrib);
    // The elements of this list and the next are described by GuildMember and ContestTier, so a
    // new key for a row belongs there.
    field("members", members);
    field("tiers", tiers);
}

void CommunityService::PlayerResult::Describe(JsonFields& field) {
    field("sub", sub);
    field("name", name);
    field("elo", elo);
    field("guildTag", guildTag);
}

void CommunityService::LookupResponse::Describe(JsonFields& field) {
    field("ok", ok);
    field("results", results);
}

void CommunityService::FriendEntry::Describe(JsonFields& field) {
    field("sub", sub);
    field("name", name);
    field("elo", elo);
    field("games", games);
    field("guildTag", guildTag);
    field("lastRanked", lastRanked);
}

// An empty list alone cannot tell a refusal from a player without friends; `ok` makes the
// difference.
void CommunityService::FriendsResponse::Describe(JsonFields& field) {
    field("ok", ok);
    field("friends", friends);
}

} // namespace Tavrin::Core
