// Start-up: the loading screen over the restore, the minutes away, the bonus menu and the moment play
// starts. The character restore is stood in for by its two flags.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>

#include "game/characters/player.h"
#include "game/economy/load_screen.h"
#include "game/model/offline_time.h"
#include "game/economy/show_start_level_menu.h"
#include "tests/game/progress/progress_fixture.h"

namespace game {
namespace {

// Ticks are 100 ns long, so a minute is 600,000,000 of them.
constexpr int64_t kMinute = 60 * int64_t{10000000};

// Turns a calendar reading into ticks without applying any time zone; the kind paired with the
// result decides how it is read.
int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
    return engine::WallClock::TicksOf({year, month, day, hour, minute, second, 0});
}

// Runs with the process in a given time zone, and puts the zone back after.
class ZoneGuard {
  public:
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv that follows. tzset makes the C library take up the new zone.
    explicit ZoneGuard(const char* tz) {
        if (const char* was = std::getenv("TZ")) previous_ = was;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A variable that was not set before is removed again instead of being left with a value, and
    // tzset is needed once more for the old zone to take effect.
    ~ZoneGuard() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty when TZ was not set at all, which the destructor has to tell apart from a set value.
    std::optional<std::string> previous_;
};

// Fixes the rounding: the difference is cut down to whole minutes, so two minutes less one tick
// count as 1, and a negative difference gives 0. The zone is pinned to UTC so that no clock change
// on the host can shift the table.
TEST(MinutesAway, WholeMinutesOfRealTime) {
    const ZoneGuard zone("UTC");
    const int64_t noon = At(2026, 3, 1, 12, 0);
    struct Case {
        const char* what;
        int64_t saved, now;
        int32_t minutes;
    } cases[] = {
        {"the same minute", noon, noon + 59 * 10000000LL, 0},
        {"two minutes", noon, noon + 2 * kMinute, 2},
        {"two minutes less a tick", noon, noon + 2 * kMinute - 1, 1},
        {"an hour and a half: hours count", noon, noon + 90 * kMinute, 90},
        {"an earlier minute of a later hour", At(2026, 3, 1, 11, 50), At(2026, 3, 1, 12, 10), 20},
        {"over midnight", At(2026, 2, 28, 23, 58), At(2026, 3, 1, 0, 3), 5},
        {"eight hours", noon, noon + 480 * kMinute, 480},
        {"three days", noon, noon + 3 * 24 * 60 * kMinute, 3 * 24 * 60},
        {"a clock set back", noon, noon - 30 * kMinute, 0},
        {"a save dated in the future", noon + 10 * 24 * 60 * kMinute, noon, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MinutesAway({c.saved, engine::LocalTime::kLocal}, {c.now, engine::LocalTime::kLocal}),
                  c.minutes);
    }
}

// The unpaid minutes come off first and the cap is applied to the rest. That is why kUnpaidMinutes
// + kMaxMinutesAway still pays the full cap, and why the break itself pays 0 and not a negative
// number.
TEST(MinutesAway, AShortBreakPaysNothingAndEightHoursArePaidAtMost) {
    struct Case {
        int32_t away, paid;
    } cases[] = {
        {0, 0}, {1, 0}, {kUnpaidMinutes, 0}, {kUnpaidMinutes + 1, 1}, {kUnpaidMinutes + 90, 90},
        {kUnpaidMinutes + kMaxMinutesAway, kMaxMinutesAway}, {3 * 24 * 60, kMaxMinutesAway},
        {std::numeric_limits<int32_t>::max(), kMaxMinutesAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        EXPECT_EQ(MinutesPaid(c.away), c.paid);
    }
}

TEST(MinutesAway, AClockYearsAheadPaysTheMostInsteadOfWrapping) {
    const ZoneGuard zone("UTC");
    const int64_t saved = At(2027, 1, 3, 0, 40);
    // The same moment as `saved`, in Unix seconds. The two must be changed together, or each
    // expected distance below is off.
    const int64_t savedUnix = 1798936800;  // 2027-01-03 00:40 UTC in seconds since 1970
    constexpr int64_t kYear = 31556952;   // seconds of an average Gregorian year
    struct Case {
        const char* what;
        int64_t ahead;  // seconds past the save
        int year;       // the year the clock then reads
    } cases[] = {
        {"a day", 86400, 2027},
        {"past 2262, where nanoseconds since 1970 wrap", 300 * kYear, 2327},
        {"3,000 years", 3000 * kYear, 5027},
        {"past the year 9999: the last tick", 20000 * kYear, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock reading stops at the last tick of year 9999, so the 20,000-year case reads
        // 9999 and not 22027.
        const engine::LocalTime now = engine::WallClock::FromUnixSeconds(savedUnix + c.ahead);
        EXPECT_EQ(engine::WallClock::CivilOf(now.ticks).year, c.year);
        const int32_t away = MinutesAway({saved, engine::LocalTime::kLocal}, now);
        // The lower bound allows one minute of rounding and is itself capped at the int32 maximum.
        // 3,000 years are about 1.58 billion minutes and still fit; 20,000 years would be about
        // 10.5 billion, so the result has to stop at 2,147,483,647 instead of wrapping.
        EXPECT_GE(away, std::min<int64_t>(c.ahead / 60 - 1, std::numeric_limits<int32_t>::max()));
        EXPECT_EQ(MinutesPaid(away), kMaxMinutesAway);
    }
}

// The menu's line stays short at any length away: whole hours from ten, whole days from two.
TEST(MinutesAway, TheTimeAwayIsToldShortAtAnyLength) {
    // Parts are dropped, not rounded: 845 minutes are 14 h 5 min and read "14 h", and 575,999 is
    // one minute short of 400 days and reads "399 days". Zero minutes after a whole hour are left
    // out, and a negative length reads as "0 min".
    const struct {
        int32_t minutes;
        const char* text;
    } cases[] = {{-5, "0 min"},       {0, "0 min"},       {40, "40 min"},     {60, "1 h"},
                 {312, "5 h 12 min"}, {599, "9 h 59 min"}, {600, "10 h"},      {845, "14 h"},
                 {2879, "47 h"},      {2880, "2 days"},    {575999, "399 days"},
                 {std::numeric_limits<int32_t>::max(), "1491308 days"}};
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.minutes), c.text) << c.minutes;
}

// Subtracting the raw readings would give 62 minutes in the first case and 80 in the second. Taken
// to UTC, the second pair is 00:50 and 01:10, which is the right 20.
TEST(MinutesAway, BothTimesAreTakenToUtcFirst) {
    // Central Europe: one hour east of UTC in winter, two in summer (from 02:00 on 29 March 2026).
    const ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // A save kept in UTC at 11:00; now 12:02 local is 11:02 UTC.
    EXPECT_EQ(MinutesAway({At(2026, 1, 10, 11, 0), engine::LocalTime::kUtc}, {At(2026, 1, 10, 12, 2), 2}), 2);
    // Saved 01:50 local, the clocks go forward at 02:00; now 03:10 local is twenty minutes later.
    EXPECT_EQ(MinutesAway({At(2026, 3, 29, 1, 50), 2}, {At(2026, 3, 29, 3, 10), 2}), 20);
    // An unspecified kind reads as local.
    EXPECT_EQ(MinutesAway({At(2026, 1, 10, 12, 0), 0}, {At(2026, 1, 10, 12, 7), 2}), 7);
}

// Adds the loading screen and the bonus menu to the progress scene. A test writes a save or leaves
// it out, calls LoadStartUp, then RestoreDone and a frame, and looks at the menu, the wallet and
// the start of play.
class StartMenuTest : public progress_testing::ProgressTest {
  protected:
    // The clock has to stand at a known time before WriteSave, which dates the save back from it.
    // With 2,500 damage and 30 gems a minute for each point, one paid minute is worth 75,000 gems.
    // Tests that call ResetGameState set the damage again.
    StartMenuTest() {
        engine::WallClock::SetManual({At(2026, 3, 1, 9, 0), engine::LocalTime::kLocal});
        Player::allCharactersDP = 2500;
    }
    // The manual clock is process-wide and would otherwise leak into later tests.
    ~StartMenuTest() override { engine::WallClock::ResetForTests(); }

