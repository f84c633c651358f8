// One gift scene: its fields after construction, the load of a gift's scene bundle (the behaviours by
// type name, which cameras draw into the host's target), the custom gift configuration, the output
// target, play and preview with their view sizes, the attributes set on the parts' materials, the
// avatar display and the frame.
#include "pages/gift/gift_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/object_model.h"
#include "engine/scene/scene_manager_extension.h"
#include "pages/behaviors/custom_gift_config.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "pages/behaviors/save_png_behavior.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_property.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::pages::gift {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::CameraComponent;
using tamrixcore::NodePtr;
using value::Value;
using Names = std::vector<std::string>;

// The engine is looked up in the current runtime at each call and kept nowhere, so a helper or a
// test can call this at any point of its run.
tamrixcore::Engine& Engine() {
  return runtime::Current().Get<tamrixcore::Engine>();
}

// Every test works the same way: WriteGift authors a scene in the engine, serialises it into the
// temporary directory and deletes it, Make builds a gift, and LoadConfig reads the file back. The
// engine belongs to the runtime and not to the fixture, so scenes that gifts loaded have to be
// removed at the end of each test.
class GiftSceneTest : public ::testing::Test {
 protected:
  // Scenes are deleted through their pointers and not by id, because two gifts loaded from one
  // bundle carry the same static id. A gift that never loaded, whose load failed or that was
  // released has no native scene and is skipped.
  void TearDown() override {
    for (const auto& made : gifts)
      if (made->NativeScene()) Engine().GetSceneManager().DeleteScene(made->NativeScene());
  }

  // Builds the gift through its script class, with the sequence as the single constructor
  // argument. The gift is recorded for TearDown here, so a test that built one in another way
  // would have to delete its scene itself.
  std::shared_ptr<GiftScene> Make(std::int64_t sequence) {
    auto made = core::ConstructAs<GiftScene>(classes.ScriptClass<GiftScene>(), {value::Int(sequence)});
    if (made) gifts.push_back(made);
    return made;
  }
  // Reads a field as a script would, by its bound name. An unknown name fails the test without
  // stopping it, and the caller goes on with a default Value.
  Value Field(const GiftScene& gift, const char* name) {
    Value out;
    EXPECT_TRUE(gift.GetBound(name, out)) << name;
    return out;
  }
  // Builds a behaviour from its script class with no arguments. The instance belongs to no node
  // until a script component takes it through AddInstance.
  template <class B>
  std::shared_ptr<B> Behaviour() {
    return core::ConstructAs<B>(classes.ScriptClass<B>());
  }

  // The authored gift: in walk order "config" (the configuration behaviour), "controller" (the
  // controller, naming the capture camera and both roots), "output" (a camera, the output), "Shadow"
  // (a camera with sequence culling on, left alone), "recorded" (a camera whose PNG recorder gives it
  // a target of its own), "capture" (the controller's capture camera), "play" and "preview" roots.
  // With `captureFirst` the capture camera comes before the controller.
  std::string WriteGift(bool captureFirst = false) {
    // This scene exists only to be serialised. No test sees it: they all work on the copy that
    // LoadConfig makes from the file.
    tamrixcore::ScenePtr scene = Engine().GetSceneManager().CreateScene("authored");
    // The node is made but not attached. The order of the AttachNode calls further down decides
    // the walk order, so nodes can be created in whatever order their references need.
    const auto node = [&](const std::string& name) {
      NodePtr made = scene->CreateNode(tamrixcore::CT_NODE);
      made->SetName(name);
      made->CreateComponent(tamrixcore::CT_TRANSFORM);
      return made;
    };
    const auto camera = [](const NodePtr& host) {
      return std::static_pointer_cast<CameraComponent>(host->CreateComponent(tamrixcore::CT_CAMERA));
    };
    // The static id is put on the instance before the component takes it, so the id is already
    // there when the scene is serialised.
    const auto script = [](const NodePtr& host, const char* path,
                           const std::shared_ptr<value::Table>& instance, const char* id) {
      core::SetStaticID(*instance, Value(id));
      std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT))
          ->AddInstance(path, Value(instance));
    };
    // The capture node is made first because the controller refers to it. Its culling is switched
    // on so that the load has something to switch off. With captureFirst it is attached here,
    // ahead of all other children; otherwise it comes after "recorded".
    NodePtr capture = node("capture");
    camera(capture)->SetSequenceCulling(true);
    if (captureFirst) scene->GetRootNode()->AttachNode(capture);
    NodePtr config = node("config");
    script(config, behaviors::kCustomGiftConfigPath, Behaviour<behaviors::CustomGiftConfigBehavior>(),
           "gift-config");
    NodePtr controller = node("controller");
    NodePtr play = node("play"), preview = node("preview");
    auto control = Behaviour<behaviors::CustomGiftControllerBehavior>();
    // The controller gets the nodes themselves, not their names, so all three must exist by now,
    // attached or not.
    control->rawset("captureCamera", Value(capture));
    control->rawset("playRoot", Value(play));
    control->rawset("previewRoot", Value(preview));
    script(controller, behaviors::kCustomGiftControllerPath, control, "gift-controller");
    NodePtr output = node("output");
    camera(output)->SetSequenceCulling(true);
    NodePtr shadow = node("Shadow");
    camera(shadow)->SetSequenceCulling(true);
    NodePtr recorded = node("recorded");
    camera(recorded);
    auto recorder = Behaviour<behaviors::SavePngBehavior>();
    script(recorded, behaviors::kSavePngPath, recorder, "gift-recorder");
    // The recorder is told its camera only after it sits on the node. This is the camera that must
    // come out of the bundle with a render target of its own, which keeps it off the list of
    // outputs.
    recorder->SetCaptureCamera(Value(recorded));
    // This list is the walk order that the load tests rely on: the controller comes before
    // "output", and, without captureFirst, before the capture camera as well.
    for (const NodePtr& child : {config, controller, output, shadow, recorded})
      scene->GetRootNode()->AttachNode(child);
    if (!captureFirst) scene->GetRootNode()->AttachNode(capture);
    scene->GetRootNode()->AttachNode(play);
    scene->GetRootNode()->AttachNode(preview);
    // If serialising gives no string, the test is marked as failed and an empty file is written,
    // so the caller still gets a path and its own load check reports next.
    const Value bytes = runtime.Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    EXPECT_TRUE(bytes.isString());
    // This must come after Serialize, which reads the live scene. A loaded scene keeps the id
    // stored in the bundle, so the authored scene is removed before a gift brings in a second one
    // with that id.
    Engine().GetSceneManager().DeleteSceneById(scene->GetStaticID());
    return dir.Write("gift/scene.bundle", bytes.isString() ? *bytes.asString() : std::string());
  }

  // The order of the cameras is kept, so comparing with a list of names checks the order of the
  // load as well as its choice.
  static Names NamesOf(const std::vector<std::shared_ptr<CameraComponent>>& cameras) {
    Names names;
    for (const auto& camera : cameras) names.push_back(camera->GetHostNode()->GetName());
    return names;
  }
  // Looks at the direct children of the root only and answers the first match, or null. That is
  // enough here because both authored scenes attach every node straight to the root. The gift must
  // have a scene root.
  static NodePtr Find(const GiftScene& gift, const std::string& name) {
    for (const NodePtr& child : gift.SceneRoot()->GetChildrens())
      if (child->GetName() == name) return child;
    return nullptr;
  }
  // A null node gives a null camera, so a failed Find can be passed straight in and caught by one
  // assertion on the result.
  static std::shared_ptr<CameraComponent> CameraOf(const NodePtr& node) {
    return node ? node->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  }

  // Declared before classes, whose initialiser reads it; members are initialised in the order of
  // declaration.
  runtime::Runtime& runtime = runtime::Current();
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // Declared before gifts, so it is destroyed after them and the bundle files outlast the
  // fixture's hold on the gifts.
  testing::TempDir dir;
  // Shares ownership of each gift until the fixture goes, so TearDown still reaches the scene of a
  // gift whose local pointer in the test has already gone out of scope.
  std::vector<std::shared_ptr<GiftScene>> gifts;
};

