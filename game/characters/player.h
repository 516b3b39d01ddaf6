#pragma once
// The base of every kind of character. All characters sit on the characters panel with its document
// and the roster; each owns its price, level and damage, its three buy buttons, its unlocking by the
// character before it, its figure on the field (placed at the first purchase) and its restore from the
// save. The kinds (shooting, buff, touch) add what their figures do.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "engine/ui/visual_element.h"
#include "game/model/gem_amount.h"
#include "game/economy/save_and_load.h"
#include "game/economy/wallet.h"
#include "game/state/game_state.h"

namespace game {

class Player : public engine::Component, public shared::Player, public shared::CharacterLife {
  public:
    static constexpr double kLevelUpHoldMs = 150;
    static constexpr float kRestoreDelaySeconds = 1;
    static constexpr float kRestoreStepSeconds = 0.5f;
    static constexpr int32_t kFrontSortingOrder = 12;
    // A character's damage stops growing here: doubled and quadrupled levels would otherwise reach
    // infinity near level 100, and a damage total of infinity less infinity makes zombies that never
    // die. Far above anything a zombie's health, a boss's twentyfold or the sum of all characters
    // can overflow.
    static constexpr float kMaxDamage = 1e36f;
    // The highest level a character reaches; its purchase count is one less.
    static constexpr int32_t kMaxLevel = std::numeric_limits<int32_t>::max();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Buys `multiplier` levels (0 or less buys one); the hold that keeps a second purchase of any
    // character off for 150 ms goes on after the call returns.
    virtual void LevelUP(int32_t multiplier);
    // Another character's purchase: the next character unlocks when the damage grew enough.
    virtual void AllertLevelUp(int32_t number, float oldDP, float newDP);
    virtual float Damage() const { return _DP; }
    // Writes the kind's own damage label (and what follows from the damage) after `_DP` changed.
    virtual void ShowDamage() {}
    float GetHP() const { return _HP; }

    // Enables the buy buttons the wallet can pay and writes the main button's price.
    void CostCheck();

    // Price of the next `costMultiplier` levels, and the short price text of an amount.
    GemAmount Receipts(int32_t costMultiplier) const;
    static std::string ConvertPoins(const GemAmount& Point);

    // "Character_N": the name of this character's entries in the panel (N = button number + 1).
    std::string CharacterName() const { return "Character_" + std::to_string(_buttonNumber + 1); }
    // The live figure on the field, or null (not bought, or fallen).
    engine::GameObject* Figure() const;

    void Fields(engine::FieldVisitor& v) override;

    // Set in the scene.
    engine::Ref<Wallet> _wallet;
    engine::ObjectRef MobPrefab;  // the figure's template; from the first placement the live figure
    GemAmount _baseCost;
    float _baseDP = 0;
    float _baseHP = 0;
    float _costMultiplie = 1;
    float _DPMultiplie = 0;
    float _HPNultiplie = 0;
    int32_t _buttonNumber = 0;
    float _maxDiffDPForOpen = 0;
    // Besides the damage step, the character before must have been bought this many times (0: any).
    // The damage step alone cannot space the later cards: below level 20 every purchase adds the same.
    int32_t _levelForOpen = 0;
    engine::Ref<SaveAndLoad> _saveAndLoad;

    // Set by code.
    float _DP = 0;
    float _HP = 0;
    GemAmount _cost;
    float DPMultiplier = 0;
    int32_t level = 1;
    int32_t saveCostMult = 1;
    bool isUpdateCost = false;

    engine::ui::ElementRef<engine::ui::VisualElement> _root;
    engine::ui::ElementRef<engine::ui::VisualElement> _characterContainer;
    engine::ui::ElementRef<engine::ui::Button> _buttonSpawn, _buttonSpawnx10, _buttonSpawnx100;
    // The kinds' label "DP" in the info panel, and the damage it shows (0 after a fall).
    engine::ui::ElementRef<engine::ui::Label> _labelDPS;
    float getDP = 0;

  protected:
    // The label "DP" of this character's entry under "InfCharacters" (named `entry`).
    engine::ui::Label* InfoLabel(const std::string& entry) const;
    void WriteButtonTexts();
    // Writes a label's text when it changes (a fallen character shows 0 every frame).
    static void Show(engine::ui::Label* label, const std::string& text) {
        if (label && label->text != text) label->text = text;
    }
    // The kinds' damage label: `dp` cut to one decimal, after `prefix`; it becomes getDP.
    void ShowDP(float dp, const std::string& prefix = {});

  private:
    engine::Routine LoadGame();
    // Once every saved purchase is replayed: the damage kept beside the save, when it belongs to them.
    void GiveBackKeptDamage();
    engine::Routine ReleaseLevelUpHold();
    void PlaceFigure();
    bool CanPayNextLevel();
    void BindButton(engine::ui::Button* button, int32_t fixedMultiplier);
    // Shows how far the wallet is from `price`, or hides the bar when it covers it or nothing can be bought.
    void ShowBuyProgress(const GemAmount& price, bool buyable, bool down);

    // The template is kept apart from the live figure, so that a fallen character can be placed again.
    engine::ObjectRef _figureTemplate;
    engine::ui::ElementRef<engine::ui::Label> _labelDP;
    // The bar on the main buy button that shows how much of its price the wallet holds, while it holds
    // too little (optional: a panel without it shows the grey button alone).
    engine::ui::ElementRef<engine::ui::VisualElement> _buyProgress, _buyProgressFill;
    bool _buttonsDown = false;  // the buttons were last checked for a fallen character
    // The buttons' prices, asked for at every change of the wallet: each is kept until the level, the
    // base cost or its growth changes (checked against a fresh price in debug builds).
    struct KeptPrice {
        int32_t multiplier = 0;  // 0: none kept
        int32_t level = 0;
        float growth = 0;
        GemAmount base, price;
    };
    mutable std::array<KeptPrice, 3> _keptPrices{};
};

}  // namespace game
