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
// copy at sign-in, and uploads the profile after every save while the player is signed in. Every copy goes up onto the
// cloud copy that the device's progress was made from, and the backend refuses it when another device has saved since;
// the device then takes the newer copy and tells the player what it did not keep. So that this is rare, the device
// asks whether the cloud has moved on at the start, when the game comes back to the front and before every match. A
// copy that the backend has not taken is remembered across restarts and sent again at the next start and whenever the
// backend answers again.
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
    // The text of the cloud copy named by `BaseKey`, from which the progress that gives way to another device's copy
    // is told.
    static constexpr const char* BaseCopyKey = "tv_base_copy";
    // A name made once for this installation and carried by every copy that it uploads, so that copies that two
    // devices made with the same progress are still told apart.
    static constexpr const char* DeviceKey = "tv_device";

    // A deployment setting, for the page that hosts a browser build.
    static std::string GoogleClientId();

    // "guest", "google" or "email"; empty until the player has chosen.
    static std::string Mode();
    static std::string Session();
    static std::string DisplayName();
    static bool HasChosenMode();
    // Never true for a guest.
    static bool IsSignedIn();

    // Acts once in a run of the game. Signs out a player whose stored profile was unreadable, so that the fresh one
    // cannot replace the cloud copy; signing in again brings that copy back. Otherwise sends a copy left unsent.
    static void Initialize();
    // Drops what an earlier run of the game in this process left: its uploads, questions and sign-in ended with it.
    static void Forget();
    // For a copy of the game that takes the profile over from another, once the preferences and the profile are read
    // again: what that copy's uploads came to is not known here, so it goes on as a new start does. A sign-in that the
    // backend accepted meanwhile, which nothing could store, is carried out now.
    static void Reload();
    // A sign-in that the backend accepted while another copy of the game held the profile, kept only in this copy's
    // memory until it plays here again: quitting first loses it, and the player signs in again.
    static bool HasWaitingSignIn() { return pendingSignIn.has_value(); }

    // Asks the backend whether another device has saved since this one's progress was made, and takes that copy if so.
    // Nothing is asked for a guest, from a copy of the game that does not hold the profile, or while a copy is on its
    // way, whose answer settles the same. True while the question is under way.
    static bool CatchUp();
    // Whether a question that `CatchUp` asked is still waiting for its answer.
    static bool IsCatchingUp() { return asking; }
    // For a match about to start: ends when the answer is in, or after `LongestCatchUpWait` real seconds without one,
    // so that a backend that is gone or slow holds up no match for longer.
    static Engine::Routine AwaitCatchUp();
    static constexpr float LongestCatchUpWait = 3;

    // What the player made on this device and gave up for a newer copy from another device, in words for the player;
    // nothing when nothing was given up since the last call.
    static std::optional<std::string> TakeProgressNotKept();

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
    struct CheckAnswer;
    // What the backend answered to a sign-in: the session, the account and its cloud copy.
    struct SignedIn {
        std::string mode;
        std::string session;
        std::string name;
        std::string profile;
    };

    static Engine::Routine AuthRequest(std::string idToken);
    static Engine::Routine EmailAuthRequest(std::string email, std::string password);
    static Engine::Routine SendAuth(std::string url, std::string body, std::string mode);
    static void FinishSignIn(const SignedIn& signedIn);
    static void HandleProfileSaved(const Data::PlayerProfile& profile);
    static void SendUnsentCopy();
    static bool HasUnsentCopy(const std::string& accountName);
    static bool IsMadeFrom(const std::string& revision);
    static Engine::Routine UploadInTurn(std::string url);
    static void RememberSending(const Copy& copy);
    static void Settle(const Copy& copy, const std::string& base, const Engine::HttpResponse& response,
                       const std::optional<SaveAnswer>& answer);
    static bool BuildOnOrGiveWay(const Copy& copy, const std::string& base, const std::string& stored);
    static void GiveWay(const std::string& stored, bool lostProgress);
    static void Confirm(const std::string& copy);
    static Engine::Routine AskWhetherInStep(std::string url);
    static std::string CloudText(const Data::PlayerProfile& profile);

    static inline bool initialized = false;
    // One upload is under way at a time, so that an older copy never lands last. Only the newest waits for its turn.
    static inline bool uploading = false;
    static inline std::optional<Copy> waitingUpload;
    // One question at a time whether the cloud has moved on.
    static inline bool asking = false;
    static inline std::optional<std::string> progressNotKept;
    // Accepted while another copy of the game held the storage, where nothing of it could be kept.
    static inline std::optional<SignedIn> pendingSignIn;
};

} // namespace Tavrin::Core
