#include "app/holdline/autoplay/event_log.h"

#include <cerrno>
#include <cstring>

#include "engine/core/scene.h"
#include "engine/ui/text_element.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/combat/levels.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/progress/ui_text_level.h"
#include "game/presentation/scenery_sets.h"

namespace holdline::autoplay {
namespace {

// The name on the character's card ("Gunner"), else its entry's name.
std::string CharacterLabel(const game::Player& p) {
    if (engine::ui::VisualElement* card = p._characterContainer.get())
        if (const auto* name = card->Q<engine::ui::Label>("Name"); name && !name->text.empty()) return name->text;
    return p.CharacterName();
}

// A CSV field as it stands, or quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

bool GameEvent::IsNew() const {
    return event == EventLog::kUnlocked || event == EventLog::kFirstSeen || event == EventLog::kScenery;
}

EventLog::~EventLog() {
    Close();
}

bool EventLog::Open(const std::string& path, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the events \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    failed_ = std::fprintf(file_, "%s\n", kHeader) < 0;
    for (const GameEvent& e : events_)
        if (std::fprintf(file_, "%s\n", Row(e).c_str()) < 0) failed_ = true;
    return true;
}

std::string EventLog::Row(const GameEvent& e) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", e.time_s);
    return std::string(time) + "," + CsvField(e.event) + "," + CsvField(e.detail);
}

void EventLog::Add(double time, const char* event, const std::string& detail) {
    events_.push_back({time, event, detail});
    if (file_ && std::fprintf(file_, "%s\n", Row(events_.back()).c_str()) < 0) failed_ = true;
}

void EventLog::Observe(engine::World& world) {
    const double now = world.scheduler().time();
    // The restore replays purchases and levels behind the loading screen: nothing there is news.
    const bool playing = game::LoadScreen::isStartSpawn;

    // A return replays the saved purchases behind the loading screen: the cards they open and buy were
    // open and bought before, so they are taken in without a row.
    const game::LoadScreen* loading = game::LoadScreen::isLoad ? world.scene().FindFirst<game::LoadScreen>() : nullptr;
    const bool restoring = loading && loading->IsReturn();

    for (const engine::Ref<game::Player>& ref : game::Player::PlayerCharacters) {
        const game::Player* p = ref.get();
        if (!p) continue;
        const std::string name = CharacterLabel(*p);
        if (unlocked_.insert(name).second && !restoring) Add(now, kUnlocked, name);
        if (p->level > 1 && bought_.insert(name).second && !restoring) Add(now, kBought, name);
        if (p->level <= 1) continue;
        const bool down = p->isDeath;
        auto [it, first] = down_.try_emplace(name, down);
        if (!first && it->second != down) Add(now, down ? kFallen : kBack, name);
        it->second = down;
    }

    for (const engine::ObjectRef& ref : game::SpawnEnemy2::EnemyOnScene)
        if (const engine::GameObject* zombie = ref.get())
            if (kinds_.insert(zombie->name()).second) Add(now, kFirstSeen, zombie->name());

    if (const auto* scenery = world.scene().FindFirst<game::ScenerySets>()) {
        const int shown = scenery->Shown();
        if (shown >= 0 && shown != scenery_) {
            // The set the run starts on is not a change.
            if (scenery_ >= 0 && playing) Add(now, kScenery, scenery->ShownName());
            scenery_ = shown;
        }
    }

    const bool boss = game::Levels::BossLevelNumber > 0;
    if (boss_ && !boss && playing)
        Add(now, kBossWon, "chapter " + std::to_string(game::UiTextLevel::_staticChapter - 1));
    boss_ = boss;
}

bool EventLog::Close() {
    if (!file_) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace holdline::autoplay
