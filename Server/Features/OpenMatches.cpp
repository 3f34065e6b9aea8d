/*
 * Remembers each player's open match in `matches`, and in `byAge` the moments in the order they
 * were put, so that old ones can be dropped from the front without a search. Closing a match
 * leaves its moment behind; such a moment is known by having no match with the same time. Put
 * makes room before it inserts.
 */
#include "Server/Features/OpenMatches.h"

#include "Server/Features/Matches.h"

namespace Tavrin::Server {

std::optional<Answer> OpenMatches::Find(PlayerId player, Time now) {
    const std::scoped_lock lock(mutex);
    const auto found = matches.find(player);
    // A lapsed match is only passed over here; a later Put removes it.
    if (found == matches.end() || now - found->second.issued > Matches::TokenLifetime)
        return std::nullopt;
    return found->second.answer;
}

void OpenMatches::Put(PlayerId player, Answer answer, Time issued) {
    const std::scoped_lock lock(mutex);
    while (!byAge.empty() && issued - byAge.front().first > Matches::TokenLifetime)
        ForgetOldest();
    // A player who already has a match replaces it, which needs no room.
    while (!byAge.empty() && !matches.contains(player) && matches.size() >= MostOpen)
        ForgetOldest();
    // Matches that were closed leave their moments behind, which go once there are twice as many moments as there may
    // be open matches.
    if (byAge.size() > 2 * MostOpen) {
        std::erase_if(byAge, [this](const auto& moment) {
            const auto found = matches.find(moment.second);
            return found == matches.end() || found->second.issued != moment.first;
        });
    }
    matches.insert_or_assign(player, Open{.answer = std::move(answer), .issued = issued});
    byAge.emplace_back(issued, player);
}

void OpenMatches::ForgetOldest() {
    const auto [issued, owner] = byAge.front();
    byAge.pop_front();
    // If the player has since opened a newer match, the times differ and that match stays.
    if (const auto found = matches.find(owner); found != matches.end() && found->second.issued == issued)
        matches.erase(found);
}

std::size_t OpenMatches::Entries() {
    const std::scoped_lock lock(mutex);
    return matches.size() + byAge.size();
}

void OpenMatches::Close(PlayerId player) {
    const std::scoped_lock lock(mutex);
    matches.erase(player);
}

void OpenMatches::Close(PlayerId player, Time issued) {
    const std::scoped_lock lock(mutex);
    if (const auto found = matches.find(player); found != matches.end() && found->second.issued == issued)
        matches.erase(found);
}

} // namespace Tavrin::Server
