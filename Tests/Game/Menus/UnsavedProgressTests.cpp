/*
 * Plays on while the storage refuses writes, and follows the progress that waits in PendingSaves.
 * Waiting progress raises a banner, is tried again at intervals, and holds up quitting until it is
 * saved or the player lets it go. When another copy takes the profile over, it is either written
 * first or dropped, and a notice says which. Tests compare what the home screen shows with
 * StoredProfile, which is what the storage really holds, and run at both frame rates.
 */
#include "Engine/Platform/PendingSaves.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/UI/Menus/UnsavedBanner.h"
#include "Tests/Game/Menus/MenuTest.h"
#include "Tests/Support/TextFit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Fault = Storage::Fault;

constexpr const char* Full = "No space left on device";
// OpenBody is the notice when nothing was lost in the handover, LostBody when a waiting write had
// to be dropped.
constexpr const char* OpenBody = "YOU ARE PLAYING IN ANOTHER WINDOW OR TAB. YOUR PROGRESS IS SAVED THERE, NOT HERE.";
constexpr const char* LostBody =
    "YOU ARE PLAYING IN ANOTHER WINDOW OR TAB. THE LAST PROGRESS MADE HERE COULD NOT BE SAVED AND IS LOST.";

// A device whose storage refuses every write for a while, played at an ordinary frame rate and at a slow one.
class RefusingStorage : public MenuTest, public testing::WithParamInterface<float> {
protected:
    static float FrameTime() { return GetParam(); }

    // The text is what makes writes fail, and the fault picks the reason the player reads.
    // TakesWritesAgain clears the text alone, so writeFault keeps its last value without effect.
    void Refuses(Fault fault, std::string reason = Full) {
        host.storage.writeFailure = std::move(reason);
        host.storage.writeFault = fault;
    }
    void TakesWritesAgain() { host.storage.writeFailure.clear(); }

    // Loses a practice match from home, and goes home again.
    void LoseAMatch() {
        Tap("PlayButton");
        AwaitMatch();
        Resign();
        // A failed ASSERT leaves only this helper; the calling test carries on, and its later
        // checks may fail as a consequence.
        ASSERT_TRUE(IsShown("GameOverPanel"));
        Tap("HomeButton");
        host.RunFor(0.2f, FrameTime());
    }

    // This is the progress in memory, which runs ahead of StoredProfile for as long as a write
    // waits.
    int CoinsShown() { return std::stoi(TextOf("HomeScreen/Amount")); }
    bool BannerShown() { return IsShown("UnsavedBanner/Strip"); }
    // A name not yet stored gives an empty text and leaves an entry behind, so check that files is
    // empty before calling this.
    std::string StoredFile(const std::string& name) { return host.storage.files[name]; }
};

TEST_P(RefusingStorage, AMatchPaidWhileTheDeviceIsFullIsShownUnsavedAndWrittenAsSoonAsThereIsRoom) {
    EnterAsGuest();
    Refuses(Fault::Full);
    Tap("PlayButton");
    AwaitMatch();
    Resign();
    ASSERT_TRUE(IsShown("GameOverPanel"));
    EXPECT_TRUE(BannerShown()) << "over the battle's end too";
    // Rounded before the cast, which would otherwise cut a reciprocal just below 60 down to 59.
    Screenshot(fmt::format("unsaved-game-over-{}fps", static_cast<int>(std::round(1 / FrameTime()))));
    Tap("HomeButton");
    host.RunFor(0.2f, FrameTime());
    // The 300 coins of a new guest and 40 for the lost match.
    ASSERT_EQ(CoinsShown(), 340);
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(TextOf("UnsavedBanner/Strip/Title"), "PROGRESS NOT SAVED");
    EXPECT_EQ(TextOf("UnsavedBanner/Strip/Reason"), "NO ROOM LEFT ON THE DEVICE — STILL TRYING");
    EXPECT_EQ(MisplacedTexts(Find("UnsavedBanner")), Texts{});
    Screenshot(fmt::format("unsaved-at-home-{}fps", static_cast<int>(std::round(1 / FrameTime()))));

    // The retries made in this time all fail and must leave the older file whole: still 300 coins
    // and no loss.
    host.RunFor(5, FrameTime());
    EXPECT_EQ(StoredProfile().coins, 300);
    EXPECT_EQ(StoredProfile().losses, 0);
    EXPECT_TRUE(BannerShown()) << "the banner stays while the device refuses";

    // Room comes back, and nothing else happens: the newest profile is written within a second.
    TakesWritesAgain();
    // A retry happens on a frame, so it can come up to one frame after it is due; at ten frames a
    // second that is 0.1 seconds more.
    host.RunFor(PendingSaves::RetryInterval + FrameTime(), FrameTime());
    EXPECT_EQ(StoredProfile().coins, CoinsShown());
    EXPECT_EQ(StoredProfile().losses, 1);
    EXPECT_EQ(TextOf("UnsavedBanner/Strip/Title"), "PROGRESS SAVED");
    EXPECT_FALSE(PendingSaves::AnyWaiting());
    // The good news stands for SavedNewsTime and then takes the banner away with no tap.
    host.RunFor(UI::UnsavedBanner::SavedNewsTime + FrameTime(), FrameTime());
    EXPECT_FALSE(BannerShown());
}

