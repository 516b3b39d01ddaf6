#include "game/characters/player.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/analytics.h"
#include "engine/system/log.h"
#include "engine/ui/ui_document.h"
#include "game/model/character_cost.h"
#include "game/model/float_text.h"
#include "game/model/line_damage.h"
#include "game/characters/list_characters.h"
#include "game/combat/mobs_collision.h"
#include "game/placement/draggable_players.h"
#include "game/presentation/audio_manager.h"
#include "game/state/game_state.h"

namespace game {

namespace {

// A buy button the wallet cannot pay is switched off and drawn grey, not only faded. One with a look
// of its own for that (the main buy button's waiting image) keeps its image as it is and its price
// plainly readable.
void ShowBuyable(engine::ui::Button* button, bool on) {
    if (!button || button->enabledSelf() == on) return;
    button->SetEnabled(on);
    const bool ownLook = !std::as_const(*button).style().disabledBackgroundImage.empty();
    const float grey = on || ownLook ? 1.0f : 0.42f;
    button->style().backgroundImageTint = engine::Color{grey, grey, grey, 1};
    const float text = on ? 1.0f : ownLook ? 0.9f : 0.7f;
    button->style().color = engine::Color{text, text, text, 1};
}

// The saved purchases that can be replayed: (button number, purchase count) for each entry of the
// button list that has a count beside it and names a character on the panel. The lowest character
// on the panel reports what it skips, so each bad entry is reported once.
std::vector<std::pair<int32_t, int32_t>> RestorableEntries(const SaveFileList& saved,
                                                           const std::set<int32_t>& characters, bool report) {
    std::vector<std::pair<int32_t, int32_t>> out;
    // Stands in for a missing list, so a record without one gives no entries. It must outlive the
    // two references below.
    const std::vector<int32_t> none;
    const std::vector<int32_t>& numbers = saved.CharacterNumber ? *saved.CharacterNumber : none;
    const std::vector<int32_t>& counts = saved.CharacterLevelNumber ? *saved.CharacterLevelNumber : none;
    // The two lists are paired by position. Numbers {0, 1, 2} with counts {5, 3} give (0, 5) and
    // (1, 3), and character 2 is skipped. Duplicate numbers are kept here; LoadGame takes the
    // first match.
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i >= counts.size()) {
            if (report)
                engine::Log::Warning("Save: character " + std::to_string(numbers[i]) +
                                     " has no purchase count; skipped");
            continue;
        }
        if (!characters.contains(numbers[i])) {
            if (report) engine::Log::Warning("Save: no character " + std::to_string(numbers[i]) + "; skipped");
            continue;
        }
        out.emplace_back(numbers[i], counts[i]);
    }
    return out;
}

}  // namespace

void Player::Fields(engine::FieldVisitor& v) {
    v.Field("_wallet", _wallet);
    v.Field("MobPrefab", MobPrefab);
    v.Field("_baseCost", _baseCost);
    v.Field("_baseDP", _baseDP);
    v.Field("_baseHP", _baseHP);
    v.Field("_costMultiplie", _costMultiplie);
    v.Field("_DPMultiplie", _DPMultiplie);
    v.Field("_HPNultiplie", _HPNultiplie);
    v.Field("_buttonNumber", _buttonNumber);
    v.Field("_maxDiffDPForOpen", _maxDiffDPForOpen);
    v.Field("_levelForOpen", _levelForOpen);
    v.Field("_DP", _DP);
    v.Field("_HP", _HP);
    v.Field("_cost", _cost);
    v.Field("DPMultiplier", DPMultiplier);
    v.Field("getDP", getDP);
    v.Field("level", level);
    v.Field("saveCostMult", saveCostMult);
    v.Field("_saveAndLoad", _saveAndLoad);
    v.Field("isDeath", isDeath);
    v.Field("isLife", isLife);
}

