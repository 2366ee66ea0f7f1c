/*
 * Checks the way from a JSON template file to live scene objects, and how bad files are refused.
 * The fixture registers two sample components, writes files into a temporary folder, loads them
 * through an asset catalog and instantiates the result. Mistakes in a file, such as unknown names,
 * wrong values, unresolved paths or too much nesting, already fail in Load, while a referenced
 * object that lacks the wanted component fails in Instantiate. Either way the caller gets null,
 * and the log names the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/log/log.h"
#include "engine/templates/instantiate.h"
#include "tests/support/app_fixture.h"

namespace sample {

enum class Kind { Single, Pile };

class Label : public engine::Behaviour {
public:
    std::string text;
    engine::Color color;
};

// Has a field for each kind of value a template can hold: plain values, an enum, references to a
// component or an object, a list of references, and shared assets.
class Prop : public engine::Behaviour {
public:
    int amount = 0;
    float speed = 0;
    bool spins = false;
    Kind kind = Kind::Single;
    engine::Vector3 offset;
    engine::Ref<Label> label;
    engine::Ref<engine::SceneObject> target;
    std::vector<engine::Ref<engine::Transform>> path;
    std::shared_ptr<engine::TextAsset> data;
    std::shared_ptr<engine::Sprite> icon;

    // Left out of the registered fields, as it is a result and not something a template sets.
    std::string seenInAwake;

protected:
    // Reads another component's field through a reference, so it shows whether both were filled in
    // before Awake ran.
    void Awake() override { seenInAwake = label ? label->text : "no label"; }
};

}  // namespace sample

// These names are what a template writes for the enum and what a dump gives back. An error about a
// wrong name lists them in this order.
template <>
struct engine::EnumNames<sample::Kind> {
    static constexpr std::pair<sample::Kind, std::string_view> values[] = {{sample::Kind::Single, "Single"},
                                                                           {sample::Kind::Pile, "Pile"}};
};

namespace {

using engine::Template;
using sample::Label;
using sample::Prop;

// The registry is global and the fixture calls this for every test, so registering the same types
// again has to work.
void RegisterSamples() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<Label>("Label").Field("text", &Label::text).Field("color", &Label::color);
    registry.Register<Prop>("Prop")
        .Field("amount", &Prop::amount)
        .Field("speed", &Prop::speed)
        .Field("spins", &Prop::spins)
        .Field("kind", &Prop::kind)
        .Field("offset", &Prop::offset)
        .Field("label", &Prop::label)
        .Field("target", &Prop::target)
        .Field("path", &Prop::path)
        .Field("data", &Prop::data)
        .Field("icon", &Prop::icon);
}

class Templates : public test_support::AppFixture {
protected:
    Templates() : catalog(content.Path()) { RegisterSamples(); }

    // Creates the folders on the way, so a key with a slash in it, such as "Props/Money", works
    // too.
    void Write(const std::string& relative, const std::string& text) {
        const auto file = content.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WriteTemplate(const std::string& key, const std::string& json) {
        Write("templates/" + key + ".json", json);
    }
    std::shared_ptr<Template> Load(const std::string& key) { return catalog.Load<Template>(key); }
    // Uses local placement under the parent. Returns null when the template cannot be built, so
    // callers check the pointer before using it.
    engine::SceneObject* Make(const Template& source, engine::Transform* parent = nullptr) {
        return engine::Instantiate(source, Scene(), parent, true, &catalog);
    }

    // Must stay ahead of the catalog, which is built from this folder's path.
    test_support::TempFolder content;
    engine::AssetCatalog catalog;
};

// A reference is a path from the template's own root, and the empty path is the root itself. The
// points lie under an inactive object to show that paths reach those as well. The icon is left
// unset on purpose for the dump test.
constexpr const char* kMoney = R"({
  "name": "Money20",
  "transform": { "localPosition": [0, 0.5, 12], "localEulerAngles": [0, 90, 0], "localScale": [2, 2, 2] },
  "components": [
    { "type": "Prop", "amount": 20, "speed": 1.5, "spins": true, "kind": "Pile", "offset": [1, 2, 3],
      "label": { "ref": "Label" }, "target": { "ref": "" },
      "path": [ { "ref": "Points/A" }, { "ref": "Points/B" } ], "data": { "asset": "economy" } } ],
  "children": [
    { "name": "Label", "components": [ { "type": "Label", "text": "+$20", "color": "#00FF00" } ] },
    { "name": "Points", "active": false, "children": [ { "name": "A" }, { "name": "B" } ] },
    { "name": "Quiet", "components": [ { "type": "Label", "enabled": false } ] } ]
})";

TEST_F(Templates, CopiesCarryTheirFieldsAndPointInsideThemselves) {
    WriteTemplate("Money20", kMoney);
    // The template names this asset in its "data" field.
    Write("text/economy.json", R"({"bill": 50})");
    const auto money = Load("Money20");
    ASSERT_TRUE(money);
    EXPECT_EQ(Load("Money20"), money);  // one object per key

    engine::SceneObject* first = Make(*money);
    // Two copies, as a reference that led back to the template or to the other copy would go
    // unnoticed with one.
    engine::SceneObject* second = Make(*money);
    ASSERT_TRUE(first && second);
    for (engine::SceneObject* copy : {first, second}) {
        const Prop& prop = *copy->GetComponent<Prop>();
        EXPECT_EQ(prop.amount, 20);
        EXPECT_FLOAT_EQ(prop.speed, 1.5f);
        EXPECT_TRUE(prop.spins);
        EXPECT_EQ(prop.kind, sample::Kind::Pile);
        EXPECT_EQ(prop.offset, (engine::Vector3{1, 2, 3}));
        ASSERT_TRUE(prop.label);
        EXPECT_TRUE(prop.label->GetTransform().IsChildOf(copy->GetTransform()));
        EXPECT_EQ(prop.target.Get(), copy);
        ASSERT_EQ(prop.path.size(), 2u);
        EXPECT_EQ(prop.path[1]->Object().Path(), "Money20/Points/B");
        EXPECT_EQ(prop.data->text, R"({"bill": 50})");
        // The root awakes before its children, so the text can only come from fields filled in
        // earlier, not from anything the label did in its own Awake.
        EXPECT_EQ(prop.seenInAwake, "+$20");  // every field is set before the creation handlers
        EXPECT_EQ(prop.label->color, engine::Color::Green());
        EXPECT_FALSE(copy->GetTransform().Find("Points/A")->Object().ActiveInHierarchy());
        EXPECT_FALSE(copy->GetTransform().Find("Quiet")->Object().GetComponent<Label>()->IsEnabled());
        EXPECT_EQ(copy->GetTransform().LocalPosition(), (engine::Vector3{0, 0.5f, 12}));
        EXPECT_EQ(copy->GetTransform().LocalScale(), (engine::Vector3{2, 2, 2}));
    }
    EXPECT_NE(first->GetComponent<Prop>()->label, second->GetComponent<Prop>()->label);

    // The same field table writes values back out, as a state dump does.
    const engine::ComponentType* type =
        engine::ComponentRegistry::Global().TypeOf(*first->GetComponent<Prop>());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "Prop");
    EXPECT_EQ(type->FindField("kind")->write(*first->GetComponent<Prop>()), "Pile");
    // Written out as the path in the scene, starting with the root's name, whereas the template
    // said just "Label".
    EXPECT_EQ(type->FindField("label")->write(*first->GetComponent<Prop>()),
              (nlohmann::json{{"ref", "Money20/Label"}}));
    EXPECT_EQ(type->FindField("data")->write(*first->GetComponent<Prop>()),
              (nlohmann::json{{"asset", "economy"}}));
    // An empty asset field is written as null and is not left out.
    EXPECT_EQ(type->FindField("icon")->write(*first->GetComponent<Prop>()), nullptr);
}

TEST_F(Templates, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    WriteTemplate("Props/Money", kMoney);
    // The money template refers to this asset, so it has to exist although its content does not
    // matter here.
    Write("text/economy.json", "{}");
    // The outer reference reaches into the first copy by its new name, "Left". The nested
    // templates still use the plain path "Label" from their own file.
    WriteTemplate("Track", R"({
      "name": "Track",
      "components": [ { "type": "Prop", "label": { "ref": "Left/Label" } } ],
      "children": [
        { "template": "Props/Money", "name": "Left", "transform": { "localPosition": [-1.5, 0, 4] } },
        { "template": "Props/Money", "name": "Right", "active": false } ]
    })");
    const auto track = Load("Track");
    ASSERT_TRUE(track);
    engine::SceneObject* built = Make(*track);
    ASSERT_TRUE(built);
    engine::Transform* left = built->GetTransform().Find("Left");
    engine::Transform* right = built->GetTransform().Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->LocalPosition(), (engine::Vector3{-1.5f, 0, 4}));
    EXPECT_FALSE(right->Object().ActiveSelf());
    EXPECT_EQ(built->GetComponent<Prop>()->label->Object().Path(), "Track/Left/Label");
    // The path "Label" is resolved from the nested root, so the right copy finds its own label and
    // not the left one.
    EXPECT_EQ(right->Object().GetComponent<Prop>()->label->Object().Path(), "Track/Right/Label");
}

TEST_F(Templates, ParentPlacementIsLocalOrWorld) {
    WriteTemplate("Dot", R"({ "name": "Dot", "transform": { "localPosition": [1, 0, 0] } })");
    engine::Transform& holder = Scene().CreateObject("Holder").GetTransform();
    holder.SetPosition({10, 0, 0});
    const auto dot = Load("Dot");
    // Local placement adds the holder's 10 to the template's 1. With false, the template's
    // position is taken as the world position, whatever the parent.
    EXPECT_EQ(engine::Instantiate(*dot, Scene(), &holder, true, &catalog)->GetTransform().Position(),
              (engine::Vector3{11, 0, 0}));
    EXPECT_EQ(engine::Instantiate(*dot, Scene(), &holder, false, &catalog)->GetTransform().Position(),
              (engine::Vector3{1, 0, 0}));
}

TEST_F(Templates, BadTemplatesAreRefusedNamingTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* error;  // after "<file>: "
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Mony"}]})", "/components/0/type: unknown component type \"Mony\""},
        {R"({"components": [{"type": "Prop", "amont": 3}]})",
         "/components/0/amont: Prop has no field \"amont\""},
        {R"({"components": [{"type": "Prop", "amount": "3"}]})",
         "/components/0/amount: expected a whole number, found \"3\""},
        {R"({"components": [{"type": "Prop", "kind": "Heap"}]})",
         "/components/0/kind: expected one of \"Single\", \"Pile\", found \"Heap\""},
        {R"({"children": [{"components": [{"type": "Prop", "label": {"ref": "Nowhere"}}]}]})",
         "/children/0/components/0/label: reference \"Nowhere\" does not resolve"},
        {R"({"children": [{"template": "Missing"}]})",
         "/children/0/template: template \"Missing\" does not load"},
        {R"({"transform": {"localPosition": [1, 2]}})",
         "/transform/localPosition: expected [x, y, z], found [1,2]"},
        {R"({"nmae": "typo"})", "/: unknown key \"nmae\""},
        {R"({"children": [ {"name": "A",)",
         "line 1, column 29: not valid JSON (syntax error while parsing object key - unexpected end of "
         "input; "
         "expected string literal)"},
        {"{\n  \"components\": [{\"type\": \"Prop\", \"amount\": 1e400}]}",
         "line 2, column 45: not valid JSON (number overflow parsing '1e400')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case, so that a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        WriteTemplate("Bad", c.json);
        // Every case uses the same key, so what the catalog may hold for it is dropped and the
        // file is read again.
        catalog.Unload<Template>("Bad");
        EXPECT_FALSE(Load("Bad"));
        const std::string file = (content.Path() / "templates" / "Bad.json").string();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file + ": " + c.error))
            << (log.Lines().empty() ? "no log" : log.Lines().back().text);
    }
}

// Deep nesting is refused before anything walks the tree: a list field nested as a hostile file does it,
// and children nested a few hundred deep.
TEST_F(Templates, NestingDeeperThanAnySceneIsRefusedWithItsPlace) {
    const auto repeat = [](std::string_view part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += part;
        }
        return text;
    };
    struct Case {
        std::string json;
        std::string error;  // after "<file>: "
    };
    const std::string head = R"({"components": [{"type": "Prop", "offset": )";
    const Case cases[] = {
        {head + repeat("[", 130000) + repeat("]", 130000) + "}]}",
         "line 1, column " + std::to_string(head.size() + 254) + ": nested deeper than 256 levels"},
        {"{\n" + repeat(R"("children": [{)", 400) + repeat("}]", 400) + "}",
         "line 2, column " + std::to_string(14 * 128) + ": nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        engine::LogCapture log;
        WriteTemplate("Deep", c.json);
        catalog.Unload<Template>("Deep");
        EXPECT_FALSE(Load("Deep"));
        const std::string file = (content.Path() / "templates" / "Deep.json").string();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file + ": " + c.error))
            << (log.Lines().empty() ? "no log" : log.Lines().back().text);
    }

    // Strings may hold any brackets, and nesting up to the bound loads.
    WriteTemplate("Deep", R"({"name": ")" + repeat("[", 1000) + R"(", "children": [)" +
                              repeat(R"({"children": [)", 126) + repeat("]}", 126) + "]}");
    // This file is 2 + 2 * 126 = 254 levels deep. Counting the 1000 brackets inside the name would
    // put it far over the limit.
    catalog.Unload<Template>("Deep");
    EXPECT_TRUE(Load("Deep"));
}

// Nested templates multiply: a file of a few kilobytes could otherwise build millions of objects.
TEST_F(Templates, TemplateBuildingMoreObjectsThanAnySceneIsRefusedWithItsPlace) {
    // Repeats an item with commas between, as a JSON array needs them.
    const auto list = [](std::string_view item, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += (i > 0 ? ", " : "") + std::string(item);
        }
        return text;
    };
    WriteTemplate("Row", R"({"children": [)" + list("{}", 199) + "]}");  // 200 objects a copy
    WriteTemplate("Rows", R"({"children": [)" + list(R"({"template": "Row"})", 99) + "]}");
    const auto rows = Load("Rows");
    ASSERT_TRUE(rows);
    // The count covers nested templates in full: the root and 99 rows of 200 make 19801, just
    // within the limit of 20000.
    EXPECT_EQ(rows->objects, 1u + 99 * 200);

    engine::LogCapture log;
    // One row more makes 20001. The count stands at 19801 after 99 rows, so the error names the
    // hundredth, index 99.
    WriteTemplate("TooMany", R"({"children": [)" + list(R"({"template": "Row"})", 100) + "]}");
    EXPECT_FALSE(Load("TooMany"));
    const std::string file = (content.Path() / "templates" / "TooMany.json").string();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             file + ": /children/99: the template builds more than 20000 objects"))
        << (log.Lines().empty() ? "no log" : log.Lines().back().text);
}

// Loading the nested template would need the same file again, without end, so the load has to
// notice the circle and give up. Only the presence of a log line is checked, not its wording.
TEST_F(Templates, TemplateThatIncludesItselfIsRefused) {
    engine::LogCapture log;
    WriteTemplate("Loop", R"({"children": [{"template": "Loop"}]})");
    EXPECT_FALSE(Load("Loop"));
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(Templates, ReferenceToAnObjectWithoutTheComponentBuildsNothing) {
    engine::LogCapture log;
    WriteTemplate("Wrong", R"({
      "name": "Wrong",
      "components": [ { "type": "Prop", "label": { "ref": "Plain" } } ],
      "children": [ { "name": "Plain" } ] })");
    const auto wrong = Load("Wrong");
    // The load succeeds because the path leads to an object; that the object has no Label comes
    // out only when a copy is built.
    ASSERT_TRUE(wrong);
    const int before = Scene().ObjectCount();
    EXPECT_EQ(Make(*wrong), nullptr);
    // A failed build must leave no half-made objects behind in the scene.
    EXPECT_EQ(Scene().ObjectCount(), before);
    const std::string file = (content.Path() / "templates" / "Wrong.json").string();
    // Even at this later stage the message gives the file and the place of the field.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             file + ": /components/0/label: reference \"Plain\" has no Label"));
}

}  // namespace
