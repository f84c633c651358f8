/*
 * Checks a runtime's registry of named textures: a texture pushed under a name becomes what a
 * texture made from that name resolves to, and the pushed names can be listed by type. Tests push
 * one-pixel textures from Pixels and look at the outcome from two sides, through
 * Named(...)->Resolve() and through the names in Listed(). The registry is state held per runtime,
 * so the fixture resets it around each test. Later tests reach the same lists through the script
 * table, with a second runtime current, and through the layer input push.
 */
#include "engine/resources/device_resource.h"

#include <gtest/gtest.h>

#include "core/object_model.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/class_table.h"
#include "value/error.h"

namespace glimmora::engine {
namespace {

using value::Value;

// The registry is reset after the base set-up and before the base tear-down, so both resets act
// while the base fixture is in place. Without them, names pushed by one test could show up in the
// exact lists another test compares.
class DeviceResources : public tamrixcore::EngineTest {
 protected:
  void SetUp() override {
    tamrixcore::EngineTest::SetUp();
    DeviceResource::Reset(runtime::Current());
  }
  void TearDown() override {
    DeviceResource::Reset(runtime::Current());
    tamrixcore::EngineTest::TearDown();
  }

  // Carries a name and no pixels of its own, so what it resolves to depends on what is pushed
  // under that name.
  static TexturePtr Named(const std::string& name) {
    auto t = std::make_shared<TextureEntity>();
    t->PushMetadata(std::make_shared<TextureReferenceMetadata>(name));
    t->CreateResource();
    return t;
  }
  // One pixel of four bytes, each equal to fill. Tests tell textures apart by pointer, not by
  // content.
  static TexturePtr Pixels(std::uint8_t fill) {
    auto t = std::make_shared<TextureEntity>();
    t->PushMetadata(
        std::make_shared<TextureBufferMetadata>(maths::vector2(1, 1), std::vector<std::uint8_t>(4, fill)));
    t->CreateResource();
    return t;
  }
  // An absent list comes back as an empty vector, so a caller that must tell "no list" from "no
  // names" asks GetDeviceResources directly. Script tables count from 1, and each entry is
  // dereferenced as a string.
  static std::vector<std::string> Listed() {
    std::vector<std::string> names;
    Value list = DeviceResource::GetDeviceResources(&TextureEntity::Type());
    if (auto t = list.asTable())
      for (std::int64_t i = 1; i <= t->length(); ++i) names.push_back(*t->rawget(i).asString());
    return names;
  }
  // Turns the raised text into a value that EXPECT_EQ can compare. Exceptions other than
  // value::Error pass through and fail the test by themselves.
  static std::string Raised(const std::function<void()>& f) {
    try {
      f();
    } catch (const value::Error& e) {
      return e.what();
    }
    return "(nothing raised)";
  }
};

TEST_F(DeviceResources, APushListsANameOnceAndRetargetsIt) {
  EXPECT_TRUE(DeviceResource::GetDeviceResources(&TextureEntity::Type()).isAbsent());
  TexturePtr early = Named("DEVICE_CAPTURE");  // made by name before anything is pushed
  EXPECT_EQ(early->Resolve(), nullptr);

  TexturePtr first = Pixels(10), morph = Pixels(20), second = Pixels(30);
  DeviceResource::PushDeviceResource(DeviceResource::DEVICE_CAPTURE, first);
  // The same object that gave null a moment ago now gives the pushed texture, so the name is
  // looked up at Resolve and not fixed when the texture is made.
  EXPECT_EQ(early->Resolve(), first);
  DeviceResource::PushDeviceResource(DeviceResource::DEVICE_AIMORPH, morph);
  DeviceResource::PushDeviceResource(DeviceResource::DEVICE_CAPTURE, second);

  // Three pushes give two entries: the second push of DEVICE_CAPTURE keeps its first place and
  // changes only the target. The constant DEVICE_AIMORPH has the text "AIMORPH", which is what the
  // list shows.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"DEVICE_CAPTURE", "AIMORPH"}));
  EXPECT_EQ(early->Resolve(), second);
  EXPECT_EQ(Named("DEVICE_CAPTURE")->Resolve(), second);
  EXPECT_EQ(Named("AIMORPH")->Resolve(), morph);
  // Only textures were pushed: other types have no list.
  EXPECT_TRUE(DeviceResource::GetDeviceResources(&RenderTargetEntity::Type()).isAbsent());
  EXPECT_TRUE(DeviceResource::GetDeviceResources(nullptr).isAbsent());
}

TEST_F(DeviceResources, PushingANonTextureRaisesAndChangesNothing) {
  TexturePtr shown = Pixels(5);
  DeviceResource::PushDeviceResource("DEVICE_SEGMENT", shown);
  auto target = std::make_shared<RenderTargetEntity>();
  // The message is compared word for word and ends with the type's name: the class name for an
  // engine object, "table" or "nil" for plain script values.
  EXPECT_EQ(Raised([&] { DeviceResource::PushDeviceResource("DEVICE_SEGMENT", target); }),
            "unsupport resource type RenderTargetEntity");
  EXPECT_EQ(Raised([&] { DeviceResource::PushDeviceResource("OTHER", Value(value::Table::Make())); }),
            "unsupport resource type table");
  EXPECT_EQ(Raised([&] { DeviceResource::PushDeviceResource("OTHER", Value()); }),
            "unsupport resource type nil");
  // The refused push used a name already taken, so the earlier texture must still be its target.
  // "OTHER" must not be listed either, which means the type is checked before the name is
  // recorded.
  EXPECT_EQ(Named("DEVICE_SEGMENT")->Resolve(), shown);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"DEVICE_SEGMENT"}));
  EXPECT_TRUE(DeviceResource::GetDeviceResources(&RenderTargetEntity::Type()).isAbsent());
}

