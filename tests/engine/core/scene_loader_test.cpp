/*
 * Loads scenes from JSON and checks what comes out: fields set by name, references between objects
 * resolved, and hooks called in the right order. Components list their fields in a Fields method,
 * which serves both loading and dumping, and are found by the type names that the fixture
 * registers. The other half feeds in faulty documents and prefabs and expects a telling error
 * together with an empty scene. Prefabs are read from files written to a test content folder, so
 * these must be in place before the load that names them.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_content.h"

namespace {
using namespace engine;
using nlohmann::json;

enum class Mood { Calm, Angry };
}  // namespace

// Gives the loader the enum's names. It stands outside the unnamed namespace because a
// specialization must be declared in a namespace enclosing its template. The names follow the
// order of the enum's values, since a value is also its index: Angry is 1 and names_array[1]. A
// new Mood needs a name here and a higher count.
template <>
struct engine::EnumNames<Mood> {
    static constexpr const char* const names_array[] = {"Calm", "Angry"};
    static constexpr const char* const* names = names_array;
    static constexpr int count = 2;
};

namespace {

// A plain struct, not a component: with a Fields method of its own it can be an element of a list
// field.
struct Preset {
    Mood mood = Mood::Calm;
    std::string clip;
    void Fields(FieldVisitor& v) {
        v.Field("mood", mood);
        v.Field("clip", clip);
    }
};

// One field for each kind of value the loader is tested with: numbers, vector, colour, references
// to an object and to a component, and lists of numbers and of structs.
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
    // Notes whether the fields were already in place on waking. 2.5 differs from the default of 1,
    // so it can only have come from the document, and target shows that references were resolved
    // by then too.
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
    // Writes the side as it is at that moment: "side=0" would mean that validation ran before the
    // fields were set. The cast drops the decimals to_string would add.
    void OnValidate() override { heard.push_back("OnValidate side=" + std::to_string(static_cast<int>(side))); }
    void Awake() override { heard.push_back("Awake"); }
    void Fields(FieldVisitor& v) override { v.Field("side", side); }
};

struct SceneLoaderTest : testing_support::EngineTest {
    SceneLoaderTest() {
        // The "type" strings in the documents are looked up among these names, so this comes
        // before any load.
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
    // A template is validated like any other object but stays inactive, so it has no Awake entry.
    EXPECT_EQ(r.Get<Validated>("cell")->heard, (std::vector<std::string>{"OnValidate side=2"}));
    EXPECT_EQ(r.Get<Validated>("board")->heard, (std::vector<std::string>{"OnValidate side=3", "Awake"}));
}

TEST_F(SceneLoaderTest, SetsFieldsByNameResolvesReferencesAndWakesAfterwards) {
    // Object a refers to b, which comes later in the document, so references can be resolved only
    // once all objects exist. The same "@b" gives the object for target and its Loaded component
    // for peer.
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
    // Found by the component's own id, "aL"; below, "b" and "tmpl" are object ids and give the
    // component on that object.
    auto* a = r.Get<Loaded>("aL");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->woke_with_fields);
    EXPECT_EQ(a->range, (Vec2{-3, -1}));
    EXPECT_FLOAT_EQ(a->tint.r, 1.0f);
    // The last two digits of the colour are its alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(a->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(a->target, r.Object("b"));
    EXPECT_EQ(a->peer.get(), r.Get<Loaded>("b"));
    EXPECT_EQ(a->points, (std::vector<int32_t>{9, 10, 11}));
    ASSERT_EQ(a->presets.size(), 2u);
    EXPECT_EQ(a->presets[0].mood, Mood::Angry);
    EXPECT_EQ(a->presets[0].clip, "bite");
    EXPECT_EQ(r.Object("a")->tag(), "Player");
    // The document gives two coordinates, and z becomes 0.
    EXPECT_EQ(r.Object("a")->position(), (Vec3{1, 2, 0}));
    EXPECT_FALSE(r.Object("b")->activeSelf());
    // Nothing in the document switches the template off; being a template is enough.
    EXPECT_FALSE(r.Object("tmpl")->activeInHierarchy());
    EXPECT_EQ(r.Get<Loaded>("tmpl")->count, 7);

    const json dumped = DumpFields(*a);
    EXPECT_EQ(dumped["points"], json::parse("[9,10,11]"));
    // Enums are dumped by name, although the document may also give them as a number, as the
    // second preset does with 0.
    EXPECT_EQ(dumped["presets"][0]["mood"], "Angry");
}

TEST_F(SceneLoaderTest, MistakesAreReportedAndLeaveNothingBehind) {
    struct Case {
        const char* doc;
        const char* says;
    };
    // Each document has one mistake, paired with a fragment its message must contain. The large
    // numbers are ones that a plain conversion would turn into valid values: 4294967296 is 2^32
    // and would become 0, which is Calm, and 18446744073709551615 is 2^64 - 1 and would become -1.
    // 1e39 lies beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "unknown component type 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"sped": 1}}]}]})", "unknown field 'sped'"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"target": "@ghost"}}]}]})", "ghost"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"count": 1.5}}]}]})", "whole number"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "used twice"},
        {R"({"objects": [{"prefab": "../../etc/passwd"}]})", "bad prefab name"},
        {R"({"objects": [{"children": [{"components": [{"type": "Loaded", "fields": {"tint": "red"}}]}]}]})", "colour"},
        // Numbers beyond what the fields hold are refused, not cut down to something else.
        {R"({"objects": [{"layer": 1e30}]})", "layer"},
        {R"({"objects": [{"layer": 40}]})", "layer"},
        {R"({"objects": [{"position": [1e39, 0]}]})", "too large"},
        {R"({"objects": [{"rotation": -1e39}]})", "too large"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"speed": 1e39}}]}]})", "too large"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"range": [0, 1e300]}}]}]})", "too large"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"presets": [{"mood": 4294967296}]}}]}]})",
         "32-bit"},
        {R"({"objects": [{"components": [{"type": "Loaded", "fields": {"count": 18446744073709551615}}]}]})",
         "32-bit"},
        {R"({"objects": [{"prefab": 3}]})", "should name a prefab"},
    };
    for (const Case& c : cases) {
        SceneLoadResult r = SceneLoader::LoadJson(scene(), json::parse(c.doc));
        EXPECT_FALSE(r.ok) << c.doc;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // Objects made before the mistake was met must be gone again. The cases share one scene,
        // so a leftover would also spoil the counts after it.
        EXPECT_EQ(scene().ObjectCount(), 0u) << c.doc;
    }
}

// Prefabs come from files anyone can edit: one that holds itself, a chain deeper than any real scene,
// or a few prefabs that multiply into millions of objects are refused with the chain that did it.
TEST_F(SceneLoaderTest, PrefabsThatHoldThemselvesOrMultiplyWithoutEndAreRefusedByName) {
    testing_support::TestContent content;
    content.Write("prefabs/loop.json", R"({"prefab": "loop"})");
    content.Write("prefabs/ping.json", R"({"name": "Ping", "children": [{"prefab": "pong"}]})");
    content.Write("prefabs/pong.json", R"({"name": "Pong", "children": [{"prefab": "ping"}]})");
    // Four copies of the one below at each of 8 steps: 4^8 objects.
    for (int i = 0; i < 8; ++i) {
        // fan0 holds four of fan1, and so on down to fan8, which is empty. That makes 65536
        // objects at the lowest step alone, well over the limit of 20000, from nine tiny files and
        // only nine levels deep, so the depth limit is not what stops it.
        const std::string next = "{\"prefab\": \"fan" + std::to_string(i + 1) + "\"}";
        content.Write("prefabs/fan" + std::to_string(i) + ".json",
                      "{\"children\": [" + next + "," + next + "," + next + "," + next + "]}");
    }
    content.Write("prefabs/fan8.json", "{}");
    std::string deep = "{}";
    // Built from the inside out: deep20 is written as an empty object, and each pass then wraps
    // the prefab just written as the child of the next one up. After the loop the text holds deep1
    // and is saved as deep0, giving a chain of 21 prefabs, past the limit of 16.
    for (int i = 20; i > 0; --i) {
        content.Write("prefabs/deep" + std::to_string(i) + ".json", deep);
        deep = "{\"children\": [{\"prefab\": \"deep" + std::to_string(i) + "\"}]}";
    }
    content.Write("prefabs/deep0.json", deep);
    // Holds itself as a child, beside an innocent empty sibling, whereas loop names itself at its
    // very top.
    content.Write("prefabs/holder.json", R"({"name": "Holder", "children": [{"prefab": "holder"}, {}]})");
    content.Write("prefabs/pair.json", R"({"children": [{"prefab": "leaf"}, {"prefab": "leaf"}]})");
    content.Write("prefabs/leaf.json", R"({"name": "Leaf"})");

    struct Case {
        const char* prefab;
        const char* says;
    };
    // The message must show the chain of prefabs that led to the refusal. For fan0 and deep0 just
    // the start of the chain is compared.
    const Case cases[] = {
        {"loop", "prefab 'loop' holds itself (prefabs loop -> loop)"},
        {"ping", "prefab 'ping' holds itself (prefabs ping -> pong -> ping)"},
        {"holder", "(prefabs holder -> holder)"},
        {"fan0", "more than 20000 objects (prefabs fan0 -> "},
        {"deep0", "prefabs nest deeper than 16 (prefabs deep0 -> deep1 -> "},
    };
    for (const Case& c : cases) {
        // json::array is spelled out so that the list stays a list: nlohmann's braces turn a list
        // of string-keyed pairs into an object. The result is {"objects": [{"prefab": "loop"}]}
        // for the first case.
        const json doc = {{"objects", json::array({{{"prefab", c.prefab}}})}};
        SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
        EXPECT_FALSE(r.ok) << c.prefab;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_EQ(scene().ObjectCount(), 0u) << c.prefab;
    }

    // The same prefab twice side by side is no cycle.
    SceneLoadResult pair = SceneLoader::LoadJson(scene(), json::parse(R"({"objects": [{"prefab": "pair"}]})"));
    ASSERT_TRUE(pair.ok) << pair.error;
    // The pair itself and its two leaves. A check that refused any name seen before, and not just
    // one still open further up the chain, would fail here.
    EXPECT_EQ(scene().ObjectCount(), 3u);
}

}  // namespace
