#pragma once

#include "Engine/Scene/Component.h"
#include "Scripts/Data/PlayerProfile.h"

#include <functional>
#include <string>

namespace Tavrin::Core {

// Ranked play. Before a match it puts an opponent into `MatchContext`: the backend's when there is one, a generated one
// otherwise, so a search never fails. After the match it has the backend rate the result, or rates it on the device.
// `profile` is the shared profile, which outlives every search and report.
class RankedService {
public:
    using Host = Engine::Handle<Engine::Component>;
    using TextHandler = std::function<void(const std::string&)>;

    // The search runs on `host` and ends with it. Ignored while another is running.
    static void FindMatch(Host host, Data::PlayerProfile& profile, std::function<void()> onMatched,
                          TextHandler onStatus);
    // The search ends without calling back.
    static void CancelSearch();
    static bool Searching() { return searching; }
    // A search of an earlier run of the game in this process ended with it.
    static void Forget() { searching = false; }

    // Hands `onText` one line about the new rating. The report runs to its end even when `host` is gone by then: the
    // rating is saved, and the line is dropped.
    static void ReportResult(Host host, Data::PlayerProfile& profile, float score, TextHandler onText);

private:
    class Search;

    static Engine::Routine FindMatchRoutine(Data::PlayerProfile& profile, std::function<void()> onMatched,
                                            TextHandler onStatus);

    static inline bool searching = false;
    static inline int searchGeneration = 0;
};

} // namespace Tavrin::Core
