// The settings and the small popups on the real game's templates, headless: the switches'
// saved record and their haptics, the rating's stars and store address, the popups that close
// themselves on game time, the countdown and the consent's answer. Taps go through the real
// ray caster; time is driven by the rig's frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Database.h"
#include "popups/PopupConsent.h"
#include "popups/PopupInterAdsNotif.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupNotification.h"
#include "popups/PopupRate.h"
#include "popups/PopupSetting.h"
#include "screens/ScreenRig.h"
#include "ui/ZelButton.h"

namespace {

using screentest::ScreenRig;

// Fixture that puts recorders in place of the platform hooks and listens to the hub's setting
// event, so a test can compare what a tap caused with plain vectors and a counter. googletest
// builds a new fixture for each test, so the three records start empty every time.
class PopupsTest : public ScreenRig {
protected:
    PopupsTest() {
        eng::Haptics::SetObserver([this](const eng::HapticRequest& r) { haptics.push_back(r.kind); });
        // Records the address and answers true for every one, so a test sees exactly what would
        // have been opened and in which order.
        eng::UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        managers.hub->OnUpdateSetting.AddListener(this, 1, [this] { ++settingUpdates; });
    }
    // The observer, the handler and the listener all capture `this`, and the first two are set
    // through static calls that outlive the fixture. They are replaced with empty functions here
    // so that no later call reaches a destroyed object.
    ~PopupsTest() override {
        eng::Haptics::SetObserver({});
        eng::UrlOpener::SetHandler({});
        if (managers.hub) managers.hub->OnUpdateSetting.RemoveListener(this, 1);
    }

