#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Foundation/Routine.h"
#include "Engine/Platform/HttpTransport.h"
#include "Scripts/Data/PlayerProfile.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Core {

// Remembers how the player entered the game, signs in and out, and keeps the cloud copy of the profile: it adopts that
// copy at sign-in, and uploads the profile after every save while the player is signed in. A copy that the backend has
// not taken is remembered across restarts and sent again at the next start and whenever the backend answers again;
// signing in to its account sends it instead of adopting the cloud copy, as long as that is still the copy which the
// device's progress was made from. Such a copy goes up only onto that copy, and when another device has saved over it
// meanwhile, the device takes the newer copy instead.
class AccountService {
public:
    static constexpr const char* ModeKey = "tv_mode";
    static constexpr const char* SessionKey = "tv_session";
    static constexpr const char* NameKey = "tv_name";
    // The name of the account whose newest copy the backend has not confirmed yet; absent when it has. It outlives a
    // sign-out, since the progress stays on the device and belongs to that account.
    static constexpr const char* UnsentKey = "tv_unsent";
    // The revision (Data::CopyRevision) of the account's cloud copy that the device's progress was made from: the copy
    // that the backend last confirmed or the device took from it.
    static constexpr const char* BaseKey = "tv_base";
    // The revisions of the copies sent since the backend last confirmed one, separated by commas, without an answer
    // that says whether they were taken: the cloud may hold any of them, and the device's progress has gone on from
    // each.
    static constexpr const char* SentKey = "tv_sent";

    // A deployment setting, for the page that hosts a browser build.
    static std::string GoogleClientId();

    // "guest", "google" or "email"; empty until the player has chosen.
    static std::string Mode();
    static std::string Session();
    static std::string DisplayName();
    static bool HasChosenMode();
    // Never true for a guest.
    static bool IsSignedIn();

    // Acts once in a process. Signs out a player whose stored profile was unreadable, so that the fresh one cannot
    // replace the cloud copy; signing in again brings that copy back. Otherwise sends a copy left unsent.
    static void Initialize();
    // For a copy of the game that takes the profile over from another, once the preferences and the profile are read
    // again: what that copy's uploads came to is not known here, so it goes on as a new start does.
    static void Reload();

    static void ChooseGuest();
    static void SignInWithGoogle();
    static void SignInWithEmail(std::string_view email, const std::string& password);
    static void HandleGoogleCredential(const std::string& idToken);
    static void HandleGoogleError(const std::string& message);
    // The profile stays on the device.
    static void SignOut();

    // Ends every attempt to sign in: true with the account's name, or false with what went wrong.
    static inline Engine::Event<bool, const std::string&> OnSignInFinished;
    // Raised when the device's progress has given way to a newer cloud copy made elsewhere, outside a sign-in.
    static inline Engine::Event<> OnCloudCopyAdopted;

private:
    // A copy of the profile on its way to the cloud, and the account that it belongs to.
    struct Copy {
        std::string session;
        std::string account;
        std::string profile;
    };
    struct SaveAnswer;

    static Engine::Routine AuthRequest(std::string idToken);
    static Engine::Routine EmailAuthRequest(std::string email, std::string password);
    static Engine::Routine SendAuth(std::string url, std::string body, std::string mode);
    static void HandleProfileSaved(const Data::PlayerProfile& profile);
    static void SendUnsentCopy();
    static bool HasUnsentCopy(const std::string& accountName);
    static bool IsMadeFrom(const std::string& revision);
    static Engine::Routine UploadInTurn(std::string url);
    static void RememberSending(const Copy& copy);
    static void Settle(const Copy& copy, const std::string& base, const Engine::HttpResponse& response,
                       const std::optional<SaveAnswer>& answer);
    static bool CatchUp(const Copy& copy, const std::string& base, const std::string& stored);
    static void Confirm(const std::string& revision);

    static inline bool initialized = false;
    // One upload is under way at a time, so that an older copy never lands last. Only the newest waits for its turn.
    static inline bool uploading = false;
    static inline std::optional<Copy> waitingUpload;
    // Set while the device holds progress that the cloud has not confirmed in this run: from a start with a copy left
    // unsent, or from a failed upload, until a copy is taken. Meanwhile a copy goes up only onto the cloud copy that
    // the progress was made from. Copies saved while the device is in step go up whatever the cloud holds.
    static inline bool mustMatchBase = false;
};

} // namespace Tavrin::Core