// Sorts the fields of a new gift into three states: nil for what a load gives, empty tables for
// what is collected later, and the two avatar settings, which already hold values.
// ReleaseDeletesTheSceneAndDropsWhatTheLoadGaveOnceAndForAll compares much of the same state after
// a release.
TEST_F(GiftSceneTest, AFreshGiftHoldsItsSequenceAndNothingElseAndScriptsRequireIt) {
  auto gift = Make(7);
  ASSERT_TRUE(gift);
  EXPECT_EQ(Field(*gift, "sceneSequence").asInteger(), std::optional<std::int64_t>(7));
  for (const char* absent : {"nativeScene", "scenePath", "sceneRoot", "configBehavior", "controlerBehavior",
                             "attributeList", "viewportSizeConfig"})
    EXPECT_TRUE(Field(*gift, absent).isNil()) << absent;
  for (const char* empty : {"outputCamera", "allCameraList", "bluePrints", "attributeDefaultValue",
                            "avatarConfig", "newSetting"}) {
    const value::TablePtr list = Field(*gift, empty).asTable();
    ASSERT_TRUE(list) << empty;
    EXPECT_TRUE(list->empty()) << empty;
  }
  struct Setting {
    const char* field;
    bool given;
  };
  // The two settings start out opposite on both keys, false in the new one and true in the old
  // one, so they differ before any attribute has been set.
  for (const Setting& s : {Setting{"newavatarSetting", false}, Setting{"oldavatarSetting", true}}) {
    const value::TablePtr setting = Field(*gift, s.field).asTable();
    ASSERT_TRUE(setting) << s.field;
    for (const char* key : {"avatar_1", "avatar_2"})
      EXPECT_EQ(setting->rawget(key).asBoolean(), std::optional<bool>(s.given)) << s.field << " " << key;
  }
  const script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  // Both module names must give the very same class table, hence the comparison of pointers. Two
  // equal copies would not pass.
  for (const char* name : {kGiftSceneModule, "assets.script.gifteffect.giftscene"}) {
    const value::TablePtr module = scripts.Module(name).asTable();
    ASSERT_TRUE(module) << name;
    EXPECT_EQ(module.get(), classes.ScriptClass<GiftScene>().get()) << name;
  }
  EXPECT_TRUE(core::GetTypeName(Value(gift)).isNil()) << "a plain class, no registered name";
}

TEST_F(GiftSceneTest, TheLoadFindsTheBehavioursAndTakesOnlyTargetlessNonCaptureCamerasAsOutputs) {
  const std::string bundle = WriteGift();
  auto gift = Make(7);
  // The capture has to be in place before LoadConfig, because the warning checked further down is
  // written during the load.
  LogCapture log;
  ASSERT_TRUE(gift->LoadConfig(bundle));
  ASSERT_TRUE(gift->NativeScene());
  EXPECT_EQ(gift->NativeScene()->GetName(), "GiftScene");
  // The scene takes its sequence from the number given to the constructor, not from the bundle.
  EXPECT_EQ(gift->NativeScene()->GetSequence(), 7);
  EXPECT_EQ(gift->SceneRoot(), gift->NativeScene()->GetRootNode());
  EXPECT_EQ(Field(*gift, "scenePath").asString() ? *Field(*gift, "scenePath").asString() : "", bundle);
  EXPECT_EQ(core::GetTypeNameText(gift->ConfigBehavior()), "CustomGiftConfigBehavior");
  EXPECT_EQ(core::GetTypeNameText(gift->ControllerBehavior()), "CustomGiftControllerBehavior");

  // Of the four cameras only "output" passes: "recorded" already has a target, "capture" is the
  // one the controller names, and "Shadow" is not taken up at all. The full list keeps the first
  // three in walk order.
  EXPECT_EQ(NamesOf(gift->OutputCameras()), (Names{"output"}));
  EXPECT_EQ(NamesOf(gift->AllCameras()), (Names{"output", "recorded", "capture"})) << "Shadow is left out";
  for (const auto& camera : gift->AllCameras()) {
    SCOPED_TRACE(camera->GetHostNode()->GetName());
    // Culling was authored on for "output" and "capture", so for these two the check shows that
    // the load switched it off. WriteGift leaves the setting of "recorded" alone.
    EXPECT_FALSE(camera->GetSequenceCulling());
    EXPECT_TRUE(camera->isFixedResolution());
  }
  // Shadow was authored with culling on, just like "output", so the difference between the two
  // after the load comes from the load alone.
  const auto shadow = CameraOf(Find(*gift, "Shadow"));
  ASSERT_TRUE(shadow);
  EXPECT_TRUE(shadow->GetSequenceCulling()) << "the Shadow camera is left entirely alone";
  EXPECT_FALSE(shadow->isFixedResolution());

  const auto output = gift->OutputCameras().front();
  EXPECT_EQ(output->GetClearColor(), maths::Color(0, 0, 0, 0));
  EXPECT_FALSE(output->GetHostNode()->Active()) << "dark until the host's target arrives";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Camera node: outputClear color(0,0,0,0)"));
  // Only the output camera is darkened to wait for a target. A camera that draws into its own
  // target stays on from the start.
  EXPECT_TRUE(Find(*gift, "recorded")->Active());
  EXPECT_FALSE(Find(*gift, "capture")->Active()) << "the controller's wake-up switched it off";
  // The lists that scripts see must have the same lengths as the ones the C++ accessors gave
  // above.
  EXPECT_EQ(Field(*gift, "outputCamera").asTable()->length(), 1);
  EXPECT_EQ(Field(*gift, "allCameraList").asTable()->length(), 3);
}

