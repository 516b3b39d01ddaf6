#include "game/progress/boss_moment.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/time/world.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/state/game_state.h"

namespace game {
namespace {

// Read without marking (the const style()), so a frame that changes nothing leaves the HUD unlaid-out.
void Display(engine::ui::VisualElement* e, bool shown) {
    const engine::ui::Display want = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (e && std::as_const(*e).style().display != want) e->style().display = want;
}

}  // namespace

void BossMoment::Awake() {
    engine::ui::UIDocument* hud = _uIDocument.get();
    engine::ui::VisualElement* root = hud ? hud->rootVisualElement() : nullptr;
    if (!root) return;
    _banner = root->Q("BossBanner");
    _bannerTitle = root->Q<engine::ui::Label>("BossBannerTitle");
    _bannerLine = root->Q<engine::ui::Label>("BossBannerLine");
    _health = root->Q("BossHealth");
    _healthBar = root->Q<HudElement::HealthBar>("BossHealthBar");
    _healthText = root->Q<engine::ui::Label>("BossHealthText");
    Display(_banner.get(), false);
    Display(_health.get(), false);
}

std::string BossMoment::BannerTitle() const {
    const engine::ui::Label* title = _bannerTitle.get();
    return _bannerShown >= 0 && title ? title->text : std::string();
}

std::string BossMoment::BannerLine() const {
    const engine::ui::Label* line = _bannerLine.get();
    return _bannerShown >= 0 && line ? line->text : std::string();
}

float BossMoment::ShownHealth() const {
    engine::ui::VisualElement* health = _health.get();
    HudElement::HealthBar* bar = _healthBar.get();
    if (!health || !bar || std::as_const(*health).style().display == engine::ui::Display::None) return -1;
    return bar->m_value;
}

void BossMoment::ShowBanner(const std::string& title, const std::string& line) {
    if (engine::ui::Label* t = _bannerTitle.get()) t->text = title;
    if (engine::ui::Label* l = _bannerLine.get()) l->text = line;
    Display(_banner.get(), true);
    _bannerShown = 0;
}

void BossMoment::ShowHealth(const std::vector<MobsCollision*>& bosses) {
    Display(_health.get(), !bosses.empty());
    if (bosses.empty()) return;
    // The one nearest the line is the one the player fights.
    const MobsCollision* front = *std::min_element(bosses.begin(), bosses.end(), [](auto* a, auto* b) {
        return a->gameObject().position().x < b->gameObject().position().x;
    });
    const float fraction = front->maxHealth > 0 ? std::clamp(front->HP / front->maxHealth, 0.0f, 1.0f) : 0.0f;
    if (HudElement::HealthBar* bar = _healthBar.get()) bar->value(fraction);
    if (engine::ui::Label* text = _healthText.get()) {
        const std::string want = bosses.size() > 1 ? "BOSS x" + std::to_string(bosses.size()) : "BOSS";
        if (text->text != want) text->text = want;
    }
}

void BossMoment::LateUpdate() {
    // The restore replays levels behind the loading screen: none of that is a moment, but a boss level
    // it brings back starts for the player when play does.
    const bool playing = shared::LoadScreen::isStartSpawn;
    const bool bossLevel = shared::Levels::BossLevelNumber > 0 && playing;
    if (bossLevel && !_wasBossLevel)
        ShowBanner(kStartTitle, "CHAPTER " + std::to_string(shared::UiTextLevel::_staticChapter));
    _wasBossLevel = bossLevel;

    std::vector<MobsCollision*> standing;
    for (const engine::ObjectRef& ref : shared::SpawnEnemy2::EnemyOnScene) {
        engine::GameObject* zombie = ref.get();
        MobsCollision* health = zombie ? zombie->GetComponent<MobsCollision>() : nullptr;
        if (health && health->isBoss && health->HP > 0) standing.push_back(health);
    }
    // A boss that stood at the last look and now lies at 0 health has fallen (one that walked off or
    // was removed has not).
    bool fell = false;
    GemAmount reward;
    for (const engine::Ref<MobsCollision>& ref : _standing) {
        const MobsCollision* boss = ref.get();
        if (!boss || boss->HP > 0) continue;
        fell = true;
        // Its gold pays at the damage total of its pick-up, a second from now: today's is the one to tell.
        if (const auto* kill = boss->GetComponent<DestroyEnemyPrefab2>())
            GemAdd(reward, kill->KillGems(shared::Player::allCharactersDP));
    }
    _standing.assign(standing.begin(), standing.end());
    if (fell && playing) {
        ++_felled;
        GemTrimTop(reward);
        _lastReward = reward;
        ShowBanner(kFallTitle, "+" + GemShortText(reward) + " GEMS");
        if (AudioManager* audio = _audioManager.get()) audio->Invoke(AudioEvent::BossDefeated);
    }
    ShowHealth(standing);

    if (_bannerShown < 0) return;
    _bannerShown += time().deltaTime();
    if (engine::ui::VisualElement* banner = _banner.get()) {
        const float k = std::max(0.0f, 1 - _bannerShown / kPopSeconds);
        const float scale = 1 + (kPopScale - 1) * k * k;
        banner->style().scale = {scale, scale};
    }
    if (_bannerShown >= _bannerSeconds) {
        Display(_banner.get(), false);
        _bannerShown = -1;
    }
}

}  // namespace game