// The first start on a folder that may not be written: neither the guest's choice nor the profile is lost.
TEST_P(RefusingStorage, TheChoicesOfAFirstStartOnAFolderWithoutPermissionAreWrittenOnceItIsGiven) {
    // Set before the guest enters, so that the very first write of the preferences and of the
    // profile is refused.
    Refuses(Fault::NotAllowed, "Permission denied");
    EnterAsGuest();
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(TextOf("UnsavedBanner/Strip/Reason"), "NO PERMISSION TO WRITE — STILL TRYING");
    EXPECT_TRUE(host.storage.files.empty());

    TakesWritesAgain();
    // Two files wait here, and one retry interval has to be enough for both.
    host.RunFor(PendingSaves::RetryInterval + FrameTime(), FrameTime());
    EXPECT_EQ(StoredProfile().coins, CoinsShown());
    EXPECT_THAT(StoredFile("preferences.json"), testing::HasSubstr("guest"));
}

TEST_P(RefusingStorage, QuittingWhileProgressWaitsAsksFirstAndQuitsOnceItIsSaved) {
    EnterAsGuest();
    Refuses(Fault::ReadOnly, "Read-only file system");
    LoseAMatch();

    // False means that the program must stay open for now; the question itself appears with the
    // next step.
    EXPECT_FALSE(PendingSaves::AskToQuit());
    host.Step(FrameTime());
    ASSERT_TRUE(IsShown("QuitQuestion"));
    EXPECT_EQ(TextOf("QuitQuestion/Body"),
              "YOUR LATEST PROGRESS IS NOT SAVED: THE STORAGE IS READ-ONLY. QUITTING NOW LOSES IT.");
    EXPECT_EQ(MisplacedTexts(Find("QuitQuestion")), Texts{});
    Screenshot(fmt::format("quit-question-{}fps", static_cast<int>(std::round(1 / FrameTime()))));
    Tap("KeepPlayingButton");
    EXPECT_FALSE(IsShown("QuitQuestion"));
    // Keeping on playing closes the question but gives no leave to quit, since the match is still
    // unsaved.
    EXPECT_FALSE(PendingSaves::MayQuit());

    // Asked again, and the device takes the write before the player answers.
    EXPECT_FALSE(PendingSaves::AskToQuit());
    TakesWritesAgain();
    host.RunFor(PendingSaves::RetryInterval + FrameTime(), FrameTime());
    // The save alone gives leave: no button has been tapped since the second request.
    EXPECT_TRUE(PendingSaves::MayQuit());
    EXPECT_EQ(StoredProfile().coins, CoinsShown());
}

TEST_P(RefusingStorage, ThePlayerMayQuitAnywayByTheButtonOrByClosingAgain) {
    EnterAsGuest();
    Refuses(Fault::Other, "Input/output error");
    LoseAMatch();
    EXPECT_FALSE(PendingSaves::AskToQuit());
    host.Step(FrameTime());
    Tap("QuitButton");
    // The storage still refuses at this point, so the leave comes from the player's answer and not
    // from a save.
    EXPECT_TRUE(PendingSaves::MayQuit());
    EXPECT_TRUE(PendingSaves::AskToQuit()) << "a second close while the question is up quits";
}

