// Saves the game cannot use as they are, on the main scene: a damaged save put back from its backup or
// replaced by a new game is told on screen once; a save that can never move starts a new game and is
// kept aside; values out of range are mended as the wallet's and the level's rules say, with a warning
// line each.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/autoplay/main_game_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "game/characters/list_characters.h"
#include "game/economy/load_screen.h"
#include "game/economy/save_notice.h"
#include "game/economy/show_start_level_menu.h"
#include "game/progress/ui_text_level.h"
#include "game/economy/wallet.h"
#include "game/model/save_file_io.h"

namespace holdline::autoplay {
namespace {

class SaveTroubleTest : public MainGameFixture {
  protected:
    std::filesystem::path SavePath() const { return data_ / "gamesave.data"; }
    void Write(const std::filesystem::path& file, std::vector<int32_t> numbers, std::vector<int32_t> counts,
               std::vector<int32_t> coins, int32_t level = 1, int32_t chapter = 1) {
        game::SaveFileList r;
        r.CharacterNumber = game::MakeIntList(std::move(numbers));
        r.CharacterLevelNumber = game::MakeIntList(std::move(counts));
        r.Coins = game::MakeIntList(std::move(coins));
        r.LevelNumber = level;
        r.ChapterNumber = chapter;
        const engine::LocalTime now = engine::WallClock::Now();
        r.oldTime = {now.ticks, now.kind};
        ASSERT_TRUE(game::WriteSaveFileAtomic(file, r).ok);
    }
    // The notice's line while it shows, else empty.
    std::string NoticeOnScreen() {
        auto* notice = scene().FindFirst<game::SaveNotice>();
        if (!notice || !notice->IsShowing()) return {};
        engine::ui::VisualElement* root = notice->_uIDocument->rootVisualElement();
        if (!root->Q("SaveNotice")->IsDisplayedInHierarchy()) return {};
        return root->Q<engine::ui::Button>("Button_SaveNotice")->text;
    }
    // Plays from the start until the loading screen has closed; then the notice's first frames.
    void StartAndLoad(uint32_t seed) {
        Start(seed);
        ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return !game::LoadScreen::isLoad; }, 30));
        gemsAtPlay = Gems();  // before the player's first purchase
        sim->Run(0.1);
    }
    int Warnings(const std::string& part) const {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string Gems() { return scene().FindFirst<game::Wallet>()->GemsToText(); }
    std::string gemsAtPlay;
};

TEST_F(SaveTroubleTest, ADamagedSaveRestoredFromItsBackupIsToldOnceWithTheBackupsTime) {
    engine::WallClock::SetManual({engine::WallClock::TicksOf({2026, 12, 24, 19, 42, 0}), engine::LocalTime::kLocal});
    Write(SavePath(), {0}, {3}, {500});
    engine::WallClock::Advance(std::chrono::minutes(20));
    Write(SavePath(), {0}, {5}, {700});  // the first is kept as the backup
    { std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << "not a save file"; }

    NewProcess();
    StartAndLoad(3);
    EXPECT_EQ(*game::ListCharacters::CharacterLevelNumber, (std::vector<int32_t>{3})) << "the backup's purchases";
    EXPECT_EQ(NoticeOnScreen(), "Your last save could not be read: your progress from 19:42 was restored");
    sim->Run(game::SaveNotice::kShowSeconds);
    EXPECT_EQ(NoticeOnScreen(), "") << "gone after a few seconds";
    sim->Run(20);
    EXPECT_EQ(NoticeOnScreen(), "") << "told once";

    // The next start reads the put-back save and has nothing to tell.
    sim->Quit();
    NewProcess();
    StartAndLoad(4);
    EXPECT_EQ(NoticeOnScreen(), "");
}

TEST_F(SaveTroubleTest, ABackupFromAnEarlierDayNamesItsDayAndATapClosesTheLine) {
    engine::WallClock::SetManual({engine::WallClock::TicksOf({2026, 12, 22, 8, 5, 0}), engine::LocalTime::kLocal});
    Write(SavePath(), {0}, {3}, {500});
    engine::WallClock::Advance(std::chrono::hours(50));
    Write(SavePath(), {0}, {5}, {700});
    { std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << "damaged"; }

    NewProcess();
    StartAndLoad(3);
    EXPECT_EQ(NoticeOnScreen(), "Your last save could not be read: your progress from 22 Dec, 08:05 was restored");
    auto* notice = scene().FindFirst<game::SaveNotice>();
    const engine::Rect box = notice->_uIDocument->rootVisualElement()->Q("Button_SaveNotice")->worldBound();
    sim->runner().Click({box.x + box.w / 2, box.y + box.h / 2});
    EXPECT_EQ(NoticeOnScreen(), "");
}