// The cameras are sorted while the tree is walked. Here the walk meets "capture" before the
// controller that names it, so at that point nothing marks it as a capture camera, and having no
// target it is taken as an output. Reordering the walk or finding the controller beforehand would
// change this answer.
TEST_F(GiftSceneTest, ACaptureCameraMetBeforeTheControllerCountsAsAnOutput) {
  const std::string bundle = WriteGift(/*captureFirst=*/true);
  auto gift = Make(1);
  ASSERT_TRUE(gift->LoadConfig(bundle));
  EXPECT_EQ(NamesOf(gift->OutputCameras()), (Names{"capture", "output"}));
}

TEST_F(GiftSceneTest, ABundleThatCannotBeReadKeepsNothing) {
  dir.Write("broken.bundle", "not a bundle");
  // Three ways to fail: a path with no file, a file whose content is no bundle, and a path with a
  // "gift:" prefix that leads to nothing. All must end in the same state, with not even the path
  // remembered.
  for (const std::string& path :
       {dir / "missing.bundle", dir / "broken.bundle", std::string("gift:none.bundle")}) {
    SCOPED_TRACE(path);
    auto gift = Make(1);
    LogCapture log;
    EXPECT_FALSE(gift->LoadConfig(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Load scene failed!!!"));
    EXPECT_FALSE(gift->NativeScene());
    EXPECT_FALSE(gift->SceneRoot());
    EXPECT_TRUE(Field(*gift, "scenePath").isNil());
  }
}

TEST_F(GiftSceneTest, TheAttributeConfigurationNeedsBothItsAttributesAndItsSize) {
  struct Case {
    const char* name;
    const char* json;  // null: no file
    bool answer;
    // Parts of the error lines that must appear. The number of entries is also the number of error
    // lines expected, except in the "not json" case.
    Names errors;
  };
  const Case cases[] = {
      {"none", nullptr, false, {"Custom config json do not exist!!!"}},
      {"both", R"({"Attributes": [], "Size": {"PlaySize": {"Width": 720, "Height": 1280}}})", true, {}},
      {"no size", R"({"Attributes": []})", false, {"Config Error!! Can't find the viewport size config"}},
      {"no attributes", R"({"Size": {}})", false, {"Config Error!! Can't find the attribute config"}},
      {"neither",
       R"({"Version": 1})",
       false,
       {"Config Error!! Can't find the viewport size config",
        "Config Error!! Can't find the attribute config"}},
      {"not json", "{ this is not json", false, {"not json.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is named after the case, so "not json" becomes "not json.json". That is the text
    // its expected error looks for, meaning the message has to name the file that could not be
    // parsed.
    const std::string path = c.json ? dir.Write(std::string(c.name) + ".json", c.json) : dir / "absent.json";
    auto gift = Make(1);
    LogCapture log;
    EXPECT_EQ(gift->LoadAttributeConfig(path), c.answer);
    std::size_t errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    // For text that cannot be parsed only the mention of the file is checked, not the number of
    // error lines.
    if (std::string(c.name) != "not json") {
      EXPECT_EQ(errors, c.errors.size()) << "each missing part said once";
    }
    for (const std::string& error : c.errors) EXPECT_TRUE(log.Contains(LogLevel::Error, error)) << error;
    if (c.answer) {
      EXPECT_TRUE(Field(*gift, "attributeList").asTable());
      EXPECT_TRUE(Field(*gift, "viewportSizeConfig").asTable());
    }
    // Both fields are checked to be nil only where nothing could be parsed. For a configuration
    // with one part missing, the table leaves the state of the fields open.
    if (std::string(c.name) == "not json") {
      EXPECT_TRUE(Field(*gift, "attributeList").isNil());
      EXPECT_TRUE(Field(*gift, "viewportSizeConfig").isNil());
    }
  }
}

// Ties the example file to the loader: a change in the accepted format, or in the number of
// attributes in the example, shows up here.
TEST_F(GiftSceneTest, ThePackagedExampleConfigurationIsAccepted) {
  auto gift = Make(1);
  EXPECT_TRUE(
      gift->LoadAttributeConfig(std::string(GLIMMORA_EXAMPLES_DIR) + "/gift/custom_gift_config.json"));
  const value::TablePtr attributes = Field(*gift, "attributeList").asTable();
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->length(), 3) << "ribbon, avatar1 and avatar2";
}

TEST_F(GiftSceneTest, TheHostsTargetReachesOnlyTheOutputCameras) {
  const std::string bundle = WriteGift();
  auto gift = Make(1);
  ASSERT_TRUE(gift->LoadConfig(bundle));
  // The recorder's own target is read before the host's target is handed over, so that the
  // comparison afterwards can show it was left in place.
  const auto recorded = CameraOf(Find(*gift, "recorded"));
  const tamrixcore::RenderTargetPtr own = recorded->GetAttachedRenderTarget();
  ASSERT_TRUE(own) << "the recorder's target came with the bundle";
  // The target is only compared by identity, so a bare entity will do.
  const auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  LogCapture log;
  gift->SetOutputTarget(target);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GiftScene:SetOutputTarget1," + value::ToText(Value(target))));
  // One line in all although the scene holds four cameras, since only one of them is an output.
  EXPECT_EQ(log.Count("GiftScene:SetOutputTarget"), 1u);
  const auto output = CameraOf(Find(*gift, "output"));
  EXPECT_EQ(output->GetAttachedRenderTarget(), target);
  // The load left this node inactive. Receiving a target is what switches it on.
  EXPECT_TRUE(output->GetHostNode()->Active());
  EXPECT_EQ(recorded->GetAttachedRenderTarget(), own);
  EXPECT_NE(CameraOf(Find(*gift, "capture"))->GetAttachedRenderTarget(), target);
  EXPECT_NE(CameraOf(Find(*gift, "Shadow"))->GetAttachedRenderTarget(), target);
  const auto other = std::make_shared<tamrixcore::RenderTargetEntity>();
  gift->SetOutputTarget(other);
  EXPECT_EQ(output->GetAttachedRenderTarget(), other) << "a later target replaces";
}

// Both modes run one after the other on the same gift, so the second pass also shows that preview
// undoes what play did: the sizes are replaced and the play root goes off again.
TEST_F(GiftSceneTest, PlayAndPreviewSetEveryCameraButShadowToTheirSizeAndSwitchTheRootOn) {
  const std::string bundle = WriteGift();
  // The preview width is zero on purpose. It must reach the cameras as (0, 300), without being
  // taken as missing or replaced by a default.
  const std::string config =
      dir.Write("config.json", R"({"Attributes": [], "Size": {"PlaySize": {"Width": 720, "Height": 1280},
                                   "PreviewSize": {"Width": 0, "Height": 300}}})");
  auto gift = Make(1);
  ASSERT_TRUE(gift->LoadConfig(bundle));
  ASSERT_TRUE(gift->LoadAttributeConfig(config));
  const auto shadow = CameraOf(Find(*gift, "Shadow"));
  // Taken before any sizing, as the reference for both passes.
  const maths::vector2 shadowSize = shadow->GetCameraResolution();
  // Switched off by hand so that the first pass has to switch the root on. In the second pass it
  // is on already.
  gift->SceneRoot()->SetActive(false);
  struct Case {
    bool play;
    maths::vector2 size;
    const char* rootOn;
    const char* rootOff;
  };
  for (const Case& c :
       {Case{true, {720, 1280}, "play", "preview"}, Case{false, {0, 300}, "preview", "play"}}) {
    SCOPED_TRACE(c.play ? "play" : "preview");
    EXPECT_TRUE(c.play ? gift->PlayGift() : gift->PreviewGift());
    for (const auto& camera : gift->AllCameras())
      EXPECT_EQ(camera->GetCameraResolution(), c.size) << camera->GetHostNode()->GetName();
    EXPECT_EQ(shadow->GetCameraResolution(), shadowSize) << "Shadow keeps its size";
    EXPECT_TRUE(gift->SceneRoot()->Active());
    EXPECT_TRUE(Find(*gift, c.rootOn)->Active()) << "the controller's root";
    EXPECT_FALSE(Find(*gift, c.rootOff)->Active());
  }
  // DeActive and Active are checked last, on a root that is known to be on, so each of the two
  // calls has to make a visible change.
  gift->DeActive();
  EXPECT_FALSE(gift->SceneRoot()->Active());
  gift->Active();
  EXPECT_TRUE(gift->SceneRoot()->Active());
}

// A gift that was never loaded has no root, cameras or controller, so each call here runs on empty
// state. Most return nothing to compare, and reaching the last line without a crash is the main
// result.
TEST_F(GiftSceneTest, WithoutControllerPlayStillSizesAndShowsAndTheRestDoesNothing) {
  auto gift = Make(1);
  EXPECT_TRUE(gift->PlayGift()) << "nothing loaded: nothing to size or show";
  EXPECT_TRUE(gift->PreviewGift());
  gift->ZoomGift(2.0);
  gift->RotateGift(0.1, 0.2);
  gift->ResetGift();
  gift->StartCapture();
  gift->Active();
  gift->DeActive();
  gift->SetClearRT(true);
  EXPECT_FALSE(gift->SceneRoot());
}

// Both cameras are first brought to a known flag. The call with false goes first, because after
// the call with true the old flag could no longer be told from one left alone. The recorded camera
// serves as the control.
TEST_F(GiftSceneTest, SetClearRTMakesTheOutputCamerasClearEverythingOnlyWhenAsked) {
  const std::string bundle = WriteGift();
  auto gift = Make(1);
  ASSERT_TRUE(gift->LoadConfig(bundle));
  const auto output = gift->OutputCameras().front();
  const auto recorded = CameraOf(Find(*gift, "recorded"));
  output->SetClearFlag(tamrixcore::CF_COLOR);
  recorded->SetClearFlag(tamrixcore::CF_COLOR);
  gift->SetClearRT(false);
  EXPECT_EQ(output->GetClearFlag(), tamrixcore::CF_COLOR);
  gift->SetClearRT(true);
  EXPECT_EQ(output->GetClearFlag(), tamrixcore::CF_COLOR_DEPTH_STENCIL);
  EXPECT_EQ(recorded->GetClearFlag(), tamrixcore::CF_COLOR) << "only the output cameras";
}

// The customisable parts: a colour group "ribbon" over the node "ribbon" (slots 1 and 2 valid, on
// "_ColorA" and "_ColorB", slot 3 not), a texture group "picture" over "picture" (slots 2001-2003 on
// "_TexA", "_TexB", "_TexC"), and the avatar groups "avatar1" ("avatar_1", "avatar2_1") and "avatar2"
// ("avatar_2", "avatar2_2") with a texture slot each. After the load each part has a render whose
// first material holds white under its colour slots and the authored picture under its texture
// slots; the configuration file is what the behaviour packages.
class GiftAttributes : public GiftSceneTest {
 protected:
  // A fatal assertion in here also keeps the test body from running, so the tests can use the gift
  // and its parts without checking them again.
  void SetUp() override {
    authored = dir / "authored.png";
    // Two by two pixels with four bytes each make the 16 bytes of the stream.
    ASSERT_TRUE(tamrixcore::WritePngFile(
        authored,
        tamrixcore::PixelStream{{2.0f, 2.0f}, tamrixcore::PF_R8G8B8A8, std::vector<std::uint8_t>(16, 90)}));
    tamrixcore::ScenePtr scene = Engine().GetSceneManager().CreateScene("parts");
    auto config = Behaviour<behaviors::CustomGiftConfigBehavior>();
    // Name and type go into two separate lists under the same index, so they must be written
    // together.
    const auto group = [&](std::int64_t index, const char* name, std::int64_t type) {
      config->GetAttributeList()->rawset(index, Value(name));
      config->GetAttributeTypeList()->rawset(index, value::Int(type));
    };
    // The indices follow a pattern. Node numbers step by 100 per group: 1, 101, 201, 301. The
    // first slot of a node fits (node - 1) * 20 + 1: node 101 gives 2001, node 202 gives 4021,
    // node 302 gives 6021. A new part or slot must keep to it to land in its own group.
    const auto part = [&](const std::string& name, std::int64_t index) {
      NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
      node->SetName(name);
      node->CreateComponent(tamrixcore::CT_TRANSFORM);
      scene->GetRootNode()->AttachNode(node);
      config->GetNodeList()->rawset(index, Value(node));
    };
    // Each entry is a pair of the material parameter and whether the slot is valid. The pair for
    // "_ColorC" is marked false so that a test can show it is passed over.
    const auto slot = [](const value::TablePtr& slots, std::int64_t index, const char* parameter,
                         bool valid) {
      slots->rawset(index, Value(value::Table::List({Value(parameter), value::Bool(valid)})));
    };
    group(1, "ribbon", tamrixcore::VT_COLOR);
    group(2, "picture", tamrixcore::VT_TEXTURE2D);
    group(3, "avatar1", tamrixcore::VT_TEXTURE2D);
    group(4, "avatar2", tamrixcore::VT_TEXTURE2D);
    part("ribbon", 1);
    part("picture", 101);
    part("avatar_1", 201);
    part("avatar2_1", 202);
    part("avatar_2", 301);
    part("avatar2_2", 302);
    slot(config->GetColorSlotList(), 1, "_ColorA", true);
    slot(config->GetColorSlotList(), 2, "_ColorB", true);
    slot(config->GetColorSlotList(), 3, "_ColorC", false);
    slot(config->GetTextureSlotList(), 2001, "_TexA", true);
    slot(config->GetTextureSlotList(), 2002, "_TexB", true);
    slot(config->GetTextureSlotList(), 2003, "_TexC", true);
    slot(config->GetTextureSlotList(), 4001, "_MainTex", true);
    slot(config->GetTextureSlotList(), 4021, "_MainTex", true);
    slot(config->GetTextureSlotList(), 6001, "_MainTex", true);
    slot(config->GetTextureSlotList(), 6021, "_MainTex", true);
    core::SetStaticID(*config, Value("parts-config"));
    NodePtr holder = scene->CreateNode(tamrixcore::CT_NODE);
    holder->SetName("config");
    scene->GetRootNode()->AttachNode(holder);
    std::static_pointer_cast<tamrixcore::ScriptComponent>(holder->CreateComponent(tamrixcore::CT_SCRIPT))
        ->AddInstance(behaviors::kCustomGiftConfigPath, Value(config));
    // The scene holds the configuration behaviour and the parts, but no camera and no controller.
    // Nothing these tests see depends on either.
    const Value bytes = runtime.Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    ASSERT_TRUE(bytes.isString());
    // Deleted before the load, as in WriteGift, so that Find and the parts below belong to the
    // gift's copy only.
    Engine().GetSceneManager().DeleteSceneById(scene->GetStaticID());
    const std::string bundle = dir.Write("parts/scene.bundle", *bytes.asString());

    gift = Make(3);
    ASSERT_TRUE(gift->LoadConfig(bundle));
    std::filesystem::create_directories(dir.path() / "packaged");
    // The resource path is set before Package is called, since it decides where the configuration
    // file appears. The next load reads it from that same directory.
    files.SetGiftResourcePath((dir.path() / "packaged").string());
    core::CallMethod(gift->ConfigBehavior(), "Package");
    ASSERT_TRUE(gift->LoadAttributeConfig(dir / "packaged/custom_gift_config.json"));
    // The renders are added to the loaded nodes, not to the authored scene. They must be in place
    // before the first SetAttribute, which reads the authored values from their materials.
    for (const char* name : {"ribbon", "picture", "avatar_1", "avatar2_1", "avatar_2", "avatar2_2"}) {
      NodePtr node = Find(*gift, name);
      ASSERT_TRUE(node) << name;
      auto render =
          std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
      auto material = std::make_shared<tamrixcore::MaterialEntity>();
      // Every part gets all parameters, including those its group doesn't use. A slot that stays
      // unset in a test was therefore left out by the configuration and not for lack of a value in
      // the material.
      for (const char* colour : {"_ColorA", "_ColorB", "_ColorC"})
        material->SetParameter(colour, Value(maths::vector4(1, 1, 1, 1)));
      for (const char* texture : {"_TexA", "_TexB", "_TexC", "_MainTex"}) {
        auto made = std::make_shared<tamrixcore::TextureEntity>();
        // The metadata carries the path of the file, so it is pushed before the resource is
        // created from it.
        made->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(authored));
        made->CreateResource();
        // Textures are set by slot number, whereas the colours above are set by name.
        material->SetTexture(Slot(texture), made);
      }
      // Materials are counted from 1, so this is the first one, the same that GetMaterial(1)
      // answers later.
      ASSERT_TRUE(render->ChangeMaterial(material, 1));
    }
  }
  // The file system service belongs to the runtime and outlives the fixture, so the path into this
  // test's temporary directory is cleared. The base version must be called by hand, or the gift's
  // scene would stay in the engine.
  void TearDown() override {
    files.SetGiftResourcePath("");
    GiftSceneTest::TearDown();
  }
  // Turns a parameter name into the engine's slot number. The helpers rely on the same name giving
  // the same slot at every call, or a value set by the gift could not be read back here.
  int Slot(const char* parameter) {
    return Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, parameter);
  }
  // Reads the value set on the render, not the one in its material. That is why it is nil until an
  // attribute is set, even though the material holds white from the start. The node and its render
  // must exist, as neither is checked.
  Value Parameter(const char* node, const char* parameter) {
    return Find(*gift, node)
        ->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
        ->GetParameter(Slot(parameter));
  }
  // Answers "(none)" both for a parameter that was never set and for a value that is no texture,
  // so a comparison of paths fails with readable text.
  std::string TexturePath(const char* node, const char* parameter) {
    const auto texture = Parameter(node, parameter).asHandleOf<tamrixcore::TextureEntity>();
    return texture ? texture->GetPath() : "(none)";
  }

  // Initialised from the runtime reference of the base class, which is constructed first.
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  std::string authored;
  // The same gift is also held in the base's list, through Make, so the base's TearDown deletes
  // its scene.
  std::shared_ptr<GiftScene> gift;
};