// The other copy's files are the newest once it holds them; what waited here is not written over them.
TEST_P(RefusingStorage, ProgressThatWaitsWhenAnotherCopyTakesTheProfileIsNotWrittenOverItsFiles) {
    EnterAsGuest();
    Refuses(Fault::Full);
    LoseAMatch();
    ASSERT_TRUE(PendingSaves::AnyWaiting());

    host.storage.lease = Storage::Lease::HeldElsewhere;
    host.storage.files["profile.json"] = R"({"coins":900})";
    // The storage accepts writes from here on, so only the lost lease keeps the waiting 340 coins
    // from replacing the other copy's 900.
    TakesWritesAgain();
    host.RunFor(2, FrameTime());
    EXPECT_EQ(StoredProfile().coins, 900);
    EXPECT_FALSE(PendingSaves::AnyWaiting());
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(IsShown("QuitQuestion"));
}

// Another copy asks for the profile while a write waits: this copy tries it once more before it lets go.
TEST_P(RefusingStorage, ProgressThatWaitsIsWrittenBeforeACopyThatAsksIsLetHaveTheProfile) {
    EnterAsGuest();
    Refuses(Fault::Full);
    LoseAMatch();
    ASSERT_TRUE(PendingSaves::AnyWaiting());
    // Read now, while the home screen is still in front and this copy holds the profile.
    const int coins = CoinsShown();

    TakesWritesAgain();
    host.storage.anotherCopyAsks = true;
    // A single frame must make the write and then give up the lease. In the other order the match
    // would be lost, because a copy without the lease no longer writes.
    host.Step(FrameTime());
    ASSERT_EQ(host.storage.lease, Storage::Lease::HeldElsewhere);
    EXPECT_EQ(StoredProfile().coins, coins) << "written before the retry that was due, and before letting go";
    EXPECT_EQ(StoredProfile().losses, 1);
    host.Step(FrameTime());
    ASSERT_TRUE(IsShown("ElsewhereScreen"));
    EXPECT_EQ(TextOf("ElsewhereScreen/Body"), OpenBody);
}

TEST_P(RefusingStorage, ProgressThatStillCannotBeWrittenWhenACopyAsksIsSaidToBeLost) {
    EnterAsGuest();
    Refuses(Fault::Full);
    LoseAMatch();
    host.storage.anotherCopyAsks = true;
    host.RunFor(2, FrameTime());
    ASSERT_EQ(host.storage.lease, Storage::Lease::HeldElsewhere);
    EXPECT_EQ(StoredProfile().losses, 0);
    ASSERT_TRUE(IsShown("ElsewhereScreen"));
    EXPECT_EQ(TextOf("ElsewhereScreen/Body"), LostBody);
    EXPECT_EQ(MisplacedTexts(Find("ElsewhereScreen")), Texts{});
    EXPECT_FALSE(BannerShown()) << "the notice says it, over everything";
    // The dropped write must not linger, or it could be written over the other copy's progress
    // later.
    EXPECT_FALSE(PendingSaves::AnyWaiting());
    Screenshot(fmt::format("lost-to-another-copy-{}fps", static_cast<int>(std::round(1 / FrameTime()))));

    // Played here again with nothing waiting, the next handover loses nothing and says so.
    TakesWritesAgain();
    // The lease comes back, and with it the game: the notice has to go by itself.
    host.storage.lease = Storage::Lease::Held;
    host.RunFor(0.5f, FrameTime());
    ASSERT_FALSE(IsShown("ElsewhereScreen"));
    host.storage.anotherCopyAsks = true;
    host.RunFor(0.5f, FrameTime());
    ASSERT_TRUE(IsShown("ElsewhereScreen"));
    // The loss was told once. A handover with nothing waiting must not repeat it.
    EXPECT_EQ(TextOf("ElsewhereScreen/Body"), OpenBody);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RefusingStorage, testing::Values(1.0f / 60, 0.1f),
                         [](const testing::TestParamInfo<float>& info) {
                             // GoogleTest allows no point or slash in a test's name, so the frame
                             // time becomes a whole rate: At60FramesASecond and At10FramesASecond.
                             return fmt::format("At{}FramesASecond", static_cast<int>(std::round(1 / info.param)));
                         });

} // namespace
} // namespace Tavrin::Tests
