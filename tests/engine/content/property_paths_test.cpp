/*
 * Checks how nested members are listed, read and written by text paths whose keys are joined with
 * "=>". The same paths lead through script tables, through list positions counted from 1, and
 * through the bound properties of engine objects. GetProperties produces paths in the form that
 * GetScriptPropValue and SetScriptPropValue take, and the last test passes such paths to the
 * object state wrapper, which writes changes back on Update. Tests on plain records need no engine
 * fixture; those on components do.
 */
#include "engine/content/property_paths.h"

#include <gtest/gtest.h>

#include <map>

#include "core/object_model.h"
#include "core/state/object_state_wrapper.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine_fixture.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using value::Bool;
using value::Int;
using value::Value;

// Pushes in the order given, so the first item lands at position 1, the number a path uses for it.
value::TablePtr List(std::initializer_list<Value> items) {
  auto t = value::Table::Make();
  for (const Value& v : items) t->push(v);
  return t;
}

// Sets the members in the order written. The listing tests rely on this, because they expect paths
// in member order.
value::TablePtr Record(std::initializer_list<std::pair<const char*, Value>> entries) {
  auto t = value::Table::Make();
  for (const auto& [k, v] : entries) t->rawset(k, v);
  return t;
}

// Turns a list of path texts into a vector that can be compared at once. Each entry must be a
// string, since the result of asString is dereferenced directly.
std::vector<std::string> Texts(const value::TablePtr& list) {
  std::vector<std::string> out;
  for (std::int64_t i = 1; i <= list->length(); ++i) out.push_back(*list->rawget(i).asString());
  return out;
}

// Returns the message of a value::Error, or a fixed text when the call succeeds, so a call that
// wrongly passes shows up as a readable mismatch. Other exception types are not caught here.
std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const value::Error& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(PropertyPaths, ListsMembersOfAKindDepthFirstInMemberOrder) {
  Value content(
      Record({{"visible", Bool(true)},
              {"flags", Value(List({Bool(true), Bool(false)}))},
              {"name", Value("sparkle")},
              {"aniEntityArray", Value(List({Value(Record({{"Play", Bool(false)}, {"speed", Int(2)}})),
                                             Value(Record({{"Play", Bool(true)}}))}))},
              {"scale", value::Num(1.5)}}));
  // A table is entered at the place where it stands among the members: both flags come before the
  // animation entries, and the second entry's Play becomes "aniEntityArray=>2=>Play". Members of
  // other kinds leave no trace in the list.
  EXPECT_EQ(Texts(GetProperties(content, "boolean")),
            (std::vector<std::string>{"visible", "flags=>1", "flags=>2", "aniEntityArray=>1=>Play",
                                      "aniEntityArray=>2=>Play"}));
  // Integers and floating values both count as "number", so speed (2) and scale (1.5) are listed
  // together.
  EXPECT_EQ(Texts(GetProperties(content, "number")),
            (std::vector<std::string>{"aniEntityArray=>1=>speed", "scale"}));
  EXPECT_EQ(Texts(GetProperties(content, "string")), (std::vector<std::string>{"name"}));
  // No match gives an empty list, not an absent value.
  EXPECT_EQ(GetProperties(Value(Record({{"n", Int(1)}})), "boolean")->length(), 0);
  EXPECT_EQ(ContentPaths::SEP, "=>");
}