TEST_F(DeviceResources, ScriptsReachTheNamesAndOperationsByName) {
  // The member of the engine module, attached by the layer's last step.
  Value registry = tamrixengine(runtime::Current()).member("DeviceResource");
  EXPECT_EQ(tamrixcore(runtime::Current()).member("DeviceResource"), registry);
  ASSERT_TRUE(registry.isTable());
  // Left is the key scripts use, right the text it holds. They often differ: DEVICE_STYLETRANSFER
  // holds "DEVICE_STYLE", and several face parts end in an underscore. Resolving works on the
  // right-hand text, so a changed value breaks lookups even when the key stays.
  const std::pair<const char*, const char*> names[] = {
      {"DEVICE_CAPTURE", "DEVICE_CAPTURE"},
      {"DEVICE_SEGMENT", "DEVICE_SEGMENT"},
      {"DEVICE_SEGMENT_HAIR", "DEVICE_SEGMENT_HAIR"},
      {"DEVICE_STYLETRANSFER", "DEVICE_STYLE"},
      {"DEVICE_FACEPARSE_LEFT_BROW", "DEVICE_FACEPARSE_LEFT_BROW_"},
      {"DEVICE_FACEPARSE_RIGHT_BROW", "DEVICE_FACEPARSE_RIGHT_BROW_"},
      {"DEVICE_FACEPARSE_LEFT_EYE", "DEVICE_FACEPARSE_LEFT_EYE_"},
      {"DEVICE_FACEPARSE_RIGHT_EYE", "DEVICE_FACEPARSE_RIGHT_EYE_"},
      {"DEVICE_FACEPARSE_NOSE", "DEVICE_FACEPARSE_NOSE_"},
      {"DEVICE_FACEPARSE_EXT_MOUTH", "DEVICE_FACEPARSE_EXT_MOUTH_"},
      {"DEVICE_FACEPARSE_INT_MOUTH", "DEVICE_FACEPARSE_INT_MOUTH_"},
      {"DEVICE_FACEPARSE_LIP", "DEVICE_FACEPARSE_LIP_"},
      {"DEVICE_FACEPARSE_FULL_FACE", "DEVICE_FACEPARSE_FULL_FACE_"},
      {"DEVICE_FACEPARSE_FORHEAD", "DEVICE_FACEPARSE_FORHEAD_"},
      {"DEVICE_FACEPARSE_HEAD", "DEVICE_FACEPARSE_HEAD"},
      {"DEVICE_FABLONTRANSFER", "FABLON_STYLE"},
      {"DEVICE_FABLONTRANSFERBK", "FABLON_BK"},
      {"DEVICE_AIFACETRANSFER", "AIFACE_STYLE"},
      {"DEVICE_AIFACETRANSFERBK", "AIFACE_BK"},
      {"DEVICE_PHOTOUPLOAD1", "PHOTO_UPLOAD1"},
      {"DEVICE_AIMORPH", "AIMORPH"},
      {"DEVICE_AIFACETRANSFER1", "OLD_FACE"},
      {"DEVICE_AIFACETRANSFERBK1", "OLD_BG"},
      {"DEVICE_AIFACETRANSFER3", "FEMALE_BEAUTY_FACE"},
      {"DEVICE_AIFACETRANSFERBK3", "FEMALE_BEAUTY_BG"},
      {"DEVICE_AIFACETRANSFER6", "BALD_FACE"},
      {"DEVICE_AIFACETRANSFERBK6", "BALD_GB"},
      {"DEVICE_AIFACETRANSFER7", "AIFACE_STYLE7"},
      {"DEVICE_AIFACETRANSFERBK15", "AIFACE_BK15"},
  };
  for (const auto& [key, name] : names) EXPECT_EQ(registry.asTable()->rawget(key), Value(name)) << key;
  EXPECT_TRUE(registry.asTable()->rawget("DEVICE_AIFACETRANSFER16").isAbsent());

  TexturePtr photo = Pixels(1);
  // Pushing through the script table must land in the same registry that native Resolve reads.
  core::CallMethod(registry, "PushDeviceResource", {Value("PHOTO_UPLOAD1"), Value(photo)});
  EXPECT_EQ(Named("PHOTO_UPLOAD1")->Resolve(), photo);
  Value list =
      core::CallMethod(registry, "GetDeviceResources",
                       {Value(runtime::Current().Get<value::ClassTable>().GetRttiShared("TextureEntity"))})
          .at(0);
  ASSERT_TRUE(list.isTable());
  EXPECT_EQ(list.asTable()->rawget(1), Value("PHOTO_UPLOAD1"));
}

