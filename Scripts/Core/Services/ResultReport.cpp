#include "Scripts/Core/Services/ResultReport.h"

#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Storage.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/Backend.h"
#include "Scripts/Core/Services/PersistentRunner.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/Data/RankTiers.h"

#include <fmt/core.h>

#include <limits>

namespace Tavrin::Core {

using namespace Engine;
using namespace Data;

namespace {

constexpr int MostAttempts = 3;
constexpr int TooManyRequests = 429;
constexpr int FirstServerError = 500;
constexpr float DefaultRetryWait = 13.0f;
// Beyond this, the player would be left without a line on the game-over panel; the device counts the result instead.
constexpr float LongestRetryWait = 60.0f;

struct ReportPayload {
    std::string session;
    std::string matchToken;
    float score = 0;
    int mapIndex = 0;
    int gridW = 0;
    int gridH = 0;
    std::string build;

    void Describe(JsonFields& field) {
        field("session", session);
        field("matchToken", matchToken);
        field("score", score);
        field("mapIndex", mapIndex);
        field("gridW", gridW);
        field("gridH", gridH);
        field("build", build);
    }
};

// Stands for a rating that the answer left out: taking it as 0 would wipe out the player's rating.
constexpr int NoRating = std::numeric_limits<int>::min();

struct ReportResponse {
    bool ok = false;
    int elo = NoRating;
    int delta = 0;

    void Describe(JsonFields& field) {
        field("ok", ok);
        field("elo", elo);
        field("delta", delta);
    }
};

struct ErrorResponse {
    bool ok = false;
    std::string error;
    int retryAfter = 0; // Seconds.

    void Describe(JsonFields& field) {
        field("ok", ok);
        field("error", error);
        field("retryAfter", retryAfter);
    }
};

// A second longer than the backend asks for, so as not to arrive just too early again.
float RetryWait(const HttpResponse& refusal) {
    const auto answer = Json::Read<ErrorResponse>(refusal.body);
    return answer && answer->retryAfter > 0 ? static_cast<float>(answer->retryAfter) + 1.0f : DefaultRetryWait;
}

std::string FormatElo(int delta, int oldElo, int newElo) {
    const std::string rank = RankTiers::GetRank(newElo).Name;
    std::string line = fmt::format("ELO {:+}   →   {}   ·   {}", delta, newElo, rank);
    if (RankTiers::WasPromoted(oldElo, newElo))
        return fmt::format("PROMOTED TO {}!\n{}", rank, line);
    if (RankTiers::WasDemoted(oldElo, newElo))
        return fmt::format("DEMOTED TO {}\n{}", rank, line);
    return line;
}

// A result goes only from the copy of the game that holds the profile, which the rating that it brings back is for.
Routine UntilHeldHere() {
    while (!Platform::Get().storage.IsHeld())
        co_await NextFrame{};
}

} // namespace

ResultReport::ResultReport(Host screen, PlayerProfile& sharedProfile, float matchScore, TextHandler textHandler)
    : host(screen), profile(sharedProfile), score(matchScore), onText(std::move(textHandler)), oldElo(profile.rank),
      opponentElo(MatchContext::OpponentElo), session(AccountService::Session()) {}

void ResultReport::Send(Host host, PlayerProfile& profile, float score, TextHandler onText) {
    const ResultReport report(host, profile, score, std::move(onText));
    const auto url = Backend::ApiUrl("report.php");
    if (!url || !AccountService::IsSignedIn() || MatchContext::MatchToken.empty()) {
        report.RateOnDevice();
        return;
    }
    const ReportPayload payload{.session = report.session,
                                .matchToken = MatchContext::MatchToken,
                                .score = score,
                                .mapIndex = MatchContext::MapIndex,
                                .gridW = MatchContext::GridWidth,
                                .gridH = MatchContext::GridHeight,
                                .build = Platform::Get().device.BuildId()};
    PersistentRunner::Run("RankedRunner", ReportRoutine(report, *url, Json::Write(payload)));
}

Routine ResultReport::ReportRoutine(ResultReport report, std::string url, std::string body) {
    co_await UntilHeldHere();
    HttpResponse response = co_await Backend::Post(url, body);
    for (int attempts = 1;
         attempts < MostAttempts && response.status == TooManyRequests && RetryWait(response) <= LongestRetryWait;
         ++attempts) {
        co_await RealSeconds{RetryWait(response)};
        co_await UntilHeldHere();
        response = co_await Backend::Post(url, body);
    }

    // A result that the backend would not take in time has not been counted there, so it is kept on the device as
    // one reported offline would be, never shown as no change.
    const bool wasRefused =
        response.IsProtocolError() && response.status < FirstServerError && response.status != TooManyRequests;
    if (response.IsSuccess())
        report.TakeServersRating(response.body);
    else if (!wasRefused && report.IsSameAccount())
        report.RateOnDevice();
    else
        report.Show(0, report.oldElo);
}

bool ResultReport::IsSameAccount() const {
    return AccountService::Session() == session;
}

void ResultReport::TakeServersRating(const std::string& answerBody) const {
    const auto answer = Json::Read<ReportResponse>(answerBody);
    if (!answer || !answer->ok || answer->elo == NoRating) {
        Show(0, oldElo);
        return;
    }
    if (IsSameAccount()) {
        profile.rank = answer->elo;
        ProfileService::Save(profile);
    }
    Show(answer->delta, answer->elo);
}

void ResultReport::RateOnDevice() const {
    const int delta = EloSystem::Delta(profile.rank, opponentElo, score);
    profile.rank = EloSystem::Apply(profile.rank, opponentElo, score);
    ProfileService::Save(profile);
    Show(delta, profile.rank);
}

void ResultReport::Show(int delta, int newElo) const {
    if (onText && host)
        onText(FormatElo(delta, oldElo, newElo));
}

} // namespace Tavrin::Core