TEST_F(GiftAttributes, ColoursAreReadFromTheirHexadecimalTextsAndTheAuthoredColourComesBack) {
  {
    LogCapture log;
    // An empty text asks for the authored value back. Before the first real value nothing has been
    // recorded, so the call only reports it for slots 1 and 2 and leaves the parameters unset. It
    // still answers true.
    EXPECT_TRUE(gift->SetAttribute("ribbon", ""));
    EXPECT_EQ(log.Count("SetAttribute, ribbon default not ready"), 2u) << "once per valid slot";
    EXPECT_TRUE(Parameter("ribbon", "_ColorA").isNil());
  }
  struct Case {
    const char* text;
    std::optional<maths::vector4> colour;  // none: nothing set
    const char* error;
  };
  // The cases run in this order on one gift, and each builds on the one before. "80FF0000" puts
  // alpha in front: 0x80 is 128, so alpha is 128/255, about 0.502, while six digits give alpha 1.
  // The two rejected texts must leave the green of "00ff00" in place, and the empty text at the
  // end brings back the material's white.
  const Case cases[] = {
      {"FF0000", maths::vector4(1, 0, 0, 1), nullptr},
      {"80FF0000", maths::vector4(1, 0, 0, 128.0f / 255.0f), nullptr},
      {"00ff00", maths::vector4(0, 1, 0, 1), nullptr},
      {"FFF", std::nullopt, "color FFF len not 6 or 8"},
      {"GGGGGG", std::nullopt, "_SetupAttributeValue, not a Hex number GGGGGG"},
      {"", maths::vector4(1, 1, 1, 1), nullptr},
  };
  // Nil for the first case, which is fine because that case names its own colour. It is read only
  // for the cases that set nothing.
  Value before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    // The answer is true even for a text that is rejected. Only the log and the unchanged colour
    // tell the difference.
    EXPECT_TRUE(gift->SetAttribute("ribbon", c.text));
    if (c.error) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
    for (const char* parameter : {"_ColorA", "_ColorB"}) {
      const Value now = Parameter("ribbon", parameter);
      const maths::vector4* seen = now.as<maths::vector4>();
      ASSERT_TRUE(seen) << parameter;
      const maths::vector4 expected = c.colour ? *c.colour : *before.as<maths::vector4>();
      for (int i = 0; i < 4; ++i) EXPECT_NEAR((*seen)[i], expected[i], 1e-6) << parameter << " " << i;
    }
    EXPECT_TRUE(Parameter("ribbon", "_ColorC").isNil()) << "an invalid slot is never set";
    // One slot is enough to remember, since both valid slots have just been checked against the
    // same colour.
    before = Parameter("ribbon", "_ColorA");
  }
  // One value is held for the whole group, under its name. It is the white of the material, so it
  // was recorded before "FF0000" was applied and not overwritten by the later colours.
  const value::TablePtr held = Field(*gift, "attributeDefaultValue").asTable();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->rawget("ribbon").as<maths::vector4>() ? *held->rawget("ribbon").as<maths::vector4>()
                                                        : maths::vector4(0),
            maths::vector4(1, 1, 1, 1));
}