// A runtime's module reads the lists of that runtime, whichever runtime is current when a script
// calls it.
TEST_F(DeviceResources, TheModuleReadsItsOwnRuntimesListsWhileAnotherIsCurrent) {
  runtime::Runtime& first = runtime::Current();
  const value::TablePtr module = DeviceResource::Module(first);
  TexturePtr photo = Pixels(1);
  core::CallMethod(Value(module), "PushDeviceResource", {Value("PHOTO_UPLOAD1"), Value(photo)});
  // Fetched while the first runtime is current, because the module is asked about its own
  // runtime's type after the switch below.
  const Value textureType(first.Get<value::ClassTable>().GetRttiShared("TextureEntity"));

  glimmora::testing::TestRuntime second;  // current from here on
  const Value list = core::CallMethod(Value(module), "GetDeviceResources", {textureType}).at(0);
  ASSERT_TRUE(list.isTable());
  EXPECT_EQ(list.asTable()->rawget(1), Value("PHOTO_UPLOAD1"));
  // The push went to the first runtime, so the second has no texture list at all, not an empty
  // one.
  EXPECT_TRUE(DeviceResource::GetDeviceResources(*second, &TextureEntity::Type()).isAbsent());
  EXPECT_NE(DeviceResource::Module(*second), module) << "each runtime has its own module";
}

TEST_F(DeviceResources, EachLayerStageSeesItsOwnInput) {
  TexturePtr layerInput = Named("LAST_QUEUE_TEXTURE");  // what a scene bundle's material refers to
  TexturePtr sticker = Pixels(1), filter = Pixels(2);
  DeviceResource::PushLayerInput(runtime::Current(), DeviceResource::LAST_QUEUE_TEXTURE_STICKER, sticker);
  // LAST_QUEUE_TEXTURE was never pushed under that name; PushLayerInput makes it follow the latest
  // stage. It gives sticker now and filter after the next push, while the sticker's own name keeps
  // its texture.
  EXPECT_EQ(layerInput->Resolve(), sticker);
  DeviceResource::PushLayerInput(runtime::Current(), DeviceResource::LAST_QUEUE_TEXTURE_FILTER, filter);
  EXPECT_EQ(layerInput->Resolve(), filter);
  EXPECT_EQ(Named("LAST_QUEUE_TEXTURE_STICKER")->Resolve(), sticker);
  // The shared name LAST_QUEUE_TEXTURE is resolvable but not listed; just the two stage names
  // appear.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"LAST_QUEUE_TEXTURE_STICKER", "LAST_QUEUE_TEXTURE_FILTER"}));
}

}  // namespace
}  // namespace glimmora::engine