TEST(PropertyPaths, ReadAndWriteByPathIncludingListPositions) {
  auto flags = List({Bool(true), Bool(false)});
  auto second = Record({{"Play", Bool(true)}});
  Value content(
      Record({{"flags", Value(flags)},
              {"aniEntityArray", Value(List({Value(Record({{"Play", Bool(false)}})), Value(second)}))}}));

  EXPECT_EQ(GetScriptPropValue(glimmora::testing::Classes(), content, "flags=>2"), Bool(false));
  EXPECT_EQ(GetScriptPropValue(glimmora::testing::Classes(), content, "aniEntityArray=>2=>Play"), Bool(true));
  EXPECT_EQ(GetScriptPropValue(glimmora::testing::Classes(), content, ""), content);
  // A missing last key reads as absent, whether it is a position past the end of the list or an
  // unknown name. It becomes an error only when the path tries to go on through it.
  EXPECT_TRUE(GetScriptPropValue(glimmora::testing::Classes(), content, "flags=>3").isAbsent());
  EXPECT_TRUE(GetScriptPropValue(glimmora::testing::Classes(), content, "missing").isAbsent());

  SetScriptPropValue(glimmora::testing::Classes(), content, "aniEntityArray=>2=>Play", Bool(false));
  // Checked on the record itself and not by path, so a mistake shared by reading and writing would
  // still show.
  EXPECT_EQ(second->rawget("Play"), Bool(false));
  // The last key is a list position: the write goes into the list, where the read finds it.
  SetScriptPropValue(glimmora::testing::Classes(), content, "flags=>2", Bool(true));
  EXPECT_EQ(flags->rawget(2), Bool(true));
  // The text "2" was turned into position 2. Had it been used as a text key, the list would keep
  // its old flag and gain a stray member beside it.
  EXPECT_EQ(flags->length(), 2);
  EXPECT_TRUE(flags->rawget("2").isAbsent());
  EXPECT_EQ(GetScriptPropValue(glimmora::testing::Classes(), content, "flags=>2"), Bool(true));
  // A member named by the text wins over the position.
  auto named = Record({{"2", Value("named")}});
  // The table now holds both the text key "2" and the integer key 2, the one case in which the
  // last part of a path is ambiguous.
  named->rawset(2, Value("position"));
  SetScriptPropValue(glimmora::testing::Classes(), Value(named), "2", Value("written"));
  EXPECT_EQ(named->rawget("2"), Value("written"));
  EXPECT_EQ(named->rawget(2), Value("position"));
}

TEST(PropertyPaths, BrokenPathsFailTheCall) {
  // Holds one member for each kind of failure: a list whose entry is a plain boolean, and a name
  // that contains a separator character.
  Value content(Record({{"flags", Value(List({Bool(true)}))}, {"a=b", Bool(true)}}));
  const std::pair<const char*, const char*> reads[] = {
      {"missing=>x", "attempt to index a nil value (field 'x')"},
      {"flags=>1=>x", "attempt to index a boolean value (field 'x')"},
      // The splitter breaks a name that holds '=' or '>' apart: such a member cannot be addressed.
      {"a=b", "attempt to index a nil value (field 'b')"},
  };
  // The message names the key that could not be looked up, not the one that was missing. For "a=b"
  // the path splits into a and b; a is absent, so the failure is reported for b.
  for (const auto& [path, text] : reads)
    EXPECT_EQ(Raised([&] { GetScriptPropValue(glimmora::testing::Classes(), content, path); }), text) << path;
  // The listing still shows "a=b" as a plain name, so not every listed path can be read back.
  EXPECT_EQ(Texts(GetProperties(content, "boolean")), (std::vector<std::string>{"flags=>1", "a=b"}));
  EXPECT_EQ(
      Raised([&] { SetScriptPropValue(glimmora::testing::Classes(), content, "missing=>x", Bool(true)); }),
      "attempt to index a nil value (field 'x')");
  // A path made of nothing but the separator leaves no key to write to, and is refused with a
  // message of its own instead of changing the content.
  EXPECT_EQ(Raised([&] { SetScriptPropValue(glimmora::testing::Classes(), content, "=>", Bool(true)); }),
            "SetScriptPropValue: the path '=>' names no member");
}

// Two loops lead back to the outer record: directly through self, and through inner and back. The
// outer record is expanded once, so "on" appears a single time and the walk comes to an end.
TEST(PropertyPaths, AMemberGraphWithACycleEnds) {
  auto outer = Record({{"on", Bool(true)}});
  auto inner = Record({{"off", Bool(false)}});
  inner->rawset("back", Value(outer));
  outer->rawset("inner", Value(inner));
  outer->rawset("self", Value(outer));
  EXPECT_EQ(Texts(GetProperties(Value(outer), "boolean")), (std::vector<std::string>{"on", "inner=>off"}));
  // The records hold each other: let go of the cycle.
  outer->rawset("self", Value());
  // Clears the second loop, from outer through inner and back again; the line before cleared the
  // direct one.
  inner->rawset("back", Value());
}

