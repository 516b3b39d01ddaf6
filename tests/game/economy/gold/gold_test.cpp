/*
 * Follows pieces of gold from the field to the wallet. Each piece is instantiated from the loaded
 * scene's "gold" object and given the fixture's wallet. It is then picked up by the passing of a
 * second, by the pointer or by a direct call, and flies to a target where it pays. The amount
 * comes from the static Player::allCharactersDP, so a test sets that total before the piece
 * arrives. The checks depend on how much time run has advanced, because pickup, landing, payment
 * and removal follow each other within fractions of a second.
 */
#include "game/economy/gold.h"

#include <nlohmann/json.hpp>

#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/log.h"
#include "game/characters/player.h"
#include "game/economy/gold_flight_target.h"
#include "game/economy/gold_picking.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/characters/player.h"
#include "game/presentation/repeat_background.h"
#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

// Gems are groups of a thousand with the lowest first: {10, 0, 3} is 3,000,010, which is 3e9 /
// 1000 plus 10.
struct PayoutCase {
    float damageTotal;
    GemAmount gems;
};
class GoldPayoutTest : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(GoldPayoutTest, TruncatedDamageTotalInThousandsPlusTen) {
    EXPECT_EQ(Gold::Payout(GetParam().damageTotal), GetParam().gems);
}

INSTANTIATE_TEST_SUITE_P(Table, GoldPayoutTest,
                         ::testing::Values(PayoutCase{0, {10}}, PayoutCase{999.9f, {10}},
                                           PayoutCase{25000, {35}}, PayoutCase{25999.5f, {35}},
                                           PayoutCase{3e9f, {10, 0, 3}}));

TEST(GoldPayoutHugeTest, AHugeDamageTotalPaysInFullGroups) {
    const GemAmount gems = Gold::Payout(1e30f);  // 1e27 gems and a little: ten groups
    ASSERT_EQ(gems.size(), 10u);
    // 1e27 is a one followed by nine groups of zeros. The float 1e30f lies slightly above 1e30, so
    // the tenth group holds 1 instead of the amount stopping at nine groups of 999.
    EXPECT_EQ(gems.back(), 1);
    for (int32_t g : gems) EXPECT_TRUE(g >= 0 && g < 1000) << g;
}

class GoldTest : public combat_testing::CombatTest {
  protected:
    GoldTest() {
        LoadScene();
        // This flag is static and makes pieces drift, so it is turned off here to keep them where
        // a test puts them. The drift test turns it on again for itself.
        RepeatBackground::isMove = false;
    }
    engine::ObjectRef Piece(engine::Vec3 at = {0, -2, 0}) {
        const engine::ObjectRef piece = scene().Instantiate(loaded.Object("gold"), at);
        // The piece pays into the wallet set here, which is the same one Gems() reads.
        piece->GetComponent<Gold>()->_wallet = wallet;
        return piece;
    }
    Gold& GoldOf(engine::ObjectRef piece) { return *piece->GetComponent<Gold>(); }
    std::string Gems() const { return wallet->GemsToText(); }
};

TEST_F(GoldTest, AnUntouchedPiecePicksItselfUpAfterASecondFliesAndPays) {
    const engine::ObjectRef piece = Piece();
    run->Seconds(0.95);
    EXPECT_EQ(Gems(), "0");
    EXPECT_TRUE(GoldOf(piece).IsTackedGold());
    run->Seconds(0.1);  // picked up; the flight starts on the next fixed step
    EXPECT_FALSE(GoldOf(piece).IsTackedGold());
    run->Seconds(0.2);
    EXPECT_EQ(Gems(), "10");
    // Payment comes before removal: at 1.25 s the piece has paid and still exists at the target,
    // and by 1.37 s the reference to it is empty.
    const engine::Vec3 at = piece->position();
    EXPECT_NEAR(at.x, 7.56f, 1e-3);
    EXPECT_NEAR(at.y, 3.29f, 1e-3);
    run->Seconds(0.12);
    EXPECT_FALSE(piece);
}

// A piece lies on the field under the HUD; on its way to the counter it crosses the HUD (the shop, a
// boss banner) and is drawn over it.
TEST_F(GoldTest, APieceLiesUnderTheHudAndFliesOverIt) {
    const engine::ObjectRef piece = Piece();
    const auto over = [&] { return piece->GetComponent<engine::SpriteRenderer>()->overUi; };
    run->Seconds(0.95);
    EXPECT_FALSE(over());
    run->Seconds(0.15);  // picked up, flying
    // The lambda goes through the reference, so the test must stop here if the piece has already
    // gone.
    ASSERT_TRUE(piece);
    EXPECT_TRUE(over());
}