    // The save must be written before this call. The loading camera starts inactive, so a test
    // that finds it active knows the loading screen switched it on.
    void LoadStartUp() {
        LoadProgress(
            5,
            nlohmann::json::array(
                {{{"id", "loadCamera"},
                  {"name", "LoadCamera"},
                  {"position", {100, 0, -10}},
                  {"active", false},
                  {"components", {{{"type", "Camera"}}}}},
                 {{"id", "bonusMenu"},
                  {"name", "BonusMenu"},
                  {"components",
                   {{{"type", "UIDocument"},
                     {"fields", {{"source", "bonus_menu.xml"}, {"sortingOrder", 20}}}},
                    {{"type", "ShowStartLevelMenu"},
                     {"id", "menu"},
                     {"fields",
                      {{"_uIDocument", "@bonusMenu"}, {"_saveEndLoad", "@save"}, {"_wallet", "@wallet"}}}}}}},
                 {{"name", "Loading"},
                  {"components",
                   {{{"type", "LoadScreen"},
                     {"id", "loadScreen"},
                     {"fields",
                      {{"_uIDocument", "@hud"},
                       {"LoadCamera", "@loadCamera"},
                       {"MainCamera", "@camera"}}}}}}}}));
        menu = loaded.Get<ShowStartLevelMenu>("menu");
        loadScreen = loaded.Get<LoadScreen>("loadScreen");
        menuDocument = loaded.Get<engine::ui::UIDocument>("bonusMenu");
    }
    // What the last character's restore reports when it is done.
    void RestoreDone() {
        // Both are static flags that take effect in a later frame, so callers run one before they
        // check anything.
        ShowStartLevelMenu::isLoad = true;
        LoadScreen::isEnable = true;
    }
    // The menu can be kept from view in two ways, by the document not being shown or by its root
    // not being displayed, so both are checked.
    bool MenuShown() const {
        return menuDocument->isShown() &&
               menuDocument->rootVisualElement()->style().display == engine::ui::Display::Flex;
    }
    std::string BonusText() const {
        return menuDocument->rootVisualElement()->Q<engine::ui::Label>("BonusGems")->text;
    }
    // Finds the button even after the menu has closed, which lets tests click it again and check
    // that nothing more is paid.
    engine::ui::Button* MenuButton(const char* name) const {
        return menuDocument->rootVisualElement()->Q<engine::ui::Button>(name);
    }

