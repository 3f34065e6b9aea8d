#include "Scripts/Core/Services/AccountService.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Strings.h"
#include "Engine/Platform/Device.h"
#include "Engine/Platform/Preferences.h"
#include "Scripts/Core/Services/Backend.h"
#include "Scripts/Core/Services/PersistentRunner.h"
#include "Scripts/Data/ProfileService.h"

namespace Tavrin::Core {

using namespace Engine;
using Data::ProfileService;

namespace {

constexpr const char* RunnerName = "AccountRunner";
constexpr const char* GuestMode = "guest";
constexpr const char* GoogleMode = "google";
constexpr const char* EmailMode = "email";
constexpr std::size_t ShortestPassword = 6;
constexpr const char* NoBackend = "No API in the editor.";
constexpr float UploadTimeout = 30.0f;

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

struct SavePayload {
    std::string session;
    std::string profile;

    void Describe(JsonFields& field) {
        field("session", session);
        field("profile", profile);
    }
};

struct SaveResponse {
    bool ok = false;

    void Describe(JsonFields& field) { field("ok", ok); }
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

// Nothing when the backend has taken the copy. A success that does not say so, such as a page put in the way by the
// network, leaves the copy unsent.
std::optional<std::string> UploadFailure(const HttpResponse& response) {
    if (!response.IsSuccess())
        return response.ErrorText();
    if (!Json::Read<SaveResponse>(response.body).value_or(SaveResponse{}).ok)
        return "Bad server response.";
    return std::nullopt;
}

// An account without a cloud copy takes the local progress, and so does the account whose newer copy is still on the
// device alone; saving uploads it.
void AdoptCloudCopy(const AuthResponse& answer, bool keepLocal) {
    Data::PlayerProfile& profile = keepLocal ? ProfileService::Load() : ProfileService::ReplaceFromJson(answer.profile);
    if (keepLocal || !answer.name.empty())
        profile.displayName = answer.name;
    ProfileService::Save(profile);
}

// An account without a name cannot be told from another, so its copy is not remembered for it.
void RememberUnsent(const std::string& accountName) {
    if (Preferences::GetString(AccountService::UnsentKey) == accountName)
        return;
    if (accountName.empty())
        Preferences::Delete(AccountService::UnsentKey);
    else
        Preferences::SetString(AccountService::UnsentKey, accountName);
    Preferences::Flush();
}

} // namespace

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
    ProfileService::OnSaved.Subscribe(HandleProfileSaved);
    Backend::OnReached.Subscribe(SendUnsentCopy);
    SendUnsentCopy();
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
    Preferences::SetString(ModeKey, mode);
    Preferences::SetString(SessionKey, answer.session);
    Preferences::SetString(NameKey, answer.name);
    Preferences::Flush();
    AdoptCloudCopy(answer, answer.profile.empty() || HasUnsentCopy(answer.name));
    OnSignInFinished.Raise(true, answer.name);
}

void AccountService::HandleProfileSaved(const Data::PlayerProfile& profile) {
    // A copy of the game that another copy has taken the profile from sends nothing: its profile is not the newest.
    const auto url = Backend::ApiUrl("profile.php");
    if (!url || !IsSignedIn() || !ProfileService::IsHeldHere())
        return;
    RememberUnsent(DisplayName());
    waitingUpload = Json::Write(SavePayload{Session(), Json::Write(profile)});
    if (!uploading)
        PersistentRunner::Run(RunnerName, FireAndForget(*url));
}

// The device's profile is the newest copy, so that is what goes, under the session of now.
void AccountService::SendUnsentCopy() {
    if (!uploading && IsSignedIn() && HasUnsentCopy(DisplayName()))
        HandleProfileSaved(ProfileService::Load());
}

bool AccountService::HasUnsentCopy(const std::string& accountName) {
    return !accountName.empty() && Preferences::GetString(UnsentKey) == accountName;
}

// Sends the waiting copy, and then whichever copy has come to wait in the meantime. A failure leaves the newest copy
// remembered as unsent, for a later try.
Routine AccountService::FireAndForget(std::string url) {
    uploading = true;
    while (waitingUpload && ProfileService::IsHeldHere()) {
        const std::string body = *std::exchange(waitingUpload, std::nullopt);
        const HttpResponse response = co_await Backend::Post(url, body, UploadTimeout);
        if (const auto failure = UploadFailure(response))
            Log::Warning("Cloud save failed: {}", *failure);
        else if (!waitingUpload)
            RememberUnsent("");
    }
    uploading = false;
}

} // namespace Tavrin::Core
