#pragma once
// Kills in the running level and the level goal, shown as "kills/goal" in "Text_EnemyKill". After
// every level change the kills start again and the ordinary goal moves on by 3 up to the set's cap.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/combat/levels.h"
#include "game/combat/next_level_flag.h"

namespace game {

class EnemyKillCounter : public engine::Component {
  public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // After every level change, inside it.
    void OnStateChange();

    int32_t EnemyKilled() const { return _enemyKilled; }
    void SetEnemyKilled(int32_t value) { _enemyKilled = value; }
    std::string EnemyKillText() const;
    void SetEnemyKillText(const std::string& text);

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_levels", _levels);
        v.Field("_enemyKilled", _enemyKilled);
        v.Field("saveEndLevel", saveEndLevel);
    }

    engine::Ref<engine::ui::UIDocument> _uIDocument;
    engine::ui::ElementRef<engine::ui::Label> _enemyKillText;
    engine::Ref<NextLevelFlag> _nextLevelFlag;
    engine::Ref<Levels> _levels;
    engine::ui::ElementRef<engine::ui::VisualElement> _root;
    int32_t _enemyKilled = 0;
    int32_t saveEndLevel = 0;

  private:
    int32_t Goal() const;
    void ShowText();

    std::string _shownText;  // kept for a counter without a label
    engine::Ref<Levels> _subscribed;
};

}  // namespace game
