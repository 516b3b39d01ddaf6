#pragma once
// The characters scene of content/scenes/characters.json (the templates, the rules, the wallet, the
// snap points and the characters panel with its five characters), without its scenery and the demo's
// stand-in for the level advance. A new game by default; `Restart` runs the scene again as a new start of the game
// over the same data folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/analytics.h"
#include "engine/system/data_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/characters/register_characters.h"
#include "game/placement/register_placement.h"
#include "game/placement/snap_controller.h"
#include "game/economy/load_screen.h"
#include "tests/game/combat/combat_fixture.h"

namespace characters_testing {

// Analytics events by name, in order.
class RecordedEvents : public engine::AnalyticsBackend {
  public:
    engine::DependencyStatus CheckDependencies(const std::filesystem::path&) override {
        return engine::DependencyStatus::Available;
    }
    void Record(const engine::AnalyticsEvent& e) override { names.push_back(e.name); }
    std::vector<std::string> names;
};

class CharactersTest : public combat_testing::CombatTest {
  protected:
    CharactersTest() {
        game::RegisterPlacementTypes();
        game::RegisterCharactersTypes();
        engine::DataFolder::SetDir(dataDir);
        engine::Analytics::SetBackend(events);
    }

    static nlohmann::json SceneFile() {
        const auto file = std::filesystem::path(__FILE__).parent_path() / "../../../content/scenes/characters.json";
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        auto& objects = doc["objects"];
        // The scenery and the demo's stand-in are the application's, not the game's.
        for (const char* name : {"DemoStart", "Scenery"})
            for (auto it = objects.begin(); it != objects.end(); ++it)
                if ((*it)["name"] == name) {
                    objects.erase(it);
                    break;
                }
        return doc;
    }

    // Loads the scene; `edit` may change the file's JSON first.
    template <class Edit>
    void LoadCharacters(Edit edit) {
        nlohmann::json doc = SceneFile();
        edit(doc);
        loaded = engine::SceneLoader::LoadJson(scene(), doc);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        wallet = loaded.Get<game::Wallet>("wallet");
        panel = loaded.Object("charactersPanel").get();
        roster = panel->GetComponent<game::ListCharacters>();
        snap = loaded.Get<game::SnapController>("snap");
        spawner = loaded.Get<game::SpawnEnemy2>("spawn");
        flag = loaded.Get<game::NextLevelFlag>("flag");
        counter = loaded.Get<game::EnemyKillCounter>("counter");
        levels = loaded.Get<game::Levels>("levels");
    }
    void LoadCharacters() {
        LoadCharacters([](nlohmann::json&) {});
    }
    // As the loading screen does when the characters report the restore finished: play starts.
    void StartPlay() {
        run->Seconds(1.05);
        ASSERT_TRUE(game::LoadScreen::isEnable);
        game::LoadScreen::isLoad = false;
        game::LoadScreen::isStartSpawn = true;
    }
    // A new run of the game over the same data folder: process-wide state back to its start.
    void Restart() {
        scene().DestroyAll();
        game::ResetGameState();
        run = std::make_unique<engine::HeadlessRunner>();
        engine::AddStandardSystems(run->world());
        engine::DataFolder::SetDir(dataDir);
    }

    game::Player& Character(int32_t buttonNumber) const {
        for (game::Player* p : panel->GetComponents<game::Player>())
            if (p->_buttonNumber == buttonNumber) return *p;
        throw std::runtime_error("no character " + std::to_string(buttonNumber));
    }
    engine::ui::VisualElement* Root() const {
        return panel->GetComponent<engine::ui::UIDocument>()->rootVisualElement();
    }
    engine::ui::VisualElement* Card(int32_t buttonNumber) const {
        return Root()->Q("Buttons")->Q("Character_" + std::to_string(buttonNumber + 1));
    }
    engine::ui::Button* BuyButton(int32_t buttonNumber, const char* name = "ButtonCharacter") const {
        return Card(buttonNumber)->Q<engine::ui::Button>(name);
    }
    std::string InfoText(const std::string& entry) const {
        return Root()->Q("InfCharacters")->Q(entry)->Q<engine::ui::Label>("DP")->text;
    }
    // A tap on a button of the panel, through the pointer, where the last layout put it.
    void Tap(engine::ui::VisualElement* element) {
        ASSERT_NE(element, nullptr);
        const engine::Rect box = element->worldBound();
        run->Click({box.x + box.w / 2, box.y + box.h / 2});
    }
    void SetGems(game::GemAmount gems) {
        *wallet->GetCoins() = std::move(gems);
        game::Player::isCostUpdate = true;
    }
    // Buys `times` single levels of a character, each after the 150 ms hold of the one before.
    void Buy(int32_t buttonNumber, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Character(buttonNumber).LevelUP(1);
            run->Seconds(0.16);
        }
    }

    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
    engine::GameObject* panel = nullptr;
    game::ListCharacters* roster = nullptr;
    game::SnapController* snap = nullptr;
    game::SpawnEnemy2* spawner = nullptr;
};

}  // namespace characters_testing
