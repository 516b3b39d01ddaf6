/*
 * Counts kills against the level goal and keeps the label in step with both. Start subscribes to
 * level changes, each of which resets the kills and picks the next goal, while Update caps the
 * kills and rewrites the text.
 */
#include "game/combat/enemy_kill_counter.h"

#include "engine/system/log.h"

namespace game {

namespace {
constexpr int32_t kGoalStep = 3;
}  // namespace

void EnemyKillCounter::Awake() {
    engine::ui::UIDocument* document = _uIDocument.get();
    if (!document) return;
    engine::ui::VisualElement* root = document->rootVisualElement();
    _root = root;
    if (root) _enemyKillText = root->Q<engine::ui::Label>("Text_EnemyKill");
}

int32_t EnemyKillCounter::Goal() const {
    const NextLevelFlag* flag = _nextLevelFlag.get();
    return flag ? flag->EndLevel() : 0;
}

void EnemyKillCounter::Start() {
    saveEndLevel = Goal();
    if (Levels* levels = _levels.get()) {
        levels->StateChanged.Add([this] { OnStateChange(); }, this);
        // Remembered apart from the public _levels, so that OnDestroy unsubscribes from the same
        // object even if _levels has been changed.
        _subscribed = levels;
    }
    ShowText();
}

void EnemyKillCounter::OnDestroy() {
    // The counter lives as long as the scene; a scene torn down piecemeal must not call into it.
    if (Levels* levels = _subscribed.get()) levels->StateChanged.RemoveByKey(this);
}

void EnemyKillCounter::Update() {
    const int32_t goal = Goal();
    // With a goal of 10, a count of 12 falls back to 10 and shows "10/10".
    if (goal < _enemyKilled) _enemyKilled = goal;
    ShowText();
}

void EnemyKillCounter::OnStateChange() {
    NextLevelFlag* flag = _nextLevelFlag.get();
    const int32_t goal = Goal();
    engine::Log::Info(std::to_string(goal));
    const int32_t cap = _levels ? _levels->GetEndLevelCount() : goal;
    // saveEndLevel carries the ordinary goal across a boss level. With a goal of 13 and a boss cap
    // of 5, the goal becomes 5 and saveEndLevel stays 13; at the next ordinary level 5 < 13, so 13
    // is restored.
    if (flag && (goal >= saveEndLevel || Levels::BossLevelNumber != 0)) {
        if (goal < cap) {
            flag->AddEndLevel(kGoalStep);
            saveEndLevel += kGoalStep;
        } else if (cap < goal) {
            flag->SetEndLevel(cap);
        }
    } else if (flag) {
        flag->SetEndLevel(saveEndLevel);
    }
    _enemyKilled = 0;
}

std::string EnemyKillCounter::EnemyKillText() const {
    if (const engine::ui::Label* label = _enemyKillText.get()) return label->text;
    return _shownText;
}

void EnemyKillCounter::SetEnemyKillText(const std::string& text) {
    _shownText = text;
    if (engine::ui::Label* label = _enemyKillText.get()) label->text = text;
}

void EnemyKillCounter::ShowText() {
    SetEnemyKillText(std::to_string(_enemyKilled) + "/" + std::to_string(Goal()));
}

}  // namespace game