TEST_F(GoldTest, APieceTouchedByThePointerFliesAtOnceAndPaysOnlyOnce) {
    Player::allCharactersDP = 25000;
    const engine::ObjectRef piece = Piece({-1, 0, 0});
    run->Frame();
    run->PointerMove(Screen({-1, 0, 0}));
    EXPECT_FALSE(GoldOf(piece).IsTackedGold());
    run->Seconds(0.3);
    EXPECT_EQ(Gems(), "35");
    // This goes past the second after which an untouched piece picks itself up. A second payment
    // would show as 70.
    run->Seconds(1.0);
    EXPECT_EQ(Gems(), "35");
}

TEST_F(GoldTest, EachPiecePaysForTheDamageTotalAtItsArrival) {
    // 10, 10, 35 and 10 again: a changed total is never paid at the old rate.
    const float totals[] = {0, 0, 25000, 999};
    // The wallet keeps its gems between pieces, so these are running sums: 10, 10 + 10, 20 + 35,
    // 55 + 10. The last total, 999, is below one full thousand and adds nothing to the ten.
    const char* gems[] = {"10", "20", "55", "65"};
    for (size_t i = 0; i < 4; ++i) {
        Player::allCharactersDP = totals[i];
        const engine::ObjectRef piece = Piece();
        run->Frame();
        GoldOf(piece).AutoPickedGold();
        // Long enough for the flight to end, so this piece has paid before the next turn of the
        // loop changes the total.
        run->Seconds(0.25);
        EXPECT_EQ(Gems(), gems[i]) << "piece " << i;
        EXPECT_EQ(wallet->ShownText(), gems[i]) << "piece " << i;
    }
}

TEST_F(GoldTest, PiecesDriftLeftWithTheSceneryUntilTheirPickupStarts) {
    RepeatBackground::isMove = true;
    const engine::ObjectRef piece = Piece({0, -2, 0});
    const float speed = GoldOf(piece)._speedMoveGoldLeft;
    ASSERT_GT(speed, 0);
    run->Seconds(0.5);
    // The drift is to the left, so x is negative. The tolerance allows for movement in whole
    // steps.
    EXPECT_NEAR(piece->position().x, -speed * 0.5f, 0.05f);
    run->Seconds(0.6);  // picked up at 1 s
    // Pickup sets the piece's own drift speed to zero, so the scenery no longer moves it during
    // the flight.
    EXPECT_FLOAT_EQ(GoldOf(piece)._speedMoveGoldLeft, 0);
}

TEST_F(GoldTest, AZoneMakesAPickedPieceTakeableAgain) {
    const engine::ObjectRef piece = Piece({0, -2, 0});
    run->Seconds(1.02);
    ASSERT_FALSE(GoldOf(piece).IsTackedGold());
    engine::GameObject& zone = scene().CreateObject("CheckTackedGold");
    auto& box = zone.AddComponent<engine::BoxCollider2D>();
    // The box is much larger than the whole flight, so the moving piece still overlaps it during
    // the two frames below.
    box.size = {40, 40};
    box.isTrigger = true;
    run->Frames(2);
    EXPECT_TRUE(GoldOf(piece).IsTackedGold());
}

TEST_F(GoldTest, ABatchIsThreePiecesOrTenForABoss) {
    const engine::ObjectRef zombie = Zombie("zombie", {2, -2, 0});
    const engine::ObjectRef boss = Zombie("boss", {-2, -2, 0});
    // Counts the pieces in a window around the holder, from 2 left to 1 right and half a unit up
    // or down. With holders at x = 2 and x = -2 the windows are 0 to 3 and -4 to -1, so neither
    // batch is counted for the other. Templates carry a Gold too and are skipped.
    auto count = [&](engine::ObjectRef holder) {
        size_t n = 0;
        for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<Gold>())) {
            auto* g = scene().Get(id);
            if (!g || g->gameObject().isTemplate()) continue;
            const engine::Vec3 p = g->gameObject().position();
            const engine::Vec3 h = holder->position();
            if (p.x >= h.x - 2 && p.x <= h.x + 1 && p.y >= h.y - 0.5f && p.y <= h.y + 0.5f) ++n;
        }
        return n;
    };
    // Pieces are made with no rotation, whatever the template's.
    loaded.Object("gold")->SetRotation(30);
    zombie->GetComponent<SpawnGoldPrefab>()->SpawningGold();
    EXPECT_EQ(count(zombie), 3u);
    boss->GetComponent<SpawnGoldPrefab>()->SpawningGold();
    EXPECT_EQ(count(boss), 10u);
    for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<Gold>()))
        if (auto* g = scene().Get(id); g && !g->gameObject().isTemplate()) {
            EXPECT_EQ(g->gameObject().rotation(), 0.0f);
        }
}