TEST_F(GiftAttributes, ATextureIsMadeAnewPerSlotAndTheMaterialsOwnFileComesBack) {
  // Neither file is written. The path alone must reach the texture entity.
  const std::string first = dir / "first.png", second = dir / "second.png";
  EXPECT_TRUE(gift->SetAttribute("picture", first));
  std::set<const tamrixcore::TextureEntity*> made;
  for (const char* parameter : {"_TexA", "_TexB", "_TexC"}) {
    EXPECT_EQ(TexturePath("picture", parameter), first) << parameter;
    // Only addresses are collected. They stay distinct because the render keeps each texture alive
    // while the loop runs, so no address can be used again.
    made.insert(Parameter("picture", parameter).asHandleOf<tamrixcore::TextureEntity>().get());
  }
  EXPECT_EQ(made.size(), 3u) << "one texture entity per slot, even for a path that names no file";
  // A second path is set first so that the empty text has three candidates to choose from: the
  // authored file, the first and the second.
  EXPECT_TRUE(gift->SetAttribute("picture", second));
  EXPECT_EQ(TexturePath("picture", "_TexB"), second);
  EXPECT_TRUE(gift->SetAttribute("picture", ""));
  for (const char* parameter : {"_TexA", "_TexB", "_TexC"})
    EXPECT_EQ(TexturePath("picture", parameter), authored) << "the authored picture, not the first set";
}

