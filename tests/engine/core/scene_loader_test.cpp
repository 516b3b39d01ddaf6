#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;
using nlohmann::json;

enum class Mood { Calm, Angry };
}  // namespace

template <>
struct engine::EnumNames<Mood> {
    static constexpr const char* const names_array[] = {"Calm", "Angry"};
    static constexpr const char* const* names = names_array;
    static constexpr int count = 2;
};

namespace {

struct Preset {
    Mood mood = Mood::Calm;
    std::string clip;
    void Fields(FieldVisitor& v) {
        v.Field("mood", mood);
        v.Field("clip", clip);
    }
};

struct Loaded : Component {
    float speed = 1;
    int32_t count = 0;
    Vec2 range;
    Color tint;
    ObjectRef target;
    Ref<Loaded> peer;
    std::vector<int32_t> points;
    std::vector<Preset> presets;
    bool woke_with_fields = false;
    void Awake() override { woke_with_fields = speed == 2.5f && target; }
    void Fields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("range", range);
        v.Field("tint", tint);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("points", points);
        v.Field("presets", presets);
    }
};

// Records the moments a loaded component hears, in order.
struct Validated : Component {
    float side = 0;
    std::vector<std::string> heard;
    void OnValidate() override { heard.push_back("OnValidate side=" + std::to_string(static_cast<int>(side))); }
    void Awake() override { heard.push_back("Awake"); }
    void Fields(FieldVisitor& v) override { v.Field("side", side); }
};

struct SceneLoaderTest : testing_support::EngineTest {
    SceneLoaderTest() {
        TypeRegistry::Register<Loaded>("Loaded");
        TypeRegistry::Register<Validated>("Validated");
    }
};

TEST_F(SceneLoaderTest, ValidationRunsOnceFieldsAreSetBeforeAnythingWakesTemplatesIncluded) {
    const json doc = json::parse(R"({
      "templates": [{"id": "cell", "components": [{"type": "Validated", "fields": {"side": 2}}]}],
      "objects": [{"id": "board", "components": [{"type": "Validated", "fields": {"side": 3}}]}]})");
    SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Get<Validated>("cell")->heard, (std::vector<std::string>{"OnValidate side=2"}));
    EXPECT_EQ(r.Get<Validated>("board")->heard, (std::vector<std::string>{"OnValidate side=3", "Awake"}));
}

TEST_F(SceneLoaderTest, SetsFieldsByNameResolvesReferencesAndWakesAfterwards) {
    const json doc = json::parse(R"({
      "templates": [{"id": "tmpl", "name": "Zombie", "components": [{"type": "Loaded", "fields": {"count": 7}}]}],
      "objects": [
        {"id": "a", "name": "A", "position": [1, 2], "tag": "Player",
         "components": [{"type": "Loaded", "id": "aL", "fields": {
            "speed": 2.5, "range": [-3, -1], "tint": "#ff000080", "target": "@b", "peer": "@b",
            "points": [9, 10, 11], "presets": [{"mood": "Angry", "clip": "bite"}, {"mood": 0}]}}]},
        {"id": "b", "name": "B", "active": false, "components": [{"type": "Loaded", "fields": {"target": "@tmpl", "speed": 2.5}}]}
      ]})");
    SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    auto* a = r.Get<Loaded>("aL");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->woke_with_fields);
    EXPECT_EQ(a->range, (Vec2{-3, -1}));
    EXPECT_FLOAT_EQ(a->tint.r, 1.0f);
    EXPECT_NEAR(a->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(a->target, r.Object("b"));
    EXPECT_EQ(a->peer.get(), r.Get<Loaded>("b"));
    EXPECT_EQ(a->points, (std::vector<int32_t>{9, 10, 11}));
    ASSERT_EQ(a->presets.size(), 2u);
    EXPECT_EQ(a->presets[0].mood, Mood::Angry);
    EXPECT_EQ(a->presets[0].clip, "bite");
    EXPECT_EQ(r.Object("a")->tag(), "Player");
    EXPECT_EQ(r.Object("a")->position(), (Vec3{1, 2, 0}));
    EXPECT_FALSE(r.Object("b")->activeSelf());
    EXPECT_FALSE(r.Object("tmpl")->activeInHierarchy());
    EXPECT_EQ(r.Get<Loaded>("tmpl")->count, 7);

    const json dumped = DumpFields(*a);
    EXPECT_EQ(dumped["points"], json::parse("[9,10,11]"));
    EXPECT_EQ(dumped["presets"][0]["mood"], "Angry");
}

TEST_F(SceneLoaderTest, MistakesAreReportedAndLeaveNothingBehind) {
    struct Case {
        const char* doc;
        const char* says;
    };
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "unknown component type 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"sped": 1}}]}]})", "unknown field 'sped'"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"target": "@ghost"}}]}]})", "ghost"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"count": 1.5}}]}]})", "whole number"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "used twice"},
        {R"({"objects": [{"prefab": "../../etc/passwd"}]})", "bad prefab name"},
        {R"({"objects": [{"children": [{"components": [{"type": "Loaded", "fields": {"tint": "red"}}]}]}]})", "colour"},
    };
    for (const Case& c : cases) {
        SceneLoadResult r = SceneLoader::LoadJson(scene(), json::parse(c.doc));
        EXPECT_FALSE(r.ok) << c.doc;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_EQ(scene().ObjectCount(), 0u) << c.doc;
    }
}

}  // namespace