GemAmount Player::Receipts(int32_t costMultiplier) const {
    // The x10, the x100 and the main button each keep their own; a price of 100 levels is thousands of
    // steps, and the buttons are checked 50 times a second while gems come in.
    KeptPrice& kept = _keptPrices[costMultiplier == 10 ? 0 : costMultiplier == 100 ? 1 : 2];
    if (kept.multiplier == costMultiplier && kept.level == level &&
        std::bit_cast<uint32_t>(kept.growth) == std::bit_cast<uint32_t>(_costMultiplie) && kept.base == _baseCost) {
        assert(kept.price == character_cost::Receipts(_baseCost, _costMultiplie, level, costMultiplier));
        return kept.price;
    }
    kept.price = character_cost::Receipts(_baseCost, _costMultiplie, level, costMultiplier);
    kept.multiplier = costMultiplier;
    kept.level = level;
    kept.growth = _costMultiplie;
    kept.base = _baseCost;
    return kept.price;
}

std::string Player::ConvertPoins(const GemAmount& Point) {
    return character_cost::ConvertPoins(Point);
}

engine::GameObject* Player::Figure() const {
    // Until the first placement MobPrefab still refers to the template, which must not be animated
    // or counted as a figure on the field.
    if (!MobPrefab || MobPrefab == _figureTemplate) return nullptr;
    engine::GameObject* figure = MobPrefab.get();
    return figure && !figure->IsDestroyRequested() ? figure : nullptr;
}

engine::ui::Label* Player::InfoLabel(const std::string& entry) const {
    engine::ui::VisualElement* root = _root.get();
    engine::ui::VisualElement* panel = root ? root->Q("InfCharacters") : nullptr;
    engine::ui::VisualElement* slot = panel ? panel->Q(entry) : nullptr;
    return slot ? slot->Q<engine::ui::Label>("DP") : nullptr;
}

void Player::BindButton(engine::ui::Button* button, int32_t fixedMultiplier) {
    if (!button) return;
    // Removing the old handler first keeps a second enabling from making one press buy twice.
    button->clicked.RemoveByKey(this);
    const engine::Ref<Player> self(this);
    // The main button buys by the roster's multiplier as it is at the press.
    button->clicked.Add(
        [self, fixedMultiplier] {
            // A fixed multiplier of 0 marks the main button. With CostMult at 1 it passes 0, which
            // LevelUP turns into one level. CostCheck prices the same CostMult - 1, so the two
            // must change together.
            if (Player* p = self.get()) p->LevelUP(fixedMultiplier > 0 ? fixedMultiplier : ListCharacters::CostMult - 1);
        },
        this);
}

void Player::OnEnable() {
    auto* document = GetComponent<engine::ui::UIDocument>();
    _root = document ? document->rootVisualElement() : nullptr;
    engine::ui::VisualElement* buttons = _root ? _root->Q("Buttons") : nullptr;
    _characterContainer = buttons ? buttons->Q(CharacterName()) : nullptr;
    engine::ui::VisualElement* container = _characterContainer.get();
    _buttonSpawn = container ? container->Q<engine::ui::Button>("ButtonCharacter") : nullptr;
    _buttonSpawnx10 = container ? container->Q<engine::ui::Button>("ButtonCharacterx10") : nullptr;
    _buttonSpawnx100 = container ? container->Q<engine::ui::Button>("ButtonCharacterx100") : nullptr;
    _labelDP = container ? container->Q<engine::ui::Label>("TextDP") : nullptr;
    _buyProgress = container ? container->Q("BuyProgress") : nullptr;
    _buyProgressFill = _buyProgress ? _buyProgress->Q("BuyProgressFill") : nullptr;
    BindButton(_buttonSpawn.get(), 0);
    BindButton(_buttonSpawnx10.get(), 10);
    BindButton(_buttonSpawnx100.get(), 100);

    ListCharacters::AllertLevelUp.RemoveByKey(this);
    const engine::Ref<Player> self(this);
    ListCharacters::AllertLevelUp.Add(
        [self](int32_t number, float oldDP, float newDP) {
            if (Player* p = self.get()) p->AllertLevelUp(number, oldDP, newDP);
        },
        this);

    if (!_figureTemplate) _figureTemplate = MobPrefab;
    level = 1;
    _cost = _baseCost;
    _DP = _baseDP;
    _HP = _baseHP;
    isCostUpdate = true;
    WriteButtonTexts();
    StartRoutine(LoadGame());
}