// Adds nothing to the engine fixture; it gives these tests a suite of their own with a scene
// service to create components in.
class EngineContentPaths : public tamrixcore::EngineTest {};

TEST_F(EngineContentPaths, FollowTheBoundPropertiesOfEngineObjects) {
  auto scene = scenes.CreateScene("paths");
  auto node = scene->CreateNode(CT_NODE);
  auto frames = std::static_pointer_cast<FrameAnimationComponent>(node->CreateComponent(CT_FRAME_PLAYER));
  // Two entities are needed to show that a write by position reaches the second and leaves the
  // first alone.
  auto first = frames->AddAnimationEntity(4, 30.0);
  auto second = frames->AddAnimationEntity(4, 30.0);
  Value content(std::static_pointer_cast<value::NativeObject>(frames));

  // The bound properties are walked like table members: the three flags of each entity come first,
  // under its position, and the component's own Active follows.
  EXPECT_EQ(Texts(GetProperties(content, "boolean")),
            (std::vector<std::string>{"aniEntityArray=>1=>autoShowHideRenders", "aniEntityArray=>1=>Loop",
                                      "aniEntityArray=>1=>AutoPlay", "aniEntityArray=>2=>autoShowHideRenders",
                                      "aniEntityArray=>2=>Loop", "aniEntityArray=>2=>AutoPlay", "Active"}));
  // Compared with the entity's live clock instead of a fixed value, so the check does not depend
  // on the default of Loop.
  EXPECT_EQ(GetScriptPropValue(glimmora::testing::Classes(), content, "aniEntityArray=>2=>Loop"),
            Bool(second->Clock().Loop));
  SetScriptPropValue(glimmora::testing::Classes(), content, "aniEntityArray=>2=>autoShowHideRenders",
                     Bool(true));
  EXPECT_TRUE(second->autoShowHideRenders);
  EXPECT_FALSE(first->autoShowHideRenders);
  SetScriptPropValue(glimmora::testing::Classes(), content, "Active", Bool(false));
  EXPECT_FALSE(frames->Active());

  // An entity whose members hold no boolean.
  auto texture = std::make_shared<TextureEntity>();
  EXPECT_EQ(GetProperties(Value(std::static_pointer_cast<value::NativeObject>(texture)), "boolean")->length(),
            0);

  // A property that is only read (a particle component's emitter) is refused by name.
  corelib::LogCapture log;
  auto particles = scene->CreateNode(CT_NODE)->CreateComponent(CT_PARTICLE);
  // This refusal does not raise: the call returns normally and leaves an error in the log, unlike
  // the broken paths above. The log capture must therefore exist before the write.
  SetScriptPropValue(glimmora::testing::Classes(),
                     Value(std::static_pointer_cast<value::NativeObject>(particles)), "Emitter",
                     Value(value::Table::Make()));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "SetScriptPropValue: ParticleComponent has no writable property Emitter"));

  // The local pointers still hold the component after it is deleted, so the object exists but
  // counts as released. Reading through it must raise an error that says so, instead of returning
  // an old value.
  node->DeleteComponent(CT_FRAME_PLAYER);
  EXPECT_EQ(Raised([&] { GetScriptPropValue(glimmora::testing::Classes(), content, "Active"); }),
            "attempt to index a released engine object value (field 'Active')");
}