TEST_F(GiftAttributes, TheAvatarAttributesRegisterTheirNodesAndTheDisplayKeys) {
  // One attribute covers two nodes, "avatar_1" and "avatar2_1", and setting it must register both.
  EXPECT_TRUE(gift->SetAttribute("avatar1", dir / "anchor.png"));
  const value::TablePtr avatars = Field(*gift, "avatarConfig").asTable();
  ASSERT_TRUE(avatars);
  for (const char* name : {"avatar_1", "avatar2_1"}) {
    const value::TablePtr byId = avatars->rawget(name).asTable();
    ASSERT_TRUE(byId) << name;
    const NodePtr node = Find(*gift, name);
    // Under each node name lies a table keyed by the node's object id written as decimal text, not
    // as a number.
    EXPECT_EQ(byId->rawget(std::to_string(node->GetObjectID())).asHandleOf<tamrixcore::Node>(), node) << name;
  }
  EXPECT_TRUE(avatars->rawget("avatar_2").isNil()) << "not set yet";
  const auto given = [&](const char* key) {
    return Field(*gift, "newavatarSetting").asTable()->rawget(key).asBoolean();
  };
  EXPECT_EQ(given("avatar_1"), std::optional<bool>(true));
  EXPECT_EQ(given("avatar_2"), std::optional<bool>(false));
  // The display key follows whether a picture was given: an empty path turns it back to false.
  EXPECT_TRUE(gift->SetAttribute("avatar1", ""));
  EXPECT_EQ(given("avatar_1"), std::optional<bool>(false));
  EXPECT_TRUE(gift->SetAttribute("ribbon", "FF0000"));
  EXPECT_EQ(given("avatar_1"), std::optional<bool>(false)) << "colour attributes never touch the display";
}

TEST_F(GiftAttributes, UnknownNamesAndMissingNodesSetNothingAndStillAnswerTrue) {
  {
    LogCapture log;
    EXPECT_TRUE(gift->SetAttribute("nothing", "FF0000"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "attrName not found:nothing"));
  }
  // A configuration written by hand takes the place of the packaged one. Its first node entry has
  // no counterpart in the scene, and the second names the real node but lists a single slot, so
  // one call shows both the skipping and the restriction to listed slots.
  const std::string config =
      dir.Write("missing.json",
                R"({"Size": {}, "Attributes": [{"AttributeName": "picture", "DataType": "Path", "Index": 2,
          "NodeList": [{"Name": "gone", "Index": 102, "SlotList": [{"Name": "_TexA", "Index": 2001}]},
                       {"Name": "picture", "Index": 101, "SlotList": [{"Name": "_TexA", "Index": 2001}]}]}]})");
  ASSERT_TRUE(gift->LoadAttributeConfig(config));
  LogCapture log;
  EXPECT_TRUE(gift->SetAttribute("picture", dir / "p.png"));
  // The expected text has no gap between the attribute name and "Node index", so the name runs
  // into the words after it.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't find node! Attrname is: pictureNode index is: 102"));
  EXPECT_EQ(TexturePath("picture", "_TexA"), dir / "p.png") << "the next node entry is still set";
  EXPECT_EQ(TexturePath("picture", "_TexB"), "(none)") << "only the slots this configuration lists";

  auto bare = Make(4);
  EXPECT_TRUE(bare->SetAttribute("ribbon", "FF0000")) << "nothing loaded: nothing set, still true";
}