    GameData& Data() { return GameManager::Instance()->data; }
    // The record as the file holds it: what a kill right now would leave.
    GameData OnDisk() {
        // A second store is built over the same file instead of asking the shared one, so a value
        // that was changed only in memory does not show up. When no record can be loaded the
        // expectation fails and defaults are returned, which lets the test run on.
        eng::PreferenceStore fromDisk(eng::PreferenceStore::Shared().File());
        const std::optional<GameData> saved = Database::LoadData(fromDisk);
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(GameData{});
    }
    // Finds a button by its path below the panel, for buttons the popup offers no field for. The
    // path must lead to an object carrying a ZelButton, because the result is dereferenced.
    eng::Component& Named(const eng::Component& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }
    // Looks at the object's own active flag, not at its parents', and counts an empty reference as
    // not shown.
    static bool Shown(const eng::Ref<eng::GameObject>& o) { return o.Get() && o->IsActiveSelf(); }
    // Frames of the rig's 1/60 s, `seconds` of them.
    void Seconds(float seconds) { Frame(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Kinds in the order they were requested. Tests clear this before the tap they care about, so
    // that earlier requests do not count.
    std::vector<eng::HapticKind> haptics;
    std::vector<std::string> opened;
    int settingUpdates = 0;
};

TEST_F(PopupsTest, TheSoundSwitchGoesFromAnyVolumeToOffThenToFullAndIsOnDiskAtOnce) {
    // Neither of the two values the switch writes, so the test covers a volume it did not set
    // itself.
    Data().setting.soundVolume = 0.5f; // set elsewhere
    const float music = Data().setting.musicVolume;
    PopupSetting& popup = *PopupSetting::Show();
    Frame(20);
    EXPECT_TRUE(Shown(popup.soundOn));
    EXPECT_FALSE(Shown(popup.soundOff));

    // From 0.5 the taps give 0, 1, 0: the second tap goes to full volume and does not bring back
    // the earlier 0.5.
    for (const float expected : {0.0f, 1.0f, 0.0f}) {
        // Counted afresh for each tap, so a tap that announces twice or not at all fails in its
        // own round.
        const int updates = settingUpdates;
        Tap(*popup.btnSound);
        EXPECT_EQ(Data().setting.soundVolume, expected);
        EXPECT_EQ(OnDisk().setting.soundVolume, expected) << "saved before the next frame's end";
        EXPECT_EQ(settingUpdates, updates + 1);
        EXPECT_EQ(Shown(popup.soundOn), expected > 0);
        EXPECT_EQ(Shown(popup.soundOff), expected == 0);
    }
    EXPECT_EQ(Data().setting.musicVolume, music) << "the music is not the switch's";
}

TEST_F(PopupsTest, SwitchingVibrationOnBuzzesOnceAndOffNotAtAll) {
    Data().setting.haptic = false;
    PopupSetting& popup = *PopupSetting::Show();
    Frame(20);
    EXPECT_TRUE(Shown(popup.vibrateOff));

    Tap(*popup.btnVibrate);
    EXPECT_TRUE(Data().setting.haptic);
    EXPECT_TRUE(OnDisk().setting.haptic);
    // Comparing the whole vector checks the kind and also that there was exactly one request.
    EXPECT_EQ(haptics, std::vector<eng::HapticKind>{eng::HapticKind::RigidImpact});
    EXPECT_TRUE(Shown(popup.vibrateOn));

    // Drops the buzz from switching on, so that an empty vector below speaks for the second tap
    // alone.
    haptics.clear();
    Tap(*popup.btnVibrate);
    EXPECT_FALSE(Data().setting.haptic);
    EXPECT_FALSE(OnDisk().setting.haptic);
    EXPECT_TRUE(haptics.empty());
    EXPECT_EQ(settingUpdates, 2);
}

TEST_F(PopupsTest, TheSettingsCloseByTheBackgroundAndByTheCross) {
    for (const bool byBackground : {true, false}) {
        // The second round opens the popup again after the first has closed it, so both ways of
        // closing start from a newly shown popup.
        PopupSetting& popup = *PopupSetting::Show();
        Frame(20);
        if (byBackground)
            Tap(glm::vec2(540, 1800)); // the dimmed screen under the window
        else
            Tap(*popup.closeButton);
        // Half a second of frames, since the popup is expected to be gone after its closing has
        // run and not right at the tap.
        Frame(30);
        EXPECT_EQ(PopupSetting::Instance(), nullptr) << (byBackground ? "background" : "cross");
        EXPECT_EQ(gui->GetTopPopup(), nullptr);
    }
}

TEST_F(PopupsTest, StarsLightUpToTheTappedOneAndFewerThanFiveAreThanked) {
    PopupRate& rate = *PopupRate::Show();
    Frame(20);
    // A star counts as lit when it has the first of the two star colours; the second is the unlit
    // one.
    auto lit = [&] {
        int count = 0;
        for (const auto& star : rate.imgStar) count += star->color == rate.colStar[0] ? 1 : 0;
        return count;
    };
    EXPECT_EQ(lit(), 5) << "all five lit when it opens";
    haptics.clear();
    Tap(Named(rate, "Window/Star3"));
    // StarCount is the zero-based index of the tapped star: Star3 gives 2, and the stars 0, 1 and
    // 2 are lit, which makes three.
    EXPECT_EQ(rate.StarCount(), 2);
    EXPECT_EQ(lit(), 3);
    EXPECT_EQ(haptics, std::vector<eng::HapticKind>{eng::HapticKind::SoftImpact});
    // The count alone would also accept three wrong stars, so each position is checked too.
    for (int i = 0; i < PopupRate::kStarCount; ++i)
        EXPECT_EQ(rate.imgStar[i]->color, rate.colStar[i <= 2 ? 0 : 1]) << "star " << i;

    Tap(Named(rate, "Window/Rate"));
    EXPECT_TRUE(Data().user.rated);
    EXPECT_TRUE(OnDisk().user.rated);
    EXPECT_TRUE(opened.empty());
    Frame(30);
    PopupNotification* thanks = PopupNotification::Instance();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->txtMessage->text, PopupRate::kThanks);
    // The 30 frames above are 0.5 s, so this reaches 2.5 s and the thanks must still be open. One
    // more second makes 3.5 s, which leaves half a second after the 3 seconds for closing.
    Seconds(2.0f); // 2.5 s after the confirmation
    EXPECT_NE(PopupNotification::Instance(), nullptr);
    Seconds(1.0f);
    EXPECT_EQ(PopupNotification::Instance(), nullptr) << "thanked for 3 seconds";
}

TEST_F(PopupsTest, FiveStarsOpenTheStorePageAndCancellingRecordsNothing) {
    PopupRate& rate = *PopupRate::Show();
    Frame(20);
    // Leaving by this button must neither mark the player as having rated nor open an address,
    // although all five stars are lit.
    Tap(Named(rate, "Window/Later"));
    Frame(30);
    EXPECT_EQ(PopupRate::Instance(), nullptr);
    EXPECT_FALSE(Data().user.rated);
    EXPECT_TRUE(opened.empty());

    GameManager::Instance()->gameSetting.packageName = "com.studio.battle_sandbox2";
    PopupRate& again = *PopupRate::Show();
    Frame(20);
    // No star is tapped first: the popup opens with all five lit, so confirming at once is a
    // five-star rating.
    Tap(Named(again, "Window/Rate"));
    Frame(30);
    EXPECT_EQ(opened, std::vector<std::string>{std::string(PopupRate::kStorePage) +
                                               "?id=com.studio.battle_sandbox2"});
    EXPECT_EQ(PopupNotification::Instance(), nullptr);
    EXPECT_TRUE(OnDisk().user.rated);
}

TEST_F(PopupsTest, APackageNameThatIsNoReverseDomainOpensNothingAndIsThanked) {
    // The names cover empty input, a single part, empty parts, parts that start with a digit or a
    // hyphen, and characters outside the accepted set, among them ones that would change the
    // address's query. The last one needs its explicit length of 9: without it the string would
    // end at the zero byte and become "com.ga", a well-formed name.
    const std::vector<std::string> refused = {"",
                                              "com",
                                              "com.",
                                              ".com.game",
                                              "com..game",
                                              "1com.game",
                                              "com.2game",
                                              "com.my game",
                                              "com.game&x=1",
                                              "com.game?id=x",
                                              "com/evil.game",
                                              "com.game#top",
                                              "com.gäme.x",
                                              "com.game\n",
                                              "com.-game",
                                              "com.game;rm",
                                              std::string("com.ga\0me", 9)};
    for (const std::string& name : refused) {
        // The name is percent-encoded in the failure message so that line breaks and zero bytes
        // stay readable.
        EXPECT_FALSE(PopupRate::StoreAddress(name).has_value()) << PopupRate::PercentEncode(name);
    }
    // Capitals are accepted and kept as they are, and digits and underscores are fine after a
    // part's first letter.
    EXPECT_EQ(PopupRate::StoreAddress("Com.Example.A_1"),
              std::string(PopupRate::kStorePage) + "?id=Com.Example.A_1");
    // Encoding works on bytes: é is two bytes in UTF-8 and becomes %C3%A9, while ~ - . _ pass
    // through unchanged.
    EXPECT_EQ(PopupRate::PercentEncode("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");

    // A five-star rating with a bad name still counts and is thanked instead.
    GameManager::Instance()->gameSetting.packageName = "com.game&x=1";
    PopupRate& rate = *PopupRate::Show();
    Frame(20);
    Tap(Named(rate, "Window/Rate"));
    Frame(30);
    EXPECT_TRUE(opened.empty());
    ASSERT_NE(PopupNotification::Instance(), nullptr);
    EXPECT_TRUE(Data().user.rated);
}

TEST_F(PopupsTest, SelfClosingPopupsWaitOnGameTimeAndStandStillAtTimeScaleZero) {
    struct Case {
        const char* name;
        float seconds;
        std::function<void()> show;
        std::function<bool()> open;
    };
    const std::vector<Case> cases = {
        {"notification", 2.0f, [] { PopupNotification::Show("Saved", 2.0f); },
         [] { return PopupNotification::Instance() != nullptr; }},
        {"no internet", PopupNoInternet::kShowSeconds, [] { PopupNoInternet::Show(); },
         [] { return PopupNoInternet::Instance() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // For the 2 s notification this is 1.75 s, or 105 frames, so a quarter of a second of game
        // time is left when time is stopped.
        Seconds(c.seconds - 0.25f);
        EXPECT_TRUE(c.open());
        eng::Time::SetTimeScale(0);
        // 1800 frames, far beyond either popup's duration, so a timer running on real time would
        // have closed it.
        Seconds(30);
        EXPECT_TRUE(c.open()) << "game time stands still";
        // The scale is global and must be 1 again for the rest of this case and for the next one.
        // The half second that follows brings the game time to 2.25 s, just past the 2 s.
        eng::Time::SetTimeScale(1);
        Seconds(0.5f);
        Frame(30); // its closing animation
        EXPECT_FALSE(c.open());
    }
    PopupNotification::Show("Hello", 2.0f);
    Frame(2);
    EXPECT_EQ(PopupNotification::Instance()->txtMessage->text, "Hello");
}

TEST_F(PopupsTest, TheCountdownReadsThreeTwoOneZeroThenCallsBackAndCloses) {
    int calls = 0;
    bool openAtCallback = false;
    PopupInterAdsNotif& popup = *PopupInterAdsNotif::Show(
        [&] {
            ++calls;
            openAtCallback = PopupInterAdsNotif::Instance() != nullptr;
        },
        3);
    Frame();
    // The fill follows the remaining time: 3/3, 2/3, 1/3, then 0. The tolerance of 0.05 is 0.15 s
    // of a 3 s count, which leaves room for a few frames of offset.
    for (const int shown : {3, 2, 1, 0}) {
        EXPECT_EQ(popup.timer->text, PopupInterAdsNotif::TimerText(shown));
        EXPECT_NEAR(popup.fill->fillAmount, shown / 3.0f, 0.05f);
        EXPECT_EQ(calls, 0);
        Seconds(1);
    }
    // Zero is shown for a full second as well, so a delay of 3 calls back after about 4 s.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(openAtCallback) << "the callback runs before the popup closes";
    Frame(30);
    EXPECT_EQ(PopupInterAdsNotif::Instance(), nullptr);
    // Runs on well after the close to show that the callback does not fire a second time.
    Seconds(3);
    EXPECT_EQ(calls, 1);

    // Delay 0: "Ads in 0s", closed a second later; frozen at time scale 0.
    PopupInterAdsNotif::Show([&] { ++calls; }, 0);
    Frame();
    EXPECT_EQ(PopupInterAdsNotif::Instance()->timer->text, PopupInterAdsNotif::TimerText(0));
    eng::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(calls, 1);
    eng::Time::SetTimeScale(1);
    // Slightly over the one second that zero is shown. The 5 s at scale 0 did not count towards
    // it.
    Seconds(1.1f);
    EXPECT_EQ(calls, 2);
}

TEST_F(PopupsTest, OpeningTheCountdownAgainRestartsItFromTheNewDelay) {
    int first = 0, second = 0;
    PopupInterAdsNotif::Show([&] { ++first; }, 3);
    Seconds(1.5f);
    PopupInterAdsNotif& popup = *PopupInterAdsNotif::Show([&] { ++second; }, 5);
    Frame();
    EXPECT_EQ(popup.timer->text, PopupInterAdsNotif::TimerText(5));
    EXPECT_NEAR(popup.fill->fillAmount, 1.0f, 0.05f);
    // 5.5 s after the first Show, whose count of 3 would have called back at about 4 s. The new
    // count of 5 has run for 4 s and reads 1.
    Seconds(4);
    EXPECT_NE(PopupInterAdsNotif::Instance(), nullptr) << "the first count no longer runs";
    EXPECT_EQ(popup.timer->text, PopupInterAdsNotif::TimerText(1));
    // Now 6.2 s into the new count, past its 5 + 1 s. The replaced callback is dropped, not called
    // early or late.
    Seconds(2.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PopupsTest, EitherConsentAnswerRecordsItAndCallsBackOnce) {
    for (const char* answer : {"Window/Accept", "Window/Decline"}) {
        SCOPED_TRACE(answer);
        // Reset in each round, otherwise the second answer would pass on the flag left by the
        // first.
        Data().user.isConsentUpdated = false;
        int calls = 0;
        PopupConsent& popup = *PopupConsent::Show([&] { ++calls; });
        Frame(20);
        EXPECT_EQ(popup.title->text, PopupConsent::TitleText(GameManager::Instance()->gameSetting.gameName));
        // Looked up once, before the first tap, so that the second tap hits the same button while
        // the popup is closing.
        eng::Component& button = Named(popup, answer);
        Tap(button);
        Tap(button); // a second tap while it closes answers nothing
        Frame(30);
        EXPECT_TRUE(Data().user.isConsentUpdated);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(PopupConsent::Instance(), nullptr);
    }
    EXPECT_EQ(PopupConsent::TitleText("Battle Sandbox"), "Thanks for playing\n\"Battle Sandbox\"");
}

} // namespace