TEST_F(EngineContentPaths, TheLayerPutsTheOperationsOnContent) {
  tamrixengine(runtime::Current());
  auto& extensions = runtime::Current().Get<value::ClassTable>();
  for (const char* name : {"GetProperties", "GetScriptPropValue", "SetScriptPropValue"})
    EXPECT_EQ(extensions.OwnerOf(IContent::Type(), name), std::optional<std::string>(kContentExtension))
        << name;
  EXPECT_EQ(ContentPaths::SEP, "=>");
  // A script record handed in place of content takes the same operations.
  Value content(Record({{"flags", Value(List({Bool(false), Bool(true)}))}}));
  // The body is called directly with the record as its first argument, because a plain table is no
  // IContent object whose class would lead to the operation.
  Value paths =
      extensions.FindOperation(&IContent::Type(), "GetProperties")->body({content, Value("boolean")}).at(0);
  EXPECT_EQ(Texts(paths.asTable()), (std::vector<std::string>{"flags=>1", "flags=>2"}));

  // An engine component reached by name: read and write by path through its bound properties.
  auto scene = scenes.CreateScene("by name");
  auto node = scene->CreateNode(CT_NODE);
  auto frames = std::static_pointer_cast<FrameAnimationComponent>(node->CreateComponent(CT_FRAME_PLAYER));
  auto entity = frames->AddAnimationEntity(4, 30.0);
  Value component(std::static_pointer_cast<value::NativeObject>(frames));
  // The operations are registered on IContent, yet they are found here from a component, so the
  // lookup by name also covers derived classes.
  Value listed = CallOperation(component, "GetProperties", {Value("boolean")}).at(0);
  EXPECT_EQ(Texts(listed.asTable()).front(), "aniEntityArray=>1=>autoShowHideRenders");
  EXPECT_EQ(CallOperation(component, "GetScriptPropValue", {Value("aniEntityArray=>1=>Loop")}).at(0),
            Bool(entity->Clock().Loop));
  CallOperation(component, "SetScriptPropValue",
                {Value("aniEntityArray=>1=>autoShowHideRenders"), Bool(true)});
  // The write by name is confirmed twice, on the entity's own field and by reading the same path
  // back.
  EXPECT_TRUE(entity->autoShowHideRenders);
  EXPECT_EQ(
      CallOperation(component, "GetScriptPropValue", {Value("aniEntityArray=>1=>autoShowHideRenders")}).at(0),
      Bool(true));
}

// The object state tracker reads and writes back through the paths: a flag inside a list is
// written where it was read.
TEST(PropertyPaths, TheStateTrackerWritesFlagsBackByPath) {
  // A plain record carrying the operations as fields: its members are every key.
  value::TablePtr object = value::Table::Make();
  object->rawset("GetProperties", Value(GetPropertiesFunction()));
  object->rawset("GetScriptPropValue", Value(GetScriptPropValueFunction(glimmora::testing::Classes())));
  object->rawset("SetScriptPropValue", Value(SetScriptPropValueFunction(glimmora::testing::Classes())));
  object->rawset("GetObjectID",
                 Value(value::MakeFunction("GetObjectID", [](const value::Values& args) -> value::Values {
                   // The ID belongs to the table passed as the first argument, so the caller has
                   // to hand the object over as the receiver.
                   return {Value(core::GetObjectID(value::Arg(args, 0).asTable().get()))};
                 })));
  auto flags = List({Bool(true), Bool(true)});
  auto entity = Record({{"Play", Bool(true)}});
  object->rawset("flags", Value(flags));
  object->rawset("aniEntityArray", Value(List({Value(entity)})));
  auto wrapper = core::ObjectStateWrapper::Make(glimmora::testing::Classes(), Value(object));
  // Paths serve as the property names here, one ending in a list position and one in a member of a
  // list entry, so both kinds of write-back are covered.
  wrapper->SetNextProp(Value("flags=>2"), Bool(false));
  wrapper->SetNextProp(Value("aniEntityArray=>1=>Play"), Bool(false));
  // Update is static and is given no wrapper, yet it has to apply the changes set on this one; the
  // results are checked after it.
  core::ObjectStateWrapper::Update();
  EXPECT_EQ(flags->rawget(2), Bool(false));
  // The length stays 2, which shows that the tracker replaced the flag at its position and added
  // no entry.
  EXPECT_EQ(flags->length(), 2);
  EXPECT_EQ(entity->rawget("Play"), Bool(false));
  // After the update the wrapper keeps both sides of the change: true as the previous value and
  // false as the current one.
  EXPECT_EQ(wrapper->GetPrevProp(Value("flags=>2")), Bool(true));
  EXPECT_EQ(wrapper->GetCurrProp(Value("flags=>2")), Bool(false));
  wrapper->Unref();
}

}  // namespace
}  // namespace glimmora::engine