void Player::OnDisable() {
    ListCharacters::AllertLevelUp.RemoveByKey(this);
    for (engine::ui::Button* button : {_buttonSpawn.get(), _buttonSpawnx10.get(), _buttonSpawnx100.get()})
        if (button) button->clicked.RemoveByKey(this);
}

void Player::ShowDP(float dp, const std::string& prefix) {
    getDP = dp;
    Show(_labelDPS.get(), prefix + DamageText(dp));
}

void Player::WriteButtonTexts() {
    if (engine::ui::Button* buy = _buttonSpawn.get()) buy->text = ConvertPoins(_cost);
    if (engine::ui::Label* dp = _labelDP.get()) dp->text = DamageText(_DP);
}

bool Player::CanPayNextLevel() {
    // The check gets a local copy, so _cost stays as it is whatever the call does with its
    // argument.
    GemAmount price = _cost;
    return _wallet && _wallet->isPay(price, false);
}

namespace {
bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
}  // namespace

void Player::LevelUP(int32_t multiplier) {
    // A fallen character buys nothing until a new level brings it back.
    if (isDeath && !isLife) return;
    if (multiplier <= 0) multiplier = 1;
    isCostUpdate = true;
    if (IsLevelUp) return;
    IsLevelUp = true;
    IntList& numbers = ListCharacters::CharacterNumber;
    IntList& counts = ListCharacters::CharacterLevelNumber;
    // The restore of a saved game pays nothing: only the last price counts, and once a level leaves
    // the damage and the total as they were, every later one would too, so the rest are counted at
    // once. A save of two billion purchases restores as fast as one of two hundred.
    const bool restoring = shared::LoadScreen::isLoad;
    bool bought = false;
    for (int32_t i = 0; i < multiplier; ++i) {
        if (level >= kMaxLevel) break;
        // Outside the restore a level the wallet cannot pay is not given away: the purchase stops.
        if (!restoring && !CanPayNextLevel()) break;
        if (level <= 1) {
            numbers->push_back(_buttonNumber);
            counts->push_back(1);
            if (level == 1) PlaceFigure();
        } else if (isLife) {
            PlaceFigure();
        }
        bought = true;
        const float oldDP = _DP;
        const float oldTotal = allCharactersDP;
        if (Wallet* wallet = _wallet.get(); wallet && (!restoring || i == 0)) wallet->isPay(_cost, true);
        if (!restoring) _cost = Receipts(1);
        if (allCharactersDP > 0) allCharactersDP -= oldDP;
        if (level >= 50) {
            _DP = (_DP + _DPMultiplie) * 4;
        } else {
            _DP = _DP + _DPMultiplie;
            if (level >= 20) _DP *= 2;
        }
        _DP = std::min(_DP, kMaxDamage);
        allCharactersDP += _DP;
        ListCharacters::AllertLevelUp.Raise(_buttonNumber, oldDP, _DP);
        // Indexed by button number; a list that lost entries (a damaged save) grows to hold it.
        const auto index = static_cast<size_t>(_buttonNumber);
        if (_buttonNumber >= 0) {
            if (counts->size() <= index) counts->resize(index + 1, 0);
            (*counts)[index] = level;
        }
        level += 1;
        // From level 50 on every purchase follows one rule, so an unchanged state stays unchanged.
        if (restoring && level > 50 && !isLife && SameFloat(oldDP, _DP) && SameFloat(oldTotal, allCharactersDP)) {
            const int32_t rest = std::min(multiplier - i - 1, kMaxLevel - level);
            level += rest;
            if (_buttonNumber >= 0) (*counts)[index] = level - 1;
            break;
        }
    }
    if (restoring && bought) _cost = character_cost::Receipts(_baseCost, _costMultiplie, level - 1, 1);
    WriteButtonTexts();
    isCostUpdate = true;
    if (engine::GameObject* figure = Figure())
        if (auto* audio = figure->GetComponent<AudioManager>()) audio->Invoke(AudioEvent::NoWay);
    StartRoutine(ReleaseLevelUpHold());
}

engine::Routine Player::ReleaseLevelUpHold() {
    // Counted in real time, and the flag it clears is the shared one, so purchases of every
    // character stay blocked until this resumes.
    co_await engine::WaitRealMs{kLevelUpHoldMs};
    IsLevelUp = false;
}

