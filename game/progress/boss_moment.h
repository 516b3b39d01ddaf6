#pragma once
// The boss moment on the play screen: a banner when a boss level starts, the boss's health while a boss
// is on the field ("BossHealth": the bar "BossHealthBar" follows the boss nearest the line, the label
// "BossHealthText" counts the bosses when more than one stands), and a reward moment when a boss falls
// (a sound and a short banner over its gold burst that says what the kill pays, "+12,34k GEMS"). The banner is "BossBanner" with its two lines
// "BossBannerTitle" and "BossBannerLine"; it pops in and hides after `_bannerSeconds`.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/combat/mobs_collision.h"
#include "game/model/gem_amount.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/health_bar.h"

namespace game {

class BossMoment : public engine::Component {
  public:
    static constexpr float kDefaultBannerSeconds = 2.5f;
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kPopScale = 1.35f;
    static constexpr const char* kStartTitle = "BOSS LEVEL";
    static constexpr const char* kFallTitle = "BOSS DEFEATED!";

    void Awake() override;
    void LateUpdate() override;

    // The banner's lines while it shows, else empty.
    std::string BannerTitle() const;
    std::string BannerLine() const;
    // What the last fall paid (the gold of the bosses that fell in that frame).
    const GemAmount& LastReward() const { return _lastReward; }
    // The health shown for the bosses (0 to 1), or a negative number while no boss stands.
    float ShownHealth() const;
    // Bosses felled in play so far.
    int32_t Felled() const { return _felled; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_audioManager", _audioManager);
        v.Field("_bannerSeconds", _bannerSeconds);
    }

    engine::Ref<engine::ui::UIDocument> _uIDocument;
    engine::Ref<AudioManager> _audioManager;  // plays the reward sound
    float _bannerSeconds = kDefaultBannerSeconds;

  private:
    void ShowBanner(const std::string& title, const std::string& line);
    void ShowHealth(const std::vector<MobsCollision*>& bosses);

    engine::ui::ElementRef<engine::ui::VisualElement> _banner, _health;
    engine::ui::ElementRef<engine::ui::Label> _bannerTitle, _bannerLine, _healthText;
    engine::ui::ElementRef<HudElement::HealthBar> _healthBar;
    std::vector<engine::Ref<MobsCollision>> _standing;  // the bosses alive at the last look
    float _bannerShown = -1;  // seconds the banner has been up; below 0 when it is down
    bool _wasBossLevel = false;
    int32_t _felled = 0;
    GemAmount _lastReward;
};

}  // namespace game
