// Field values of every kind read from scene files, and the problems reported for wrong ones.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/scene/scene_fixture.h"

namespace scene_test {
namespace {

using FieldValuesTest = SceneFixture;

// One field of Sample, the JSON text written for it, and a check on the component that was read.
struct ValueCase {
  const char* field;
  const char* json;
  std::function<void(const Sample&)> check;
};

// The quaternions q and -q describe the same turn, so the sign of the dot product is dropped. A
// value of 0.9999 allows about 1.6 degrees between the two rotations.
bool near(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::dot(a, b)) > 0.9999f; }

// All cases go into the fields of a single component, so this also shows that the kinds of value
// do not disturb each other. A new case needs a field name not yet in the table, since the names
// become keys of one JSON object.
TEST_F(FieldValuesTest, ReadsEveryKindOfValue) {
  // Colour text is read in pairs of hex digits: ff800040 gives ff = 255, 80 = 128, 00 = 0 and 40 =
  // 64, each divided by 255, with alpha last. Enum values may be given by name or by number.
  const std::vector<ValueCase> cases = {
      {"flag", "true", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
      {"count", "-42", [](const Sample& s) { EXPECT_EQ(s.count, -42); }},
      {"speed", "2", [](const Sample& s) { EXPECT_FLOAT_EQ(s.speed, 2.0f); }},
      {"label", R"("Hallo Welt")", [](const Sample& s) { EXPECT_EQ(s.label, "Hallo Welt"); }},
      {"size", "[3, 4.5]", [](const Sample& s) { EXPECT_EQ(s.size, Vector2(3.0f, 4.5f)); }},
      {"offset", "[1, 2, 3]", [](const Sample& s) { EXPECT_EQ(s.offset, Vector3(1.0f, 2.0f, 3.0f)); }},
      {"turn", "[10, 90, 5]", [](const Sample& s) { EXPECT_TRUE(near(s.turn, Quaternion::euler(10, 90, 5))); }},
      {"tint", R"("#ff800040")",
       [](const Sample& s) { EXPECT_EQ(s.tint, Color(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f)); }},
      {"inset", "[1, 2, 30, 40]", [](const Sample& s) { EXPECT_EQ(s.inset, Rect(1.0f, 2.0f, 30.0f, 40.0f)); }},
      {"curve", R"({"keys": [[1, 10], [0, 0, 0.5, 2]]})",
       [](const Sample& s) {
         ASSERT_EQ(s.curve.keys().size(), 2u);
         EXPECT_EQ(s.curve.keys()[0], (Keyframe{0.0f, 0.0f, 0.5f, 2.0f}));  // sorted by time
         // A key of two numbers is time and value, and its tangents become 0. A key of four
         // numbers gives the tangents too.
         EXPECT_EQ(s.curve.keys()[1], (Keyframe{1.0f, 10.0f, 0.0f, 0.0f}));
       }},
      {"anchor", R"("BottomRight")", [](const Sample& s) { EXPECT_EQ(s.anchor, Anchor::BottomRight); }},
      {"unnamed", "2", [](const Sample& s) { EXPECT_EQ(s.unnamed, Unnamed::Third); }},
      {"inner", R"({"anchor": 1, "ids": [4, 5]})",
       [](const Sample& s) {
         // The number 1 stands for the same value as the name TopLeft would.
         EXPECT_EQ(s.inner.anchor, Anchor::TopLeft);
         EXPECT_EQ(s.inner.ids, (std::vector<int>{4, 5}));
         EXPECT_FLOAT_EQ(s.inner.speed, 4.0f);  // not named: stays at its default
       }},
      {"list", R"([{"speed": 1}, {}, {"anchor": "Center", "ids": [7]}])",
       [](const Sample& s) {
         ASSERT_EQ(s.list.size(), 3u);
         EXPECT_FLOAT_EQ(s.list[0].speed, 1.0f);
         // An empty object still adds an element, with each field at its default.
         EXPECT_FLOAT_EQ(s.list[1].speed, 4.0f);
         EXPECT_EQ(s.list[2].ids, std::vector<int>{7});
       }},
      {"weights", "[]", [](const Sample& s) { EXPECT_TRUE(s.weights.empty()); }},
      {"picture", R"("UI/Global/fallback")",
       [](const Sample& s) {
         ASSERT_NE(s.picture, nullptr);
         EXPECT_EQ(s.picture->name(), "UI/Global/fallback");
       }},
      {"pictures", R"([{"asset": "UI/Global/fallback"}, null, "UI/other"])",
       [](const Sample& s) {
         // An asset may be given as a plain path or as an object with the key "asset". A null
         // keeps its slot, so the entries after it do not move up.
         ASSERT_EQ(s.pictures.size(), 3u);
         EXPECT_EQ(s.pictures[0].get(), s.picture.get());  // one asset per path
         EXPECT_EQ(s.pictures[1], nullptr);
         EXPECT_EQ(s.pictures[2]->name(), "UI/other");
       }},
  };
  std::string fields;
  // Builds text such as "flag": true, "count": -42 with a comma before each entry but the first.
  for (const ValueCase& c : cases) fields += std::string(fields.empty() ? "" : ", ") + "\"" + c.field + "\": " + c.json;
  // The asset files must exist before the load, or the picture fields would be reported as missing
  // assets. They can be empty because the checks look at names and identity only.
  write("UI/Global/fallback.tex", "");
  write("UI/other.tex", "");
  writeScene("values", R"({"objects": [{"name": "Holder", "components": [{"type": "Sample", "fields": {)" + fields +
                           "}}]}]}");

  ASSERT_TRUE(load("values"));
  // Compared with an empty list rather than tested for emptiness, so that a failure prints the
  // messages.
  EXPECT_EQ(errors(), std::vector<std::string>{});
  const Sample* s = component<Sample>("Holder");
  ASSERT_NE(s, nullptr);
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.field);
    c.check(*s);
  }
}