TEST_F(GoldTest, APressOnAPiecePlaysItsPickupAnimation) {
    engine::GameObject& picker = scene().CreateObject("GoldPicking");
    picker.AddComponent<GoldPicking>();
    const engine::ObjectRef piece = Piece({3, 1, 0});
    run->Frame();
    run->PointerDown(Screen({3, 1, 0}));
    EXPECT_EQ(piece->GetComponent<engine::Animator>()->currentState(), "GoldPicking");
}

TEST_F(GoldTest, AnAnimationEventPicksThePieceUpAtOnce) {
    const engine::ObjectRef piece = Piece();
    run->Frame();
    // Called directly, as the animation's event would do. The piece needs no second of waiting: it
    // has paid 0.25 s later.
    GoldOf(piece).AutoPickedGold();
    EXPECT_TRUE(engine::Log::Contains("Animator disabled"));
    EXPECT_FALSE(piece->GetComponent<engine::Animator>()->enabled());
    run->Seconds(0.25);
    EXPECT_EQ(Gems(), "10");
}

TEST_F(GoldTest, ACrowdOfPiecesFliesToTheTargetOfTheMomentOrToTheReferencePlaceWithoutOne) {
    // A batch of pieces picked up at once, each asked where to fly; where each is once the flight is over.
    const auto fly = [&](int count) {
        std::vector<engine::ObjectRef> batch;
        // A spacing of 0.02 puts 300 pieces between x = -4 and x = 1.98, so they start from
        // different places but must all end at the same one.
        for (int i = 0; i < count; ++i) batch.push_back(Piece({-4 + 0.02f * static_cast<float>(i), -2, 0}));
        run->Frame();
        for (engine::ObjectRef piece : batch) GoldOf(piece).AutoPickedGold();
        // Long enough for the pieces to land, yet short enough that they have not been removed and
        // their positions can be read.
        run->Seconds(0.22);
        std::vector<engine::Vec3> at;
        // A piece that is already gone gets a place far from every target, so the comparison fails
        // instead of reading through an empty reference.
        for (engine::ObjectRef piece : batch) at.push_back(piece ? piece->position() : engine::Vec3{-99, -99, 0});
        return at;
    };
    const auto expect_all_at = [](const std::vector<engine::Vec3>& at, float x, float y, const char* when) {
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_NEAR(at[i].x, x, 1e-3) << when << ", piece " << i;
            EXPECT_NEAR(at[i].y, y, 1e-3) << when << ", piece " << i;
        }
    };
    expect_all_at(fly(300), Gold::kFlightTarget.x, Gold::kFlightTarget.y, "no target");
    // A target that comes later is found, and followed where it moves.
    engine::GameObject& gem = scene().CreateObject("TargetForGold");
    gem.AddComponent<GoldFlightTarget>();
    gem.SetPosition({1, 1, 0});
    expect_all_at(fly(50), 1, 1, "a target");
    gem.SetPosition({-2, 2.5f, 0});
    expect_all_at(fly(50), -2, 2.5f, "the target moved");
    // Gone: the reference place again, and a new one is found in its turn.
    scene().Destroy(gem.ref());
    // A frame passes between the destruction and the next batch, so those pieces are picked up
    // with the target already gone.
    run->Frame();
    expect_all_at(fly(50), Gold::kFlightTarget.x, Gold::kFlightTarget.y, "the target gone");
    engine::GameObject& other = scene().CreateObject("TargetForGold");
    other.AddComponent<GoldFlightTarget>();
    other.SetPosition({3, -1, 0});
    expect_all_at(fly(50), 3, -1, "another target");
}

}  // namespace
}  // namespace game
