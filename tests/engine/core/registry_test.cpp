/*
 * Checks the run-time descriptions that let component fields be found and written by name, without
 * knowing the C++ type. The fixture registers a small family of types: a base component, a nested
 * struct, an enum, and a component that uses them along with references and an asset. One test
 * reads the descriptions, and the other writes through them and then looks at the real members.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::core;
using parking::testing::WorldFixture;

class Picture : public Asset {
 public:
  // Ends up as the assetKind of the picture field's type description.
  static constexpr const char* kAssetKind = "Texture";
};

// The values must agree with the name and number pairs given to registerEnum().
enum class Mode { Auto = 0, Custom = 1, FromHd = 2 };

struct Inner {
  float speed = 4.0f;
  Mode mode = Mode::Auto;
  std::vector<int> ids;
};

class Base : public Component {
 public:
  int baseValue = 7;
};

class Sample : public Base {
 public:
  bool flag = true;
  float precision = 0.28f;
  std::string label = "x";
  Color tint{0.5f, 0.5f, 0.5f, 1.0f};
  Inner inner;
  std::vector<Inner> list;
  Ref<Transform> target;
  Ref<Sample> other;
  std::shared_ptr<Picture> picture;
  void update() override {}
};

class RegistryTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    registerComponent<Base>("Base").field("baseValue", &Base::baseValue);
    registerStruct<Inner>("Sample/Inner").field("speed", &Inner::speed).field("mode", &Inner::mode).field("ids", &Inner::ids);
    // Inner already has a field of this enum when its values are registered here. Its description
    // still shows all three, so a struct may be registered ahead of its enum.
    registerEnum<Mode>("Sample/Mode", {{"Auto", 0}, {"Custom", 1}, {"FromHd", 2}});
    // Naming the base is what lets findField("baseValue") succeed on Sample, which does not list
    // that field itself.
    registerComponent<Sample>("Sample")
        .base<Base>()
        .field("flag", &Sample::flag)
        .field("precision", &Sample::precision)
        .field("label", &Sample::label)
        .field("tint", &Sample::tint)
        .field("inner", &Sample::inner)
        .field("list", &Sample::list)
        .field("target", &Sample::target)
        .field("other", &Sample::other)
        .field("picture", &Sample::picture);
  }
};

TEST_F(RegistryTest, DescribesFieldsAndTheirKinds) {
  const ComponentType* t = ComponentRegistry::instance().find("Sample");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->hooks & kHookUpdate);
  struct Case { const char* name; FieldKind kind; };
  for (Case c : {Case{"baseValue", FieldKind::Int}, {"flag", FieldKind::Bool}, {"precision", FieldKind::Float},
                 {"label", FieldKind::String}, {"tint", FieldKind::Color}, {"inner", FieldKind::Struct},
                 {"list", FieldKind::Array}, {"target", FieldKind::ObjectRef}, {"picture", FieldKind::Asset}}) {
    const FieldInfo* f = t->findField(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->type->kind, c.kind) << c.name;
  }
  const TypeInfo* inner = t->findField("inner")->type;
  EXPECT_EQ(inner->name, "Sample/Inner");
  EXPECT_EQ(inner->findField("mode")->type->enumValues.size(), 3u);
  // Compared by pointer: the array's element and the plain inner field share a single description
  // of the struct.
  EXPECT_EQ(t->findField("list")->type->element, inner);
  EXPECT_EQ(t->findField("picture")->type->assetKind, "Texture");
}

TEST_F(RegistryTest, WritesFieldsThroughTheDescriptions) {
  const ComponentType* t = ComponentRegistry::instance().find("Sample");
  GameObject* go = GameObject::create("s");
  // The cast is valid because the description was looked up under "Sample", so the component that
  // addTo() makes is a Sample.
  auto* s = static_cast<Sample*>(t->addTo(*go));
  EXPECT_FLOAT_EQ(s->precision, 0.28f);  // defaults from the constructor
  // access() is given this untyped pointer and returns the address of the field. Nothing checks
  // the cast that follows, so it must match the field's real type.
  void* self = t->self(s);
  *static_cast<int*>(t->findField("baseValue")->access(self)) = 11;
  EXPECT_EQ(s->baseValue, 11);

  const FieldInfo* list = t->findField("list");
  void* arr = list->access(self);
  // Resized first, so that element 1 exists. The element then plays the part of the object: its
  // address goes to access() on a field of the element type.
  list->type->arrayResize(arr, 2);
  void* second = list->type->arrayAt(arr, 1);
  const FieldInfo* mode = list->type->element->findField("mode");
  mode->type->setEnum(mode->access(second), 2);
  EXPECT_EQ(s->list[1].mode, Mode::FromHd);

  const FieldInfo* target = t->findField("target");
  // Turns a game object into whatever the field refers to, here the object's transform.
  Object* resolved = target->type->refFromGameObject(*go);
  EXPECT_EQ(resolved, &go->transform());
  target->type->setRef(target->access(self), resolved);
  EXPECT_EQ(s->target.get(), &go->transform());
  const FieldInfo* other = t->findField("other");
  // setRef() takes a plain Object, so refAccepts() is how to learn beforehand whether the type
  // fits.
  EXPECT_FALSE(other->type->refAccepts(&go->transform()));
  EXPECT_TRUE(other->type->refAccepts(s));

  const FieldInfo* picture = t->findField("picture");
  EXPECT_TRUE(picture->type->setAsset(picture->access(self), std::make_shared<Picture>()));
  EXPECT_NE(s->picture, nullptr);
}

}  // namespace