// Three numbers or six hex digits leave alpha out, and it then becomes 1.
TEST_F(FieldValuesTest, ColoursAcceptArraysAndShortHex) {
  writeScene("colours", R"({"objects": [
    {"name": "A", "components": [{"type": "Sample", "fields": {"tint": [0.1, 0.2, 0.3]}}]},
    {"name": "B", "components": [{"type": "Sample", "fields": {"tint": [0.1, 0.2, 0.3, 0.4]}}]},
    {"name": "C", "components": [{"type": "Sample", "fields": {"tint": "#00ff00"}}]}]})");
  ASSERT_TRUE(load("colours"));
  EXPECT_EQ(component<Sample>("A")->tint, Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(component<Sample>("B")->tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(component<Sample>("C")->tint, Color::green());
}

// A wrong value for one field, the start of the message it must cause, and a test that the field
// was left alone.
struct ProblemCase {
  const char* field;
  const char* json;
  // Only the part after the field name, and it may stop early, since the comparison looks at the
  // beginning of the message.
  const char* message;
  std::function<bool(const Sample&)> keptDefault;
};

// Each wrong value is named with file, object and field, and the field keeps its default while
// the rest of the component is still read.
TEST_F(FieldValuesTest, WrongValuesAreReportedAndKeepTheirDefaults) {
  // An untouched Sample supplies the defaults to compare with. The lambdas hold it by reference,
  // so it has to stay declared before the table and outlive it.
  const Sample d;
  // Several values are wrong by a narrow margin: 1e300 fits a double but not a float, "#12345" is
  // one digit short of a colour, and a curve key of three numbers is neither the short nor the
  // long form. A curve may also be a bare list of [x, y] points, which brings two messages of its
  // own. The unknown field has no default to compare, so its check is always true.
  const std::vector<ProblemCase> cases = {
      {"flag", "1", "expected true or false", [&](const Sample& s) { return s.flag == d.flag; }},
      {"count", "1.5", "expected a whole number", [&](const Sample& s) { return s.count == d.count; }},
      {"speed", R"("fast")", "expected a number", [&](const Sample& s) { return s.speed == d.speed; }},
      {"label", "7", "expected a string", [&](const Sample& s) { return s.label == d.label; }},
      {"size", "[1, 2, 3]", "expected [x, y]", [&](const Sample& s) { return s.size == d.size; }},
      {"offset", R"({"x": 1})", "expected [x, y, z]", [&](const Sample& s) { return s.offset == d.offset; }},
      {"turn", "[0, 0, 0, 1]", "expected Euler angles [x, y, z] in degrees",
       [&](const Sample& s) { return s.turn == d.turn; }},
      {"tint", R"("#12345")", "expected a colour [r, g, b, a] or \"#rrggbbaa\"",
       [&](const Sample& s) { return s.tint == d.tint; }},
      {"inset", "[1, 2]", "expected [x, y, width, height]", [&](const Sample& s) { return s.inset == d.inset; }},
      {"curve", R"({"keys": [[0, 1, 2]]})", "expected {\"keys\": [[time, value, inTangent, outTangent], ...]}",
       [&](const Sample& s) { return s.curve == d.curve; }},
      {"curve", "[[0, 1]]", "expected at least two [x, y] points", [&](const Sample& s) { return s.curve == d.curve; }},
      {"curve", "[[0, 1], [2]]", "expected a list of [x, y] points", [&](const Sample& s) { return s.curve == d.curve; }},
      {"speed", "1e300", "expected a number", [&](const Sample& s) { return s.speed == d.speed; }},
      {"anchor", R"("Middle")", "unknown value 'Middle' of Sample/Anchor",
       [&](const Sample& s) { return s.anchor == d.anchor; }},
      {"unnamed", "true", "expected a value name or number of", [&](const Sample& s) { return s.unnamed == d.unnamed; }},
      {"inner", "[]", "expected an object with the fields of Sample/Inner",
       [&](const Sample& s) { return s.inner.speed == d.inner.speed; }},
      {"weights", "3", "expected an array", [&](const Sample& s) { return s.weights == d.weights; }},
      {"target", "42", "expected a path of object names or \"#id\"", [](const Sample& s) { return !s.target; }},
      {"pivot", R"("Nowhere/Else")", "unresolved reference 'Nowhere/Else'", [](const Sample& s) { return !s.pivot; }},
      {"peer", R"("#nobody")", "unresolved reference '#nobody'", [](const Sample& s) { return !s.peer; }},
      {"picture", R"("UI/missing")", "missing asset 'UI/missing' (Texture)", [](const Sample& s) { return !s.picture; }},
      {"clip", R"("Sounds/horn")", "no loader for assets of kind 'Recording'", [](const Sample& s) { return !s.clip; }},
      {"spawn", R"({"path": "Prefabs/x"})", "expected a resource path or {\"asset\": path}",
       [](const Sample& s) { return !s.spawn; }},
      {"nosuch", "1", "unknown field", [](const Sample&) { return true; }},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.field);
    log_->clear();
    // Together with the cleared log this separates the cases, so the single error expected below
    // belongs to this case alone.
    restart();
    // A good value after the bad one shows that reading went on.
    const bool onCount = std::string(c.field) == "count";
    // The case that breaks count cannot use count as its good value, because the key would stand
    // twice in one object. It sets the label instead.
    const char* after = onCount ? R"("label": "went on")" : R"("count": 9)";
    // The component sits on a child object, so the message has to give the whole path,
    // Holder/Item, and not just the name.
    writeScene("problem", std::string(R"({"objects": [{"name": "Holder", "children": [{"name": "Item",
        "components": [{"type": "Sample", "fields": {")") + c.field + "\": " + c.json + ", " + after + "}}]}]}]}");
    // A wrong field is reported but does not fail the load.
    ASSERT_TRUE(load("problem"));
    const Sample* s = component<Sample>("Holder/Item");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(onCount ? s->label == "went on" : s->count == 9);
    EXPECT_TRUE(c.keptDefault(*s));
    ASSERT_EQ(errors().size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix test. For the first case the message must begin with: Scenes/problem.json: object
    // 'Holder/Item', Sample.flag: expected true or false.
    EXPECT_EQ(errors()[0].rfind(std::string("Scenes/problem.json: object 'Holder/Item', Sample.") + c.field + ": " +
                                    c.message, 0), 0u)
        << errors()[0];
  }
}

// The place in a message is built up on the way down, with a dot for each record field and an
// index from 0 for each array element. The second track's bad name is thus tracks[1].Name.
TEST_F(FieldValuesTest, ProblemsInsideRecordsAndArraysNameTheirPlace) {
  writeScene("nested", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {
      "tracks": [{"Name": "one"}, {"Name": 2, "inner": {"anchor": 9}}],
      "inner": {"sped": 1},
      "list": [{"ids": [1, "two", 3]}]}}]}]})");
  ASSERT_TRUE(load("nested"));
  // The list is compared as a whole, so the number of errors and their order, which follows the
  // file, are part of the expectation.
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "Scenes/nested.json: object 'A', Sample.tracks[1].Name: expected a string",
                          "Scenes/nested.json: object 'A', Sample.tracks[1].inner.anchor: no value 9 in Sample/Anchor",
                          "Scenes/nested.json: object 'A', Sample.inner.sped: unknown field",
                          "Scenes/nested.json: object 'A', Sample.list[0].ids[1]: expected a whole number",
                      }));
  const Sample* s = component<Sample>("A");
  // The track with two wrong values is kept, with its own fields at their defaults.
  ASSERT_EQ(s->tracks.size(), 2u);
  EXPECT_EQ(s->tracks[0].Name, "one");
  EXPECT_EQ(s->tracks[1].Name, "");
  EXPECT_EQ(s->tracks[1].inner.anchor, Anchor::Center);
  EXPECT_EQ(s->list[0].ids, (std::vector<int>{1, 0, 3}));  // the bad element keeps its place
}

