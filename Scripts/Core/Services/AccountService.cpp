#include "Scripts/Core/Services/AccountService.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Strings.h"
#include "Engine/Platform/Device.h"
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Preferences.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Platform/Storage.h"
#include "Engine/Scene/Time.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/Core/Services/Backend.h"
#include "Scripts/Core/Services/PersistentRunner.h"
#include "Scripts/Data/CopyRevision.h"
#include "Scripts/Data/ProfileService.h"

#include <algorithm>
#include <random>
#include <vector>

#include <fmt/core.h>

namespace Tavrin::Core {

using namespace Engine;
using Data::ProfileService;

namespace {

constexpr const char* RunnerName = "AccountRunner";
// What `PendingSaves` is told this copy keeps until it holds the profile again.
constexpr const char* WaitingSignIn = "the sign-in";
constexpr const char* GuestMode = "guest";
constexpr const char* GoogleMode = "google";
constexpr const char* EmailMode = "email";
constexpr std::size_t ShortestPassword = 6;
constexpr const char* NoBackend = "No API in the editor.";
constexpr float UploadTimeout = 30.0f;
// The backend's answer to a copy made from one that is no longer the account's.
constexpr int ConflictStatus = 409;
// Enough for the saves of a long session on a failing network; a copy older still that the cloud holds is then taken
// for another device's.
constexpr std::size_t MostUnconfirmedCopies = 16;
constexpr std::string_view RevisionSeparator = ",";
constexpr int DeviceNameDigits = 16;

struct AuthPayload {
    std::string idToken;

    void Describe(JsonFields& field) { field("idToken", idToken); }
};

struct EmailPayload {
    std::string email;
    std::string password;

    void Describe(JsonFields& field) {
        field("email", email);
        field("password", password);
    }
};

// `base` names the cloud copy that `profile` was made from; empty, the copy replaces whatever the cloud holds.
struct SavePayload {
    std::string session;
    std::string profile;
    std::string base;

    void Describe(JsonFields& field) {
        field("session", session);
        field("profile", profile);
        field("base", base);
    }
};

struct AuthResponse {
    bool ok = false;
    std::string error;
    std::string session;
    std::string name;
    std::string profile; // The cloud copy as JSON; empty when the account has none.

    void Describe(JsonFields& field) {
        field("ok", ok);
        field("error", error);
        field("session", session);
        field("name", name);
        field("profile", profile);
    }
};

bool IsEmailAddress(std::string_view text) {
    const std::u32string address = Strings::Decode(text);
    constexpr auto Nowhere = std::u32string::npos;
    const std::size_t at = address.find(U'@');
    return at != Nowhere && at > 0 && address.rfind(U'@') == at && address.find(U'.', at + 2) != Nowhere &&
           address.find(U' ') == Nowhere && address.back() != U'.';
}

// Nothing when the answer signs the player in.
std::optional<std::string> FailureOf(const HttpResponse& response, const AuthResponse& answer) {
    if (response.IsSuccess() && answer.ok && !answer.session.empty())
        return std::nullopt;
    if (!response.IsSuccess())
        return answer.error.empty() ? "Server error: " + response.ErrorText() : answer.error;
    return answer.ok || answer.error.empty() ? "Bad server response." : answer.error;
}

struct CheckPayload {
    std::string session;
    std::string base;

