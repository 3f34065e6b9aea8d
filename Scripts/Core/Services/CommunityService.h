#pragma once

#include "Engine/Foundation/Json.h"
#include "Engine/Scene/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin::Core {

// The client for guilds and friends. It judges nothing: every answer that can be read is handed on, a refusal too, and
// the screens look at `ok` and `error`. Lists keep the backend's order.
//
// Every operation calls `onDone` once, unless `host` is destroyed while it waits. The answer is nothing, at once, for a
// player who is not signed in or has no backend, and later when the exchange fails or its answer cannot be read.
class CommunityService {
public:
    struct BasicResponse {
        bool ok = false;
        std::string error; // Worded for the player.
        int coins = 0;     // What a claim pays.
        std::string id;

        void Describe(Engine::JsonFields& field);
    };

    struct GuildSummary {
        std::string id;
        std::string name;
        std::string tag;
        int members = 0;
        int weekly = 0; // The members' ranked matches this week.

        void Describe(Engine::JsonFields& field);
    };

    struct BrowseResponse {
        bool ok = false;
        std::vector<GuildSummary> guilds;

        void Describe(Engine::JsonFields& field);
    };

    struct GuildMember {
        std::string name;
        int elo = 0;
        int contrib = 0; // Ranked matches this week.

        void Describe(Engine::JsonFields& field);
    };

    struct ContestTier {
        int need = 0; // The guild's matches that reach it.
        int coins = 0;
        bool claimed = false;
        bool claimable = false;

        void Describe(Engine::JsonFields& field);
    };

    struct GuildInfo {
        bool ok = false;
        bool inGuild = false;
        std::string error;
        std::string id;
        std::string name;
        std::string tag;
        std::string week;
        int total = 0; // All members' ranked matches this week.
        int myContrib = 0;
        int minContrib = 0; // A member has to play this many before claiming.
        std::vector<GuildMember> members;
        std::vector<ContestTier> tiers;

        void Describe(Engine::JsonFields& field);
    };

    struct PlayerResult {
        std::string sub; // The backend's identifier of the player.
        std::string name;
        int elo = 0;
        std::string guildTag;

        void Describe(Engine::JsonFields& field);
    };

    struct LookupResponse {
        bool ok = false;
        std::vector<PlayerResult> results;

        void Describe(Engine::JsonFields& field);
    };

    struct FriendEntry {
        std::string sub;
        std::string name;
        int elo = 0;
        int games = 0;
        std::string guildTag;
        std::int64_t lastRanked = 0;

        void Describe(Engine::JsonFields& field);
    };

    struct FriendsResponse {
        bool ok = false;
        std::vector<FriendEntry> friends;

        void Describe(Engine::JsonFields& field);
    };

    using Host = Engine::Handle<Engine::Component>;
    template <class Answer>
    using Handler = std::function<void(const std::optional<Answer>&)>;

    static void Browse(Host host, Handler<BrowseResponse> onDone);
    static void CreateGuild(Host host, std::string name, std::string tag, Handler<BasicResponse> onDone);
    static void JoinGuild(Host host, std::string guildId, Handler<BasicResponse> onDone);
    static void LeaveGuild(Host host, Handler<BasicResponse> onDone);
    static void GuildStatus(Host host, Handler<GuildInfo> onDone);
    // `tier` is an index into `GuildInfo::tiers`.
    static void ClaimContest(Host host, int tier, Handler<BasicResponse> onDone);

    static void Lookup(Host host, std::string query, Handler<LookupResponse> onDone);
    static void AddFriend(Host host, std::string sub, Handler<BasicResponse> onDone);
    static void RemoveFriend(Host host, std::string sub, Handler<BasicResponse> onDone);
    static void Friends(Host host, Handler<FriendsResponse> onDone);
};

} // namespace Tavrin::Core