// A mistake in the structure around the fields, with the one message it must cause.
struct StructureCase {
  const char* name;
  // Placed between the brackets of the scene's objects array, so it need not be an object at all.
  const char* objects;
  // The complete message, unlike in ProblemCase, so a change of wording must be made here too.
  const char* message;
};

TEST_F(FieldValuesTest, StructureProblemsNameFileAndObject) {
  // When there is no name to give, the message falls back on an index: components[0] for a type
  // that is unknown, objects[0] for a 7 where an object belongs. Layer 32 is the first number past
  // the range 0 to 31. A repeated id is blamed on the second object that uses it, here the child
  // A/B.
  const std::vector<StructureCase> cases = {
      {"unknown component", R"({"name": "A", "components": [{"type": "Nope"}]})",
       "Scenes/s.json: object 'A', components[0]: unknown component type 'Nope'"},
      {"component key", R"({"name": "A", "components": [{"type": "Marker", "feilds": {}}]})",
       "Scenes/s.json: object 'A', Marker: unknown key 'feilds'"},
      {"object key", R"({"name": "A", "chidren": []})", "Scenes/s.json: object 'A': unknown key 'chidren'"},
      {"layer name", R"({"name": "A", "layer": "Nope"})", "Scenes/s.json: object 'A', layer: unknown layer 'Nope'"},
      {"layer number", R"({"name": "A", "layer": 32})",
       "Scenes/s.json: object 'A', layer: expected a layer name or a number from 0 to 31"},
      {"active", R"({"name": "A", "active": "no"})", "Scenes/s.json: object 'A', active: expected true or false"},
      {"transform", R"({"name": "A", "transform": {"position": [1, 2]}})",
       "Scenes/s.json: object 'A', transform.position: expected [x, y, z]"},
      {"twice", R"({"name": "A", "id": "x", "children": [{"name": "B", "id": "x"}]})",
       "Scenes/s.json: object 'A/B', id: the id 'x' is used twice"},
      {"not an object", R"(7)", "Scenes/s.json: objects[0]: expected an object"},
      {"enabled", R"({"name": "A", "components": [{"type": "Marker", "enabled": 0}]})",
       "Scenes/s.json: object 'A', Marker.enabled: expected true or false"},
  };
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.name);
    log_->clear();
    restart();
    writeScene("s", std::string(R"({"objects": [)") + c.objects + "]}");
    // Even a scene whose only object is unusable counts as loaded, and the problem shows up in the
    // log alone.
    ASSERT_TRUE(load("s"));
    EXPECT_EQ(errors(), std::vector<std::string>{c.message});
  }
}

TEST_F(FieldValuesTest, ObjectKeysSetNameTagLayerActivityAndPlacement) {
  // Has to come before the load, because the scene names this layer and an unknown name would be
  // reported as an error.
  Layers::setName(8, "Player");
  writeScene("keys", R"({"objects": [
    {"name": "A", "tag": "Music", "layer": "Player", "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [{"name": "B", "layer": 4}]}]})");
  ASSERT_TRUE(load("keys"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
  GameObject* a = find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Music");
  EXPECT_EQ(a->layer(), 8);
  // A is inactive and is still found by its path.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(near(a->transform().localRotation(), Quaternion::euler(0, 90, 0)));
  EXPECT_EQ(a->transform().localScale(), Vector3(2.0f, 2.0f, 2.0f));
  GameObject* b = find("A/B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->layer(), 4);
  // B is not switched off itself, but it is inactive in the hierarchy because its parent is.
  EXPECT_FALSE(b->activeInHierarchy());
  // The tag of the parent, "Music", does not pass to the child.
  EXPECT_EQ(b->tag(), "Untagged");
}

}  // namespace
}  // namespace scene_test