TEST_F(SaveTroubleTest, ADamagedSaveWithoutABackupIsToldAsANewGame) {
    { std::ofstream(SavePath(), std::ios::binary) << "not a save file"; }
    StartAndLoad(3);
    EXPECT_EQ(NoticeOnScreen(), "Your last save could not be read: a new game was started");
    EXPECT_TRUE(std::filesystem::exists(data_ / "gamesave.data.damaged"));
}

TEST_F(SaveTroubleTest, ASaveThatCanNeverMoveStartsANewGameAndIsKeptAside) {
    // No character the panel knows, fewer gems than the first character costs.
    Write(SavePath(), {41, 42}, {7, 9}, {3}, 4, 6);
    const std::uintmax_t size = std::filesystem::file_size(SavePath());
    StartAndLoad(3);
    EXPECT_EQ(gemsAtPlay, "20") << "the start amount of a new game";
    EXPECT_EQ(game::UiTextLevel::_staticChapter, 1);
    EXPECT_EQ(NoticeOnScreen(), "Your last save had nothing left to play: a new game was started");
    EXPECT_EQ(Warnings("leaves nothing to play"), 1);
    ASSERT_TRUE(std::filesystem::exists(data_ / "gamesave.data.damaged"));
    EXPECT_EQ(std::filesystem::file_size(data_ / "gamesave.data.damaged"), size);
    EXPECT_TRUE(game::LoadScreen::isStartSpawn) << "play starts as in a new game";
    // The new game moves: the player buys, the line fights, and what is saved can be played.
    sim->Run(120);
    EXPECT_FALSE(game::ListCharacters::CharacterNumber->empty());
    sim->Quit();
    const game::SaveReadResult saved = game::ReadSaveFile(SavePath());
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_FALSE(saved.record->CharacterNumber->empty());
}

TEST_F(SaveTroubleTest, AStuckSaveWithAPlayableBackupRestoresTheBackup) {
    Write(SavePath(), {0, 1}, {4, 2}, {100});
    Write(SavePath(), {}, {}, {});  // nothing bought, no gems: the first is now the backup
    StartAndLoad(3);
    EXPECT_EQ(*game::ListCharacters::CharacterNumber, (std::vector<int32_t>{0, 1}));
    EXPECT_NE(NoticeOnScreen().find("your progress from 20:00 was restored"), std::string::npos) << NoticeOnScreen();
    EXPECT_TRUE(std::filesystem::exists(data_ / "gamesave.data.damaged"));
}

TEST_F(SaveTroubleTest, ASaveWithEnoughGemsForTheFirstPurchaseIsPlayedAsItIs) {
    Write(SavePath(), {}, {}, {0, 5});  // nothing bought yet, 5,000 gems
    StartAndLoad(3);
    EXPECT_EQ(gemsAtPlay, "5,000k");
    EXPECT_EQ(NoticeOnScreen(), "");
    EXPECT_FALSE(std::filesystem::exists(data_ / "gamesave.data.damaged"));
}

TEST_F(SaveTroubleTest, OutOfRangeValuesAreMendedWithOneWarningEach) {
    struct Case {
        const char* what;
        std::vector<int32_t> coins;
        int32_t level, chapter;
        std::string gems;  // the wallet's text after the restore
        int32_t playedLevel, playedChapter;
        const char* warning;
    } cases[] = {
        {"negative gems: none", {-5000000}, 2, 1, "0", 2, 1, "Save: the gems held a negative group"},
        {"groups above 999: carried", {2500, 1}, 2, 1, "3,500k", 2, 1, "Save: the gems held a group above 999"},
        {"an absurd level: the chapter's last", {100}, 2147483647, 2, "100", 5, 2, "Save: level 2147483647 is not a level"},
        {"level 0: the first", {100}, 0, 2, "100", 1, 2, "Save: level 0 is not a level"},
        {"chapter below 1: the first", {100}, 3, -4, "100", 3, 1, "Save: chapter -4 is below 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewProcess();
        for (const char* name : {"gamesave.data", "gamesave.data.bak", "gamesave.data.damaged"})
            std::filesystem::remove(data_ / name);
        Write(SavePath(), {0}, {3}, c.coins, c.level, c.chapter);
        StartAndLoad(3);
        EXPECT_EQ(gemsAtPlay, c.gems);
        EXPECT_EQ(game::UiTextLevel::_staticLevelNumber, c.playedLevel);
        EXPECT_EQ(game::UiTextLevel::_staticChapter, c.playedChapter);
        EXPECT_EQ(Warnings(c.warning), 1);
        EXPECT_EQ(NoticeOnScreen(), "") << "mended values are no damage to tell";
    }
}

}  // namespace
}  // namespace holdline::autoplay