    void Describe(JsonFields& field) {
        field("session", session);
        field("base", base);
    }
};

// The cloud copy replaces the local progress whole.
void AdoptCloudCopy(const AuthResponse& answer) {
    Data::PlayerProfile& profile = ProfileService::ReplaceFromJson(answer.profile);
    if (!answer.name.empty())
        profile.displayName = answer.name;
    ProfileService::Save(profile);
}

// The local progress becomes the account's; saving uploads it.
void KeepLocalProgress(const AuthResponse& answer) {
    Data::PlayerProfile& profile = ProfileService::Load();
    profile.displayName = answer.name;
    ProfileService::Save(profile);
}

// An empty value removes the key, and the store is flushed only when something changed.
void StoreAll(std::initializer_list<std::pair<const char*, std::string>> entries) {
    bool changed = false;
    for (const auto& [key, value] : entries) {
        if (Preferences::GetString(key) == value)
            continue;
        changed = true;
        if (value.empty())
            Preferences::Delete(key);
        else
            Preferences::SetString(key, value);
    }
    if (changed)
        Preferences::Flush();
}

// An account without a name cannot be told from another, so its copy is not remembered for it.
void RememberUnsent(const std::string& accountName) {
    StoreAll({{AccountService::UnsentKey, accountName}});
}

std::vector<std::string> SentRevisions() {
    const std::string stored = Preferences::GetString(AccountService::SentKey);
    return stored.empty() ? std::vector<std::string>{} : Strings::Split(stored, RevisionSeparator.front());
}

// The copies that the cloud may hold and the device's progress has gone on from: the base and those sent since.
bool IsOwnCopy(const std::string& revision) {
    const std::vector<std::string> sent = SentRevisions();
    return revision == Preferences::GetString(AccountService::BaseKey) ||
           std::find(sent.begin(), sent.end(), revision) != sent.end();
}

std::string NewDeviceName() {
    std::random_device entropy;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name;
    for (int count = 0; count < DeviceNameDigits; ++count)
        name += "0123456789abcdef"[digit(entropy)];
    return name;
}

std::string Plural(int count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

std::optional<Data::PlayerProfile> ReadCopy(const std::string& copy) {
    std::optional<Data::PlayerProfile> profile = Json::Read<Data::PlayerProfile>(copy);
    if (profile)
        profile->Repair();
    return profile;
}

bool HoldsTheSame(const std::optional<Data::PlayerProfile>& copy, const Data::PlayerProfile& here) {
    return copy && Json::Write(*copy) == Json::Write(here);
}

// What `here` holds beyond the cloud copy that it was made from, in the player's words; nothing when it holds the same.
std::optional<std::string> ProgressBeyond(const std::string& baseCopy, const Data::PlayerProfile& here) {
    std::optional<Data::PlayerProfile> base = ReadCopy(baseCopy);
    if (base)
        base->displayName = here.displayName;
    if (HoldsTheSame(base, here))
        return std::nullopt;
    std::vector<std::string> parts;
    if (base && here.gamesPlayed > base->gamesPlayed)
        parts.push_back(Plural(here.gamesPlayed - base->gamesPlayed, "MATCH", "MATCHES"));
    if (base && here.coins > base->coins)
        parts.push_back(Plural(here.coins - base->coins, "COIN", "COINS"));
    return parts.empty() ? "WHAT YOU DID HERE" : Strings::Join(parts, " AND ");
}

} // namespace

// What cloud.php answers: the revision of the stored copy, and the copy itself when it is not the one asked about.
struct AccountService::CheckAnswer {
    bool ok = false;
    std::string revision;
    std::string profile;

    void Describe(JsonFields& field) {
        field("ok", ok);
        field("revision", revision);
        field("profile", profile);
    }
};

// What profile.php answers. A refusal because another copy has been saved meanwhile carries the stored copy.
struct AccountService::SaveAnswer {
    bool ok = false;
    std::string profile;