TEST_F(GiftAttributes, AnAuthoredValueThatCannotBeTakenIsSaidAndTriedAgain) {
  auto material = Find(*gift, "ribbon")
                      ->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
                      ->GetMaterial(1);
  // Both colours are spoiled, so no slot can provide a usable authored value. With only one
  // spoiled, the other could still be recorded and the second attempt would say nothing.
  material->SetParameter("_ColorA", Value("not a colour"));
  material->SetParameter("_ColorB", Value("not a colour"));
  {
    LogCapture log;
    EXPECT_TRUE(gift->SetAttribute("ribbon", "FF0000"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetAttribute, slot[1] not color _ColorA,not a colour"));
  }
  EXPECT_NE(Parameter("ribbon", "_ColorA").as<maths::vector4>(), nullptr)
      << "the new value is set either way";
  {
    LogCapture log;
    // No default was recorded by the first call, so the second one looks at the material again and
    // reports again. A failed attempt is not remembered as done.
    EXPECT_TRUE(gift->SetAttribute("ribbon", "00FF00"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetAttribute, slot[1] not color _ColorA")) << "tried again";
  }
  auto picture = Find(*gift, "picture")->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  // An empty material takes the place of the old one, so the texture slot holds nothing. This is
  // reported in other words than a value of the wrong kind.
  picture->ChangeMaterial(std::make_shared<tamrixcore::MaterialEntity>(), 1);
  LogCapture log;
  EXPECT_TRUE(gift->SetAttribute("picture", dir / "p.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetAttribute, slot[1] is null _TexA"));
  // With nothing recorded there is nothing to bring back, so the empty path must not produce the
  // authored picture.
  EXPECT_TRUE(gift->SetAttribute("picture", ""));
  EXPECT_NE(TexturePath("picture", "_TexA"), authored) << "nothing was held";
}

// The avatar display: the four avatar nodes, each with an animation whose resets are counted.
class GiftAvatars : public GiftAttributes {
 protected:
  // The base goes first because it loads the gift whose nodes get their animations here. The
  // animations belong to the loaded nodes, like the renders.
  void SetUp() override {
    GiftAttributes::SetUp();
    for (const char* name : kNodes) {
      NodePtr node = Find(*gift, name);
      ASSERT_TRUE(node);
      node->CreateComponent(tamrixcore::CT_ANIMATION);
    }
  }
  // Names the active nodes in the order of kNodes, separated by spaces, so a whole display state
  // can be compared as one text. It tells "none" when all four are off.
  std::string Shown() {
    std::string shown;
    for (const char* name : kNodes)
      if (Find(*gift, name)->Active()) shown += (shown.empty() ? "" : " ") + std::string(name);
    return shown.empty() ? "none" : shown;
  }
  // Counts the resets among the calls the animation remembers. Earlier steps are included, so a
  // test has to compare with a count taken beforehand.
  std::size_t Resets(const char* name) {
    const auto animation =
        Find(*gift, name)->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION);
    std::size_t resets = 0;
    for (const std::string& call : animation->RecentCalls()) resets += call == "Reset" ? 1 : 0;
    return resets;
  }
  // The order matters: Shown builds its text in this order, and the expected texts of the tests
  // follow it.
  static constexpr const char* kNodes[] = {"avatar_1", "avatar_2", "avatar2_1", "avatar2_2"};
};

TEST_F(GiftAvatars, TheNodesShownFollowThePicturesGivenOneFrameLater) {
  {
    LogCapture log;
    gift->HideAvatar();
    // Each avatar attribute covers two nodes with one slot each, hence two messages per attribute.
    // No picture has been given yet, so no default is held.
    EXPECT_EQ(log.Count("SetAttribute, avatar1 default not ready"), 2u) << "the messages of every load";
    EXPECT_EQ(log.Count("SetAttribute, avatar2 default not ready"), 2u);
  }
  EXPECT_EQ(Shown(), "none") << "registered and switched off at once";
  struct Step {
    const char* name;
    bool picture;
    const char* shown;
    const char* replayed;  // the node whose animation is reset by this step; null: none
  };
  // The steps run on one gift. With the first picture alone, "avatar_1" is shown. With both, it
  // gives way to the pair "avatar2_1" and "avatar2_2". Taking the second picture away brings
  // "avatar_1" back and replays it. Giving the first one again changes nothing in the display, so
  // no animation starts over.
  const Step steps[] = {
      {"avatar1", true, "avatar_1", "avatar_1"},
      {"avatar2", true, "avatar2_1 avatar2_2", "avatar2_1"},
      {"avatar2", false, "avatar_1", "avatar_1"},
      {"avatar1", true, "avatar_1", nullptr},  // the same picture again: nothing replayed
  };
  const std::string picture = dir / "face.png";
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.name) + (step.picture ? " given" : " taken"));
    std::map<std::string, std::size_t> before;
    // The counts grow from step to step, so each step is measured against its own starting point.
    for (const char* name : kNodes) before[name] = Resets(name);
    EXPECT_TRUE(gift->SetAttribute(step.name, step.picture ? picture : ""));
    // SetAttribute only records the wish. The nodes are switched in this update, so it must come
    // before the checks.
    gift->Update(1.0 / 30);
    EXPECT_EQ(Shown(), step.shown);
    for (const char* name : kNodes) {
      // In the table "avatar2_1" stands for the pair, since both of its nodes come on together and
      // both are reset.
      const bool replayed =
          step.replayed && (std::string(name) == step.replayed ||
                            (std::string(step.replayed) == "avatar2_1" && std::string(name) == "avatar2_2"));
      EXPECT_EQ(Resets(name) - before[name], replayed ? 1u : 0u) << name;
    }
    const value::TablePtr setting = Field(*gift, "newSetting").asTable();
    // Searching the text is unambiguous: "avatar_1" does not occur inside "avatar2_1", because the
    // digit stands before the underscore.
    for (const char* name : kNodes)
      EXPECT_EQ(setting->rawget(name).asBoolean(),
                std::optional<bool>(std::string(step.shown).find(name) != std::string::npos))
          << name;
  }
}