void Player::PlaceFigure() {
    engine::GameObject* source = _figureTemplate.get();
    if (!source) return;
    if (shared::LoadScreen::isStartSpawn) engine::Analytics::LogEvent("Spawn_Character_" + std::to_string(_buttonNumber + 1));
    engine::Scene& scene = gameObject().scene();
    if (auto* health = source->GetComponent<MobsCollision>()) {
        // The copy finds its health bar in the panel's document, and starts with its full health.
        health->hud = GetComponent<engine::ui::UIDocument>();
        health->HP = _baseHP;
    }
    const engine::ObjectRef figure = scene.Instantiate(_figureTemplate, source->position());
    engine::GameObject* placed = figure.get();
    if (!placed) return;
    placed->SetRotation(source->rotation());
    MobPrefab = figure;
    if (auto* roster = GetComponent<ListCharacters>())
        if (SnapController* snap = roster->snapController.get())
            if (auto* drag = placed->GetComponent<DraggablePlayers>()) {
                drag->characterNumber = _buttonNumber;
                snap->AddPlayersInMobsCollision(drag);
            }
    shared::SpawnEnemy2::isStartSpawn = true;
    ListCharacters::CharactersObject.push_back(figure);
    if (auto* health = placed->GetComponent<MobsCollision>()) {
        health->HP = _baseHP;
        health->numberButton = _buttonNumber;
    }
    if (auto* sprite = placed->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = kFrontSortingOrder - _buttonNumber;
    // The status strip shows the characters that are on the field.
    if (engine::ui::VisualElement* root = _root.get())
        if (engine::ui::VisualElement* info = root->Q("InfCharacters"))
            if (engine::ui::VisualElement* entry = info->Q(CharacterName())) entry->style().display = engine::ui::Display::Flex;
    // A character that fell is back on the field.
    isDeath = false;
    isLife = false;
}

void Player::AllertLevelUp(int32_t number, float oldDP, float newDP) {
    if (_buttonNumber != number + 1 || !(_maxDiffDPForOpen <= newDP - oldDP)) return;
    if (_levelForOpen > 0) {
        // The one before raises this during its purchase, while its level is the count of its purchases.
        int32_t purchases = 0;
        for (const Player* p : gameObject().GetComponents<Player>())
            if (p->_buttonNumber == number) purchases = p->level;
        if (purchases < _levelForOpen) return;
    }
    if (ListCharacters::_characters && _buttonNumber >= 0 &&
        static_cast<size_t>(_buttonNumber) < ListCharacters::_characters->size())
        if (engine::ui::VisualElement* container = (*ListCharacters::_characters)[static_cast<size_t>(_buttonNumber)].get())
            container->style().display = engine::ui::Display::Flex;
    const engine::Ref<Player> self(this);
    if (std::find(PlayerCharacters.begin(), PlayerCharacters.end(), self) == PlayerCharacters.end())
        PlayerCharacters.push_back(self);
}

void Player::CostCheck() {
    // A fallen character's buttons buy nothing, so they show as such.
    const bool down = isDeath && !isLife;
    ShowBuyable(_buttonSpawn.get(), false);
    GemAmount price = ListCharacters::CostMult == 1 ? _cost : Receipts(ListCharacters::CostMult - 1);
    Wallet* wallet = _wallet.get();
    const bool buyable = !down && wallet && wallet->isPay(price, false);
    ShowBuyable(_buttonSpawn.get(), buyable);
    if (engine::ui::Button* buy = _buttonSpawn.get()) buy->text = ConvertPoins(price);
    ShowBuyProgress(price, buyable, down);
    GemAmount ten = Receipts(10);
    GemAmount hundred = Receipts(100);
    ShowBuyable(_buttonSpawnx10.get(), !down && wallet && wallet->isPay(ten, false));
    ShowBuyable(_buttonSpawnx100.get(), !down && wallet && wallet->isPay(hundred, false));
    isCostUpdate = false;
}

void Player::ShowBuyProgress(const GemAmount& price, bool buyable, bool down) {
    engine::ui::VisualElement* bar = _buyProgress.get();
    if (!bar) return;
    const Wallet* wallet = _wallet.get();
    const bool shown = !buyable && !down && wallet && wallet->GetCoins();
    // Styles are written only when they change: a write marks the panel for a new layout and redraw.
    const engine::ui::Display display = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (std::as_const(*bar).style().display != display) bar->style().display = display;
    engine::ui::VisualElement* fill = _buyProgressFill.get();
    if (!shown || !fill) return;
    // Whole percents: most payouts then leave the bar as it is, and the panel is not laid out again.
    const engine::ui::Length width =
        engine::ui::Length::Percent(std::floor(100 * GemFraction(*wallet->GetCoins(), price)));
    const engine::ui::Length& now = std::as_const(*fill).style().width;
    if (now.unit != width.unit || now.value != width.value) fill->style().width = width;
}

void Player::FixedUpdate() {
    // A fall (or a return) changes what the buttons can buy as much as a new multiplier does.
    const bool down = isDeath && !isLife;
    // Acts only on a change, so isCostUpdate is not raised on every physics step.
    if (saveCostMult == ListCharacters::CostMult && down == _buttonsDown) return;
    saveCostMult = ListCharacters::CostMult;
    _buttonsDown = down;
    isCostUpdate = true;
}

void Player::GiveBackKeptDamage() {
    const std::optional<LineDamage> kept = _saveAndLoad ? _saveAndLoad->LoadDamage() : std::nullopt;
    if (!kept) return;
    const std::vector<Player*> panel = gameObject().GetComponents<Player>();
    std::vector<std::pair<int32_t, int32_t>> restored;
    for (const Player* p : panel) restored.emplace_back(p->_buttonNumber, p->level - 1);
    if (const std::string why = LineDamageMismatch(*kept, restored); !why.empty()) {
        engine::Log::Info("Damage passed over, the line is rebuilt from its purchases: " + why);
        return;
    }
    for (const CardDamage& card : kept->cards)
        for (Player* p : panel)
            if (p->_buttonNumber == card.character) {
                p->_DP = std::min(card.damage, kMaxDamage);
                p->DPMultiplier = std::min(card.buff, kMaxDamage);
                p->WriteButtonTexts();
                if (p->level > 1) p->ShowDamage();
            }
    allCharactersDP = std::min(kept->total, kMaxDamage);
}

engine::Routine Player::LoadGame() {
    co_await engine::WaitSeconds{kRestoreDelaySeconds};
    const std::shared_ptr<SaveFileList> saved = _saveAndLoad ? _saveAndLoad->LoadGame() : nullptr;
    if (!saved) {
        shared::LoadScreen::isStartSpawn = true;
        shared::LoadScreen::isEnable = true;
    } else {
        std::set<int32_t> characters;
        for (Player* p : gameObject().GetComponents<Player>()) characters.insert(p->_buttonNumber);
        const auto entries = RestorableEntries(*saved, characters, _buttonNumber == *characters.begin());
        // Every character knows at once who restores last, whatever order the characters run in.
        for (const auto& [number, count] : entries) saveButtonNamber = std::max(saveButtonNamber, number);
        const auto mine = std::find_if(entries.begin(), entries.end(),
                                       [this](const auto& e) { return e.first == _buttonNumber; });
        if (mine != entries.end()) {
            int32_t count = mine->second;
            if (count > kMaxLevel - 1) {
                engine::Log::Warning("Save: character " + std::to_string(_buttonNumber) + " has " +
                                     std::to_string(count) + " purchases, more than the last level allows; restored with " +
                                     std::to_string(kMaxLevel - 1));
                count = kMaxLevel - 1;
            }
            SpawnListcharacters.emplace_back(this);
            for (int32_t i = 0; i < _buttonNumber; ++i) co_await engine::WaitSeconds{kRestoreStepSeconds};
            LevelUP(count);
        }
    }
    if (_buttonNumber == saveButtonNamber) {
        if (saved) GiveBackKeptDamage();
        shared::ShowStartLevelMenu::isLoad = true;
        shared::LoadScreen::isEnable = true;
    }
}

}  // namespace game