    // Filled by LoadStartUp; stale after DestroyAll like the fixture's own pointers.
    ShowStartLevelMenu* menu = nullptr;
    LoadScreen* loadScreen = nullptr;
    engine::ui::UIDocument* menuDocument = nullptr;
};

// Uses only the loading screen's flag, without the menu's, so that the hand-over of cameras, play
// screen and wallet is tested alone.
TEST_F(StartMenuTest, TheLoadingScreenHidesThePlayScreenUntilTheRestoreIsDone) {
    WriteSave(1, 1, {}, 0);
    LoadStartUp();
    engine::ui::VisualElement* hud = loaded.Get<engine::ui::UIDocument>("hud")->rootVisualElement();
    run->Seconds(1);
    EXPECT_TRUE(loadScreen->IsShowing());
    EXPECT_FALSE(loaded.Object("camera")->activeSelf());
    EXPECT_TRUE(loaded.Object("loadCamera")->activeSelf());
    EXPECT_EQ(hud->style().display, engine::ui::Display::None);
    EXPECT_TRUE(LoadScreen::isLoad);
    // While it shows, the restore pays for nothing.
    wallet->Receipts({500});
    // During loading isPay says yes but leaves the 500 gems untouched. The same call after loading
    // takes the price, 500 - 200 = 300.
    GemAmount price = {200};
    EXPECT_TRUE(wallet->isPay(price, true));
    EXPECT_EQ(*wallet->GetCoins(), (GemAmount{500}));

    LoadScreen::isEnable = true;
    run->Frame();
    EXPECT_FALSE(LoadScreen::isLoad);
    EXPECT_FALSE(loadScreen->IsShowing());
    EXPECT_TRUE(loaded.Object("camera")->activeSelf());
    EXPECT_FALSE(loaded.Object("loadCamera")->activeSelf());
    EXPECT_EQ(hud->style().display, engine::ui::Display::Flex);
    EXPECT_TRUE(wallet->isPay(price, true));
    EXPECT_EQ(*wallet->GetCoins(), (GemAmount{300}));
}

// With no save written there is no time away to pay. RestoreDone is not used here: the menu's own
// flag stays down and play is opened directly.
TEST_F(StartMenuTest, ANewGameNeverShowsTheMenu) {
    LoadStartUp();
    EXPECT_FALSE(menuDocument->isShown());
    // The first character's restore finds no record: it opens play and closes the loading screen.
    LoadScreen::isStartSpawn = true;
    LoadScreen::isEnable = true;
    run->Frames(3);
    EXPECT_FALSE(menuDocument->isShown());
    EXPECT_FALSE(loadScreen->IsShowing());
    EXPECT_TRUE(menu->Bonus().empty());
}

// Two paid minutes give 2 * 30 * 2,500 = 150,000 gems, and the double button pays 300,000. Each
// button needs a fresh scene because the bonus can be taken only once.
TEST_F(StartMenuTest, TwoMinutesPaidWithDamage2500OfferThe150000Gems) {
    for (const auto& [button, paid] :
         {std::pair{"CloseButton", "150,000k"}, std::pair{"DoubleButton", "300,000k"}}) {
        SCOPED_TRACE(button);
        WriteSave(1, 1, {}, kUnpaidMinutes + 2);
        LoadStartUp();
        run->Seconds(1.5);
        EXPECT_FALSE(MenuShown());  // hidden until the restore has made the damage total final
        RestoreDone();
        run->Frame();
        EXPECT_TRUE(MenuShown());
        EXPECT_EQ(menu->MinutesAway(), kUnpaidMinutes + 2);
        EXPECT_EQ(menu->MinutesAwayPaid(), 2);
        EXPECT_EQ(BonusText(), "+150,0k");
        // An amount is kept in groups of three digits, lowest first: {0, 150} is 0 + 150 * 1,000.
        EXPECT_EQ(menu->Bonus(), (GemAmount{0, 150}));
        // The menu tells the whole time away; the bonus pays the minutes past the first few.
        EXPECT_EQ(menuDocument->rootVisualElement()->Q<engine::ui::Label>("Text_TimeAway")->text,
                  "Your line held for " + std::to_string(kUnpaidMinutes + 2) + " min");
        // The offer at the start holds play back; the click below is what releases it.
        EXPECT_FALSE(LoadScreen::isStartSpawn);

        MenuButton(button)->Click();
        EXPECT_EQ(wallet->GemsToText(), paid);
        EXPECT_FALSE(menuDocument->isShown());
        EXPECT_TRUE(LoadScreen::isStartSpawn);
        // The menu is gone with its buttons: nothing pays twice.
        MenuButton("CloseButton")->Click();
        EXPECT_EQ(wallet->GemsToText(), paid);

        // The static state outlives the scene, so both are cleared before the next button is
        // tried. The damage total goes with it and is set again.
        scene().DestroyAll();
        ResetGameState();
        Player::allCharactersDP = 2500;
    }
}

// Covers the path without an offer: play starts by itself, but only once the restore has reported,
// as the check before RestoreDone shows.
TEST_F(StartMenuTest, NothingToPayStartsPlayWhenTheRestoreIsDone) {
    struct Case {
        const char* what;
        // Passed on to WriteSave, so -45 dates the save 45 minutes after the clock's present time.
        int64_t minutesAgo;
    } cases[] = {{"saved this minute", 0}, {"a short break", kUnpaidMinutes}, {"a clock set back", -45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(1, 1, {}, c.minutesAgo);
        LoadStartUp();
        run->Seconds(1);
        EXPECT_FALSE(LoadScreen::isStartSpawn);
        RestoreDone();
        run->Frame();
        EXPECT_FALSE(menuDocument->isShown());
        EXPECT_TRUE(LoadScreen::isStartSpawn);
        EXPECT_TRUE(menu->Bonus().empty());
        EXPECT_EQ(menu->MinutesAwayPaid(), 0);
        scene().DestroyAll();
        ResetGameState();
        Player::allCharactersDP = 2500;
    }
}

// Away is 3 * 24 * 60 = 4,320 minutes, of which 480 are paid. The damage total must be multiplied
// as a whole number of any size, since a float or a 64-bit product would lose the low groups.
TEST_F(StartMenuTest, EightHoursArePaidAtMostAndTheBonusIsExactForAnyDamageTotal) {
    Player::allCharactersDP = 3.0e20f;  // far past 32-bit arithmetic
    WriteSave(1, 1, {}, 3 * 24 * 60);
    LoadStartUp();
    RestoreDone();
    run->Frame();
    EXPECT_EQ(menu->MinutesAwayPaid(), kMaxMinutesAway);
    // 30 * 480 = 14 400 times the float's exact value, 300 000 006 012 263 202 816.
    EXPECT_EQ(menu->Bonus(), (GemAmount{400, 550, 120, 590, 576, 86, 0, 320, 4}));
    // The highest of the nine groups is 4 and the next is 320, which the short text shows as 4,32
    // with the suffix of the highest group.
    EXPECT_EQ(BonusText(), "+4,32d");
    EXPECT_EQ(menuDocument->rootVisualElement()->Q<engine::ui::Label>("Text_TimeAway")->text,
              "Your line held for 3 days (8 h paid)");
}

// File time and size are noted before loading and compared after two attempts to save, a direct
// SaveGame and a loss of focus.
TEST_F(StartMenuTest, UntilAButtonIsClickedNothingSpawnsAndNothingIsSaved) {
    WriteSave(1, 1, {5}, kUnpaidMinutes + 10);
    const auto saveFile = dataDir / "gamesave.data";
    const auto written = std::filesystem::last_write_time(saveFile);
    const auto size = std::filesystem::file_size(saveFile);
    LoadStartUp();
    // With this flag up, the only thing left to hold the zombies back is the start of play, which
    // waits for the button.
    SpawnEnemy2::isStartSpawn = true;  // a character stands on the field
    RestoreDone();
    // Far longer than the spawner's 0.5 s delay and 1 s interval, so an empty field is not just a
    // matter of waiting.
    run->Seconds(5);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    SaveFileList record;
    // Coins that differ from the saved 5, so that a write would carry other content.
    record.Coins = MakeIntList({999});
    loaded.Get<SaveAndLoad>("save")->SaveGame(record);
    run->Focus(false);
    EXPECT_EQ(std::filesystem::last_write_time(saveFile), written);
    EXPECT_EQ(std::filesystem::file_size(saveFile), size);

    run->Focus(true);
    MenuButton("CloseButton")->Click();
    run->Seconds(2);
    EXPECT_FALSE(SpawnEnemy2::EnemyOnScene.empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The tap goes in at a screen position and has to find its way to the button, unlike
// Button::Click, which skips that search. This shows that a play screen hidden during loading can
// be hit again.
TEST_F(StartMenuTest, ThePlayScreenTakesTapsAgainOnceTheLoadingScreenHasClosed) {
    // Level 4 is the last before the boss, so one EndLevel brings up the button. A save from this
    // minute offers no bonus, which keeps the menu out of the way of the tap.
    WriteSave(4, 1, {}, 0);
    LoadStartUp();
    RestoreDone();
    run->Frames(3);
    EndLevel();
    run->Frames(2);
    run->Click({640, 134});  // "Button_NextLevel"
    EXPECT_EQ(numbers->LevelNumber(), 5);
}

}  // namespace
}  // namespace game

// The time the clock stood still in a run: the wall clock against the game time each frame ran.
namespace game {
namespace {

// Each result is the wall time since the previous frame, less the time the game ran, cut to whole
// minutes. For the hidden page that is 25 minutes less 0.2 s, so 24. Leftovers are not carried
// over: the 1.8 s of the slow frame before it would otherwise have made it 25.
TEST(StandstillWatch, CountsOnlyTheWallClockTimeTheGameDidNotRun) {
    constexpr int64_t kSecond = 10000000;
    const int64_t noon = At(2026, 3, 1, 12, 0);
    struct Step {
        const char* what;
        int64_t wall;  // the wall clock at this frame
        double ran;    // the game seconds the frame ran
        int32_t still;
    } steps[] = {
        {"the first frame has nothing before it", noon, 0.2, 0},
        {"a frame of play", noon + kSecond / 60, 1.0 / 60, 0},
        {"a slow frame", noon + 2 * kSecond, 0.2, 0},
        {"a page hidden for 25 minutes; the frame after ran 0.2 s", noon + 2 * kSecond + 25 * kMinute, 0.2, 24},
        {"a minute the game ran through is not still", noon + 2 * kSecond + 26 * kMinute, 60, 0},
        {"a clock set back two hours", noon - 2 * 60 * kMinute, 0.2, 0},
        {"measured from where it was set back", noon - 2 * 60 * kMinute + 11 * kMinute + kSecond, 0, 11},
        {"a clock set far ahead", noon + 400LL * 24 * 60 * kMinute, 0, 400 * 24 * 60 + 120 - 11 - 1},
    };
    // One watch runs through all steps, so each is measured from the one before, and their order
    // is part of the test. The last step counts from 109 minutes before noon, less a second, which
    // is why 120 - 11 - 1 is added to the 400 days.
    StandstillWatch watch;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(watch.Frame(s.wall, s.ran), s.still);
    }
}

// The local reading is taken between two direct UTC readings, with a second of slack on each side.
// A mistaken zone offset of an hour would fall far outside that.
TEST(StandstillWatch, TheClockItReadsIsTheWallClockOnTheUtcTimeLine) {
    struct Zone {
        const char* tz;
    } zones[] = {{"UTC"}, {"CET-1CEST,M3.5.0,M10.5.0/3"}, {"EST5EDT,M3.2.0,M11.1.0"}};
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.tz);
        const ZoneGuard zone(z.tz);
        // The system's clock, read straight as UTC, against its local reading taken to UTC.
        const int64_t before = UtcNowTicks();
        const engine::LocalTime local = engine::WallClock::Now();
        const int64_t after = UtcNowTicks();
        const int64_t through_zone = UtcTicks(local.ticks, local.kind);
        EXPECT_LE(before, through_zone + 10000000);
        EXPECT_GE(after + 10000000, through_zone);
    }
    // The manual clock of tests is a local reading.
    const ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // In January this zone is one hour ahead of UTC, so 12:00 on the manual clock has to come out
    // as 11:00.
    engine::WallClock::SetManual({At(2026, 1, 10, 12, 0), engine::LocalTime::kLocal});
    EXPECT_EQ(UtcNowTicks(), At(2026, 1, 10, 11, 0));
    // No fixture does this here, so the test has to put the real clock back itself.
    engine::WallClock::ResetForTests();
}

// A run already in play: the start's bonus paid, the menu closed.
class ReturnInPlayTest : public StartMenuTest {
  protected:
    // With a save from this minute no menu opens and play starts on its own; after a longer
    // absence the start's bonus is taken first. The asserts make sure later checks begin in play
    // with the menu closed.
    void StartPlaying(int64_t minutesAgo) {
        WriteSave(1, 1, {}, minutesAgo);
        LoadStartUp();
        run->Seconds(1);
        RestoreDone();
        run->Frame();
        if (MenuShown()) MenuButton("CloseButton")->Click();
        run->Frames(2);
        ASSERT_TRUE(LoadScreen::isStartSpawn);
        ASSERT_FALSE(MenuShown());
    }
    // The clock stands still for `away` while the wall clock moves on, as for a hidden page: the
    // backend's own clock jumps too, and the frame after runs the longest a frame runs (0.2 s of game
    // time), so it comes a second later to make `away` whole minutes of standstill.
    void StandStill(std::chrono::seconds away) {
        // For 20 minutes the clock moves 1,201 s and the frame runs 0.2 s, leaving 1,200.8 s, or
        // 20 whole minutes. Without the extra second 1,199.8 s would remain and count as 19.
        engine::WallClock::Advance(away + std::chrono::seconds(1));
        run->Frame(static_cast<double>(away.count() + 1));
    }
    // Returns a copy, so an amount noted before a payment does not change with the wallet.
    GemAmount Gems() const { return *wallet->GetCoins(); }
};

TEST_F(ReturnInPlayTest, AStandstillPastTheUnpaidMinutesIsPaidThroughTheMenuOnceAndPlayGoesOn) {
    for (const auto& [button, times] : {std::pair{"CloseButton", 1}, std::pair{"DoubleButton", 2}}) {
        SCOPED_TRACE(button);
        StartPlaying(0);
        const GemAmount before = Gems();
        size_t paid_events = 0;
        // The handler refers to a local of this round, which is fine because the scene and the
        // menu are destroyed before the round ends.
        menu->Paid.Add([&paid_events] { ++paid_events; });

        StandStill(std::chrono::minutes(kUnpaidMinutes + 20));
        EXPECT_TRUE(MenuShown());
        EXPECT_TRUE(menu->IsOffering());
        EXPECT_EQ(menu->MinutesAway(), kUnpaidMinutes + 20);
        EXPECT_EQ(menu->MinutesAwayPaid(), 20);
        // 30 gems a minute for 2 500 damage: 1 500 000 gems.
        EXPECT_EQ(menu->Bonus(), (GemAmount{0, 500, 1}));
        EXPECT_EQ(BonusText(), "+" + GemShortText({0, 500, 1}));
        EXPECT_EQ(menuDocument->rootVisualElement()->Q<engine::ui::Label>("Text_TimeAway")->text,
                  "Your line held for " + std::to_string(kUnpaidMinutes + 20) + " min");
        // Unlike at the start of a game, an offer made in play does not stop play.
        EXPECT_TRUE(LoadScreen::isStartSpawn) << "the line fights on behind the menu";
        run->Seconds(3);
        EXPECT_EQ(menu->MinutesAwayPaid(), 20) << "the seconds the menu shows are not away";

        MenuButton(button)->Click();
        // The expected sum is built from the balance before the offer, with the bonus taken once
        // or twice depending on the button.
        GemAmount expected = before;
        GemAmount bonus = {0, 500, 1};
        GemMultiply(bonus, static_cast<uint32_t>(times));
        GemAdd(expected, bonus);
        EXPECT_EQ(Gems(), expected);
        EXPECT_EQ(paid_events, 1u);
        EXPECT_FALSE(menuDocument->isShown());
        EXPECT_TRUE(LoadScreen::isStartSpawn);
        // Paid once: the button again, more frames, the page shown again at once, pay nothing more.
        MenuButton("CloseButton")->Click();
        MenuButton("DoubleButton")->Click();
        run->Seconds(2);
        // Less than a whole minute of standstill, so it must neither open the menu nor bring back
        // the bonus already taken.
        StandStill(std::chrono::seconds(1));
        EXPECT_FALSE(MenuShown());
        EXPECT_EQ(Gems(), expected);

        scene().DestroyAll();
        ResetGameState();
        Player::allCharactersDP = 2500;
    }
}

// The cases run one after another in the same game against one starting balance, so unpaid
// remainders adding up over time would show here as well.
TEST_F(ReturnInPlayTest, ShortAbsencesAndTimeTheGameRanThroughPayNothing) {
    StartPlaying(0);
    const GemAmount before = Gems();
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"hidden and shown many times, each time for the unpaid minutes or less",
         [&] {
             // Twenty absences of one minute and twenty of the unpaid length come to far more than
             // the unpaid minutes together, so this fails if separate absences are summed before
             // the deduction.
             for (int i = 0; i < 40; i++) StandStill(std::chrono::minutes(i % 2 ? kUnpaidMinutes : 1));
         }},
        {"a window that kept running, at one frame a second for a quarter of an hour",
         [&] {
             // The 900 frames cover 15 minutes of wall time. What a single frame leaves over is
             // below one minute and is not carried into the next.
             for (int i = 0; i < 15 * 60; i++) {
                 engine::WallClock::Advance(std::chrono::seconds(1));
                 run->Frame(1.0);
             }
         }},
        {"a clock set back by a day",
         [&] {
             engine::WallClock::Advance(-std::chrono::hours(24));
             run->Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // One more frame gives a menu that was wrongly triggered the chance to appear before the
        // checks.
        run->Frame();
        EXPECT_FALSE(MenuShown());
        EXPECT_FALSE(menu->IsOffering());
        EXPECT_EQ(Gems(), before);
    }
}

// Deduction and cap apply to each stretch by itself, and the paid minutes are then added: 480 from
// the first and 5 from the second make 485. Capping the sum instead would give 480.
TEST_F(ReturnInPlayTest, TheCapHoldsForEachStretchAndAStretchWhileTheMenuShowsIsAdded) {
    StartPlaying(0);
    StandStill(std::chrono::hours(30));
    EXPECT_EQ(menu->MinutesAwayPaid(), kMaxMinutesAway);
    EXPECT_EQ(menuDocument->rootVisualElement()->Q<engine::ui::Label>("Text_TimeAway")->text,
              "Your line held for 30 h (8 h paid)");
    // Hidden again before a button was pressed: the menu offers both stretches.
    StandStill(std::chrono::minutes(kUnpaidMinutes + 5));
    EXPECT_EQ(menu->MinutesAway(), 30 * 60 + kUnpaidMinutes + 5);
    EXPECT_EQ(menu->MinutesAwayPaid(), kMaxMinutesAway + 5);
    GemAmount bonus = GemFromWhole(2500);
    // 30 * 485 = 14,550 gems for each point of damage, or 36,375,000 in all for 2,500.
    GemMultiply(bonus, static_cast<uint32_t>(ShowStartLevelMenu::kGemsPerMinute * (kMaxMinutesAway + 5)));
    EXPECT_EQ(menu->Bonus(), bonus);
}

// Both absences lose their own unpaid minutes, so 20 + 15 = 35 are paid while the time away
// includes the unpaid minutes twice. The offer still counts as the start's, so play waits for the
// button.
TEST_F(ReturnInPlayTest, AStandstillWhileTheGameRestoresIsAddedToTheStartsBonus) {
    WriteSave(1, 1, {}, kUnpaidMinutes + 20);
    LoadStartUp();
    run->Seconds(0.5);
    StandStill(std::chrono::minutes(kUnpaidMinutes + 15));
    EXPECT_FALSE(MenuShown()) << "the damage total is not final yet";
    RestoreDone();
    run->Frame();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(menu->MinutesAway(), 2 * kUnpaidMinutes + 35);
    EXPECT_EQ(menu->MinutesAwayPaid(), 35);
    EXPECT_FALSE(LoadScreen::isStartSpawn);
    MenuButton("CloseButton")->Click();
    EXPECT_TRUE(LoadScreen::isStartSpawn);
    GemAmount bonus = GemFromWhole(2500);
    GemMultiply(bonus, 30 * 35);
    // The save was written without coins, so the wallet holds exactly the bonus, 2,500 * 30 * 35 =
    // 2,625,000.
    EXPECT_EQ(*wallet->GetCoins(), bonus);
}

// Only the standstill after play has started counts. The first one, although longer, must leave
// nothing behind, so the later offer is for 3 minutes and not 33.
TEST_F(ReturnInPlayTest, ANewGameIsPaidForAStandstillOnceItPlays) {
    LoadStartUp();
    const GemAmount start = Gems();
    // The first character's restore finds no record: play starts.
    StandStill(std::chrono::minutes(kUnpaidMinutes + 30));
    EXPECT_FALSE(MenuShown()) << "nothing was fought before play started";
    LoadScreen::isStartSpawn = true;
    LoadScreen::isEnable = true;
    run->Frames(3);
    StandStill(std::chrono::minutes(kUnpaidMinutes + 3));
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(menu->MinutesAwayPaid(), 3);
    MenuButton("DoubleButton")->Click();
    GemAmount bonus = GemFromWhole(2500);
    // Three minutes at 30 gems, doubled by the button, give 180 for each point of damage, or
    // 450,000 on top of the starting balance.
    GemMultiply(bonus, 30 * 3 * 2);
    GemAdd(bonus, start);
    EXPECT_EQ(Gems(), bonus);
}

}  // namespace
}  // namespace game