    void Describe(JsonFields& field) {
        field("ok", ok);
        field("profile", profile);
    }
};

std::string AccountService::GoogleClientId() {
    return Platform::Get().device.Setting("google-client-id");
}

std::string AccountService::Mode() {
    return Preferences::GetString(ModeKey);
}

std::string AccountService::Session() {
    return Preferences::GetString(SessionKey);
}

std::string AccountService::DisplayName() {
    return Preferences::GetString(NameKey);
}

bool AccountService::HasChosenMode() {
    return !Mode().empty();
}

bool AccountService::IsSignedIn() {
    const std::string mode = Mode();
    return (mode == GoogleMode || mode == EmailMode) && !Session().empty();
}

void AccountService::Initialize() {
    if (std::exchange(initialized, true))
        return;
    if (ProfileService::WasUnreadable()) {
        // The progress that was left unsent went with the file.
        RememberUnsent("");
        if (IsSignedIn())
            SignOut();
    }
    // These two events outlive a run of the game, and are followed from its start on; the screen's ends with it.
    [[maybe_unused]] static const bool subscribed = [] {
        ProfileService::OnSaved.Subscribe([](const Data::PlayerProfile& profile) {
            if (initialized)
                HandleProfileSaved(profile);
        });
        Backend::OnReached.Subscribe([] {
            if (initialized)
                SendUnsentCopy();
        });
        return true;
    }();
    Screen::OnCameToFront().Subscribe(CatchUp);
    SendUnsentCopy();
    CatchUp();
}

void AccountService::Forget() {
    initialized = false;
    uploading = false;
    waitingUpload.reset();
    asking = false;
    progressNotKept.reset();
    pendingSignIn.reset();
}

void AccountService::Reload() {
    waitingUpload.reset();
    if (const auto signedIn = std::exchange(pendingSignIn, std::nullopt)) {
        FinishSignIn(*signedIn);
        PendingSaves::Release(WaitingSignIn);
    }
    SendUnsentCopy();
    CatchUp();
}

bool AccountService::CatchUp() {
    const auto url = Backend::ApiUrl("cloud.php");
    if (url && !asking && !uploading && IsSignedIn() && Platform::Get().storage.IsHeld())
        PersistentRunner::Run(RunnerName, AskWhetherInStep(*url));
    return asking;
}

// The question runs on the persistent runner, so that a match that stops waiting for it still gets its answer.
Routine AccountService::AwaitCatchUp() {
    for (float waited = 0; asking && waited < LongestCatchUpWait; waited += Time::RealDelta())
        co_await NextFrame{};
}

std::optional<std::string> AccountService::TakeProgressNotKept() {
    return std::exchange(progressNotKept, std::nullopt);
}

// An answer that comes after the progress has moved on, by an upload or a sign-in, says nothing about it.
Routine AccountService::AskWhetherInStep(std::string url) {
    asking = true;
    const std::string base = Preferences::GetString(BaseKey);
    const std::string account = DisplayName();
    const std::string body = Json::Write(CheckPayload{Session(), base});
    const HttpResponse response = co_await Backend::Post(url, body, UploadTimeout);
    asking = false;
    const std::optional<CheckAnswer> answer = Json::Read<CheckAnswer>(response.body);
    if (!response.IsSuccess() || !answer || !answer->ok || answer->revision == base || uploading ||
        account != DisplayName() || base != Preferences::GetString(BaseKey) || !Platform::Get().storage.IsHeld())
        co_return;
    const Copy here{Session(), account, CloudText(ProfileService::Load())};
    if (!BuildOnOrGiveWay(here, base, answer->profile))
        Log::Warning("The cloud copy could not be compared with this device's");
}

void AccountService::ChooseGuest() {
    Preferences::SetString(ModeKey, GuestMode);
    Preferences::Flush();
}

void AccountService::SignInWithGoogle() {
    if (!Platform::Get().device.BeginPageSignIn())
        OnSignInFinished.Raise(false, "Google sign-in only works in the browser build.");
}

void AccountService::SignInWithEmail(std::string_view email, const std::string& password) {
    const std::string address = Strings::Trim(email);
    if (!IsEmailAddress(address))
        OnSignInFinished.Raise(false, "enter a valid email address");
    else if (Strings::Length(password) < ShortestPassword)
        OnSignInFinished.Raise(false, "password must be at least 6 characters");
    else
        PersistentRunner::Run(RunnerName, EmailAuthRequest(address, password));
}

void AccountService::HandleGoogleCredential(const std::string& idToken) {
    PersistentRunner::Run(RunnerName, AuthRequest(idToken));
}

void AccountService::HandleGoogleError(const std::string& message) {
    OnSignInFinished.Raise(false, message);
}

void AccountService::SignOut() {
    for (const char* key : {ModeKey, SessionKey, NameKey})
        Preferences::Delete(key);
    Preferences::Flush();
}

// Each body is written into a local before the await: GCC 12 mishandles a temporary record in a coroutine.
Routine AccountService::AuthRequest(std::string idToken) {
    const auto url = Backend::ApiUrl("auth.php");
    if (!url) {
        OnSignInFinished.Raise(false, NoBackend);
        co_return;
    }
    const std::string body = Json::Write(AuthPayload{std::move(idToken)});
    co_await SendAuth(*url, body, GoogleMode);
}

Routine AccountService::EmailAuthRequest(std::string email, std::string password) {
    const auto url = Backend::ApiUrl("email-auth.php");
    if (!url) {
        OnSignInFinished.Raise(false, NoBackend);
        co_return;
    }
    const std::string body = Json::Write(EmailPayload{std::move(email), std::move(password)});
    co_await SendAuth(*url, body, EmailMode);
}

Routine AccountService::SendAuth(std::string url, std::string body, std::string mode) {
    const HttpResponse response = co_await Backend::Post(url, body);
    const AuthResponse answer = Json::Read<AuthResponse>(response.body).value_or(AuthResponse{});
    if (const auto failure = FailureOf(response, answer)) {
        OnSignInFinished.Raise(false, *failure);
        co_return;
    }
    const SignedIn signedIn{std::move(mode), answer.session, answer.name, answer.profile};
    if (!Platform::Get().storage.IsHeld()) {
        Log::Warning("Signed in while another copy of the game holds the profile: the sign-in waits for this copy");
        pendingSignIn = signedIn;
        PendingSaves::KeepUntilHeld(WaitingSignIn);
        co_return;
    }
    FinishSignIn(signedIn);
}

void AccountService::FinishSignIn(const SignedIn& signedIn) {
    AuthResponse answer;
    answer.ok = true;
    answer.session = signedIn.session;
    answer.name = signedIn.name;
    answer.profile = signedIn.profile;
    // The cloud holds this copy now, whichever progress the device goes on with.
    const std::string cloudRevision = Data::CopyRevision::Of(answer.profile);
    const bool keepsUnsent = !answer.profile.empty() && HasUnsentCopy(answer.name) && IsMadeFrom(cloudRevision);
    StoreAll({{ModeKey, signedIn.mode},
              {SessionKey, answer.session},
              {NameKey, answer.name},
              {BaseKey, cloudRevision},
              {BaseCopyKey, answer.profile}});
    if (answer.profile.empty() || keepsUnsent)
        KeepLocalProgress(answer);
    else
        AdoptCloudCopy(answer);
    OnSignInFinished.Raise(true, answer.name);
}

void AccountService::HandleProfileSaved(const Data::PlayerProfile& profile) {
    // A copy of the game that another copy has taken the profile from sends nothing: its profile is not the newest.
    const auto url = Backend::ApiUrl("profile.php");
    if (!url || !IsSignedIn() || !Platform::Get().storage.IsHeld())
        return;
    waitingUpload = Copy{Session(), DisplayName(), CloudText(profile)};
    if (uploading)
        RememberUnsent(DisplayName());
    else
        PersistentRunner::Run(RunnerName, UploadInTurn(*url));
}

// The device's profile is the newest copy, so that is what goes, under the session of now.
void AccountService::SendUnsentCopy() {
    if (!uploading && IsSignedIn() && HasUnsentCopy(DisplayName()))
        HandleProfileSaved(ProfileService::Load());
}

bool AccountService::HasUnsentCopy(const std::string& accountName) {
    return !accountName.empty() && Preferences::GetString(UnsentKey) == accountName;
}

// A copy left unsent by a version of the game that kept no base counts as made from any.
bool AccountService::IsMadeFrom(const std::string& revision) {
    return Preferences::GetString(BaseKey).empty() || IsOwnCopy(revision);
}

// Sends the waiting copy, and then whichever copy has come to wait in the meantime. The body is written when it goes,
// since the copy before it may have moved the base on. A failure leaves the newest copy remembered as unsent, for a
// later try.
Routine AccountService::UploadInTurn(std::string url) {
    uploading = true;
    while (waitingUpload && Platform::Get().storage.IsHeld()) {
        const Copy copy = *std::exchange(waitingUpload, std::nullopt);
        const std::string base = Preferences::GetString(BaseKey);
        RememberSending(copy);
        const std::string body = Json::Write(SavePayload{copy.session, copy.profile, base});
        const HttpResponse response = co_await Backend::Post(url, body, UploadTimeout);
        Settle(copy, base, response, Json::Read<SaveAnswer>(response.body));
    }
    uploading = false;
}

// Until the backend says that it has the copy, it may or may not, so the copy joins those that the cloud may hold.
void AccountService::RememberSending(const Copy& copy) {
    std::vector<std::string> sent = SentRevisions();
    if (const std::string revision = Data::CopyRevision::Of(copy.profile);
        std::find(sent.begin(), sent.end(), revision) == sent.end())
        sent.push_back(revision);
    if (sent.size() > MostUnconfirmedCopies)
        sent.erase(sent.begin());
    StoreAll({{UnsentKey, copy.account}, {SentKey, Strings::Join(sent, RevisionSeparator)}});
}

// A success that does not say so, such as a page put in the way by the network, leaves the copy unsent.
void AccountService::Settle(const Copy& copy, const std::string& base, const HttpResponse& response,
                            const std::optional<SaveAnswer>& answer) {
    // A sign-in to another account, or a sign-out, has settled meanwhile what the device holds.
    if (copy.account != DisplayName())
        return;
    if (response.IsSuccess() && answer && answer->ok)
        return Confirm(copy.profile);
    if (response.status == ConflictStatus && answer && !answer->ok && BuildOnOrGiveWay(copy, base, answer->profile))
        return;
    Log::Warning("Cloud save failed: {}", response.IsSuccess() ? "Bad server response." : response.ErrorText());
}

// The cloud holds another copy than the one that `copy` was made from. When that is one of the device's own, whose
// answer was lost, or one that cannot be read, the device's progress goes again on top of it; another device's
// progress is taken in place of the device's. False when the backend names copies otherwise than the game, and
// refused the very base.
bool AccountService::BuildOnOrGiveWay(const Copy& copy, const std::string& base, const std::string& stored) {
    const std::string storedRevision = Data::CopyRevision::Of(stored);
    if (stored == copy.profile) {
        Confirm(stored);
        return true;
    }
    if (storedRevision == base)
        return false;
    if (IsOwnCopy(storedRevision) || !Json::Read<Data::PlayerProfile>(stored)) {
        StoreAll({{BaseKey, storedRevision}, {BaseCopyKey, stored}, {SentKey, ""}});
        if (!waitingUpload)
            waitingUpload = copy;
        if (!uploading)
            HandleProfileSaved(ProfileService::Load());
        return true;
    }
    // Progress is given up when the device had any that the cloud never confirmed.
    GiveWay(stored, uploading || HasUnsentCopy(copy.account));
    return true;
}

void AccountService::GiveWay(const std::string& stored, bool lostProgress) {
    if (lostProgress)
        progressNotKept = ProgressBeyond(Preferences::GetString(BaseCopyKey), ProfileService::Load());
    // Copies still waiting hold the progress that has just been given up.
    waitingUpload.reset();
    ProfileService::ReplaceFromJson(stored);
    Confirm(stored);
    Log::Info("Took the newer cloud copy saved on another device");
    OnCloudCopyAdopted.Raise();
}

// The cloud holds the device's progress, as this copy.
void AccountService::Confirm(const std::string& copy) {
    // A copy still waiting is newer than the one taken.
    StoreAll({{BaseKey, Data::CopyRevision::Of(copy)},
              {BaseCopyKey, copy},
              {SentKey, ""},
              {UnsentKey, waitingUpload ? waitingUpload->account : ""}});
}

// The profile as the cloud keeps it, signed with the name of this installation. Progress that is still the cloud
// copy's, such as a copy taken at sign-in and saved again, goes as that copy, so that it stays the copy that other
// devices' progress was made from.
std::string AccountService::CloudText(const Data::PlayerProfile& profile) {
    if (const std::string base = Preferences::GetString(BaseCopyKey); HoldsTheSame(ReadCopy(base), profile))
        return base;
    std::string device = Preferences::GetString(DeviceKey);
    if (device.empty()) {
        device = NewDeviceName();
        StoreAll({{DeviceKey, device}});
    }
    std::string text = Json::Write(profile);
    text.insert(text.size() - 1, fmt::format(R"(,"device":"{}")", device));
    return text;
}

} // namespace Tavrin::Core