TEST_F(GiftAvatars, TheDisplayWaitsForTheNextFrame) {
  gift->HideAvatar();
  EXPECT_TRUE(gift->SetAttribute("avatar1", dir / "face.png"));
  EXPECT_EQ(Shown(), "none") << "nothing switched by the set itself";
  // A step of zero seconds is enough. The switch depends on the update being called, not on time
  // passing.
  gift->Update(0.0);
  EXPECT_EQ(Shown(), "avatar_1");
}

// A behaviour of the gift's scene that asks the scene manager for a scene at every update.
class SceneProbe : public core::OrvelBehavior {
 public:
  // The scenes in the order they were answered, one for each update that ran.
  std::vector<tamrixcore::ScenePtr> seen;

 protected:
  // The scene is recorded before the exception is raised, so a failing update leaves its entry as
  // well.
  void _OnUpdate(double) override {
    seen.push_back(runtime::Current().Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene"));
    if (raise) throw std::runtime_error("the probe raised");
  }

 public:
  bool raise = false;
};

TEST_F(GiftSceneTest, DuringItsUpdateEachGiftsBehavioursSeeItsOwnSceneAndAfterItTheDefault) {
  auto& scenes = runtime.Get<engine::SceneManagerExtension>();
  // The default scene is fetched before any gift is loaded, as the reference for what must be in
  // place again after every update.
  const tamrixcore::ScenePtr standing = scenes.GetOrCreateScene("glimmoraScene");
  std::vector<std::shared_ptr<GiftScene>> two;
  std::vector<std::shared_ptr<SceneProbe>> probes;
  for (int i = 0; i < 2; ++i) {
    two.push_back(Make(i + 1));
    // Both rounds write to the same path, so each gift has to load its bundle before the next
    // round replaces the file.
    ASSERT_TRUE(two.back()->LoadConfig(WriteGift()));
    // The probe has no script class of its own, so it is made directly and then given the base
    // behaviour class, where the other behaviours go through ConstructAs.
    auto probe = std::make_shared<SceneProbe>();
    core::Cast(core::OrvelBehavior::Class(classes), probe);
    // The probe joins the controller's script component, so the gift's scene updates it together
    // with the authored behaviours.
    auto script =
        Find(*two.back(), "controller")->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
    ASSERT_TRUE(script);
    script->AddInstance("probe", Value(std::static_pointer_cast<value::Table>(probe)));
    probes.push_back(probe);
    two.back()->Active();
    two.back()->NativeScene()->ForgetFrameLists();  // the scene's frame lists made anew with the probe
  }
  // Both gifts are updated before the probes are looked at. If the scene of the first stayed in
  // place, the check right after its update would show it.
  for (int i = 0; i < 2; ++i) {
    two[i]->Update(1.0 / 30);
    EXPECT_EQ(scenes.GetOrCreateScene("glimmoraScene"), standing) << "put back after the update";
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(probes[i]->seen.empty()) << "the scene's update ran the behaviour";
    EXPECT_EQ(probes[i]->seen.back(), two[i]->NativeScene()) << "gift " << i << " saw its own scene";
  }
  // The exception must come out of Update, and the default scene must be back all the same.
  // Putting it back only at the end of a normal run would fail here and leave the next caller with
  // the gift's scene.
  probes[0]->raise = true;
  EXPECT_ANY_THROW(two[0]->Update(1.0 / 30));
  EXPECT_EQ(scenes.GetOrCreateScene("glimmoraScene"), standing) << "put back after an update that raised";
}

TEST_F(GiftAvatars, ReleaseDeletesTheSceneAndDropsWhatTheLoadGaveOnceAndForAll) {
  // Gives the release something to drop or keep: a recorded authored colour, registered avatar
  // nodes and, after the update, a filled display setting.
  EXPECT_TRUE(gift->SetAttribute("ribbon", "FF0000"));
  EXPECT_TRUE(gift->SetAttribute("avatar1", dir / "face.png"));
  gift->Update(0.0);
  // The scene, the root and the table are taken beforehand because the gift gives up its scene
  // pointer in Release, and the later checks need the old objects to compare with.
  const tamrixcore::ScenePtr scene = gift->NativeScene();
  const NodePtr root = gift->SceneRoot();
  const value::TablePtr shown = Field(*gift, "newSetting").asTable();
  gift->Release();
  EXPECT_TRUE(scene->isReleased()) << "the engine scene is deleted";
  EXPECT_FALSE(gift->NativeScene());
  for (const char* gone :
       {"scenePath", "configBehavior", "controlerBehavior", "attributeList", "viewportSizeConfig"})
    EXPECT_TRUE(Field(*gift, gone).isNil()) << gone;
  for (const char* empty : {"outputCamera", "allCameraList", "bluePrints", "avatarConfig"})
    EXPECT_TRUE(Field(*gift, empty).asTable()->empty()) << empty;
  // The two avatar settings go back to the opposite values of a new gift, false and true.
  EXPECT_EQ(Field(*gift, "newavatarSetting").asTable()->rawget("avatar_1").asBoolean(),
            std::optional<bool>(false));
  EXPECT_EQ(Field(*gift, "oldavatarSetting").asTable()->rawget("avatar_1").asBoolean(),
            std::optional<bool>(true));
  EXPECT_FALSE(Field(*gift, "attributeDefaultValue").asTable()->rawget("ribbon").isNil())
      << "authored values kept";
  EXPECT_EQ(gift->SceneRoot(), root) << "the root is kept";
  EXPECT_EQ(Field(*gift, "newSetting").asTable(), shown) << "newSetting is kept";
  gift->Release();  // a second call does nothing
  gift->Update(0.0);
  // The configuration is gone, so there is no attribute to find, yet the answer stays true as for
  // a gift that was never loaded.
  EXPECT_TRUE(gift->SetAttribute("ribbon", "00FF00")) << "nothing left to set, still true";
}

// Both gifts load one file, so their scenes share a static id. Release must therefore delete the
// scene object it holds: a deletion by id could not tell the two apart.
TEST_F(GiftSceneTest, ReleasingOneGiftLeavesAnotherOfTheSameBundleDrawing) {
  const std::string bundle = WriteGift();
  auto first = Make(1), second = Make(2);
  ASSERT_TRUE(first->LoadConfig(bundle));
  ASSERT_TRUE(second->LoadConfig(bundle));
  const tamrixcore::ScenePtr kept = second->NativeScene();
  EXPECT_EQ(first->NativeScene()->GetStaticID(), kept->GetStaticID()) << "both keep the bundle's stored id";
  first->Release();
  EXPECT_FALSE(kept->isReleased()) << "only the released gift's own scene goes";
  EXPECT_FALSE(kept->GetRootNode()->isReleased());
}

}  // namespace
}  // namespace glimmora::pages::gift
