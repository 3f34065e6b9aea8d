#pragma once

#include "Engine/Foundation/Routine.h"
#include "Engine/Scene/Component.h"
#include "Scripts/Data/PlayerProfile.h"

#include <functional>
#include <string>

namespace Tavrin::Core {

// Turns the result of a ranked match into a new rating and a line about it. The backend decides where it can; offline,
// or when the backend breaks down, the device does. A report keeps its own copy of what it needs from `MatchContext`,
// because the next match may have begun by the time it ends.
class ResultReport {
public:
    using Host = Engine::Handle<Engine::Component>;
    using TextHandler = std::function<void(const std::string&)>;

    // `onText` may be empty. It is called only while `host`, the screen that shows the line, is still there.
    static void Send(Host host, Data::PlayerProfile& profile, float score, TextHandler onText);

private:
    ResultReport(Host screen, Data::PlayerProfile& sharedProfile, float matchScore, TextHandler textHandler);

    static Engine::Routine ReportRoutine(ResultReport report, std::string url, std::string body);

    // A rating belongs to the account that played the match, not to one that has signed in since.
    bool IsSameAccount() const;
    void TakeServersRating(const std::string& answerBody) const;
    void RateOnDevice() const;
    void Show(int delta, int newElo) const;

    Host host;
    Data::PlayerProfile& profile;
    float score;
    TextHandler onText;
    int oldElo;
    int opponentElo;
    std::string session;
};

} // namespace Tavrin::Core
