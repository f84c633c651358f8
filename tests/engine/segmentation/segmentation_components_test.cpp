/*
 * Exercises the layer's wrappers that publish segmentation masks and AI results as named device
 * textures. Components are made on an inactive node and then activated, because some names are
 * published on waking and others only in a later update pass, which UpdateAll runs. The outcome is
 * read back from the current runtime in three ways: which texture a name is bound to, which names
 * are listed and in what order, and what a texture referring to a name resolves to. Person masks
 * also share a record across scenes, so the order of waking and destroying decides which mask
 * holds the names.
 */
#include "engine/segmentation/segmentation_components.h"

#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "engine/components/enhance.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/native_members.h"

namespace glimmora::engine {
namespace {

using value::Value;
using vision::AIFaceTransferComponent;
using vision::GPUSegmentComponent;
using vision::SegmentComponent;

// The names that a person mask takes as one set; tests loop over all ten so that a partial
// takeover fails. Where a name ends in an underscore the person mask uses the bare prefix, while a
// GPU mask adds its face id: "DEVICE_FACEPARSE_LEFT_EYE_" here, "DEVICE_FACEPARSE_LEFT_EYE_3"
// there.
const char* const kTenNames[] = {"DEVICE_SEGMENT",
                                 "DEVICE_FACEPARSE_LEFT_BROW_",
                                 "DEVICE_FACEPARSE_RIGHT_BROW_",
                                 "DEVICE_FACEPARSE_LEFT_EYE_",
                                 "DEVICE_FACEPARSE_RIGHT_EYE_",
                                 "DEVICE_FACEPARSE_NOSE_",
                                 "DEVICE_FACEPARSE_EXT_MOUTH_",
                                 "DEVICE_FACEPARSE_INT_MOUTH_",
                                 "DEVICE_FACEPARSE_LIP_",
                                 "DEVICE_FACEPARSE_HEAD"};

// Adds the installed layer and a few probes to the engine fixture. The probes are static where
// they need only the current runtime; Wake and UpdateAll need the fixture's scenes.
class Segmentation : public tamrixcore::EngineTest {
 protected:
  void SetUp() override {
    // The base goes first, so that the layer is installed into the runtime that is current once
    // the engine is set up.
    tamrixcore::EngineTest::SetUp();
    tamrixengine(runtime::Current());  // the wrappers are installed by the layer, in their load order
  }

  // A component of the type, woken the way a bundle load wakes it: made on an inactive node, its
  // members set, then the node activated.
  template <class T>
  std::shared_ptr<T> Wake(ComponentType ct, int kind, const std::function<void(T&)>& before = {}) {
    // Every woken component gets a scene of its own ("scene1", "scene2" and so on), so two calls
    // in one test always compare components across scenes.
    auto scene = scenes.CreateScene("scene" + std::to_string(++count_));
    auto node = scene->CreateNode(CT_NODE, true);
    auto component = std::dynamic_pointer_cast<T>(node->CreateComponent(ct));
    // EXPECT, not ASSERT: gtest's fatal macros return void, and this function returns the
    // component.
    EXPECT_TRUE(component);
    // The kind must be in place before activation, since it decides what waking publishes: a hair
    // kind goes under another name than a person kind. The callback runs after it and can set
    // further members, such as FaceID.
    component->SetKind(kind);
    if (before) before(*component);
    node->SetActive(true);
    EXPECT_TRUE(component->isAwake());
    return component;
  }
  // Removes the component through its host node, looked up by component type. The caller's shared
  // pointer keeps the object alive, so a test can still ask it for its released state and its
  // mask.
  static void Destroy(const std::shared_ptr<IComponent>& component) {
    component->GetHostNode()->DeleteComponent(component->GetComponentType());
  }
  // Resolves a name the way a drawing texture does: a fresh texture carries only a reference to
  // the name, and Resolve follows it. The result is null when the name leads to nothing that can
  // be shown, such as a released mask.
  static std::shared_ptr<const TextureEntity> Shown(const std::string& name) {
    auto t = std::make_shared<TextureEntity>();
    t->PushMetadata(std::make_shared<TextureReferenceMetadata>(name));
    t->CreateResource();
    return t->Resolve();
  }
  // Compares by identity, not by content. Passing nullptr asks whether the name is still unbound.
  static bool Names(const std::string& name, const value::NativePtr& texture) {
    return runtime::Current().Get<Engine>().GetResourceSystem().BoundTexture(name) == texture;
  }
  // Lists the published texture names in table order, which the tests compare exactly. The table
  // counts from 1, and no table at all gives an empty list.
  static std::vector<std::string> Listed() {
    std::vector<std::string> names;
    if (auto t = DeviceResource::GetDeviceResources(&TextureEntity::Type()).asTable())
      for (std::int64_t i = 1; i <= t->length(); ++i) names.push_back(*t->rawget(i).asString());
    return names;
  }
  // The scene update of the layer: the hook registry's pass runs the per-update wrappers.
  void UpdateAll() {
    // This is the free Update, not the scene's own OnUpdate; a later test shows that OnUpdate
    // alone publishes nothing.
    for (const auto& scene : scenes.GetAllScenes()) Update(scene, 1.0 / 30.0);
  }

  // Counts the scenes made by Wake. gtest builds a new fixture for each test, so numbering
  // restarts at "scene1".
  int count_ = 0;
};

TEST_F(Segmentation, OutsideTheEditorTheFirstPersonMaskServesEveryScene) {
  auto first = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  auto second = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  value::NativePtr firstMask = first->GetMask(), secondMask = second->GetMask();
  // Two different textures are needed here: with one shared mask the checks below could not tell
  // who holds the names.
  ASSERT_NE(firstMask, secondMask);
  for (const char* name : kTenNames) EXPECT_TRUE(Names(name, firstMask)) << name;
  // The second mask is recorded although it holds no name yet; that record is what lets it take
  // over when the first is destroyed.
  EXPECT_EQ(SharedPersonMask::Recorded(runtime::Current()).size(), 2u);

  Destroy(first);
  EXPECT_TRUE(firstMask->isReleased());
  // The next mask takes over every name, the face parts with "DEVICE_SEGMENT".
  for (const char* name : kTenNames) EXPECT_TRUE(Names(name, secondMask)) << name;
  EXPECT_EQ(SharedPersonMask::Current(runtime::Current()), Value(secondMask));

  // Nothing else alive: the names keep what they had, and nothing is current.
  Destroy(second);
  // An empty record and an absent current mask go together, while the names stay bound to the
  // released texture.
  EXPECT_TRUE(SharedPersonMask::Current(runtime::Current()).isAbsent());
  EXPECT_TRUE(SharedPersonMask::Recorded(runtime::Current()).empty());
  EXPECT_EQ(Shown("DEVICE_SEGMENT"), nullptr);  // the released mask shows nothing
}

TEST_F(Segmentation, InTheEditorTheLastWakingMaskWins) {
  // Set before either component wakes, so that both wakings see the editor flag.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  auto edit = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  auto test = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  for (const char* name : kTenNames) EXPECT_TRUE(Names(name, test->GetMask())) << name;
  // Destroying the holder falls back to the mask still recorded, so the editor differs in who wins
  // on waking, not in the handover.
  Destroy(test);
  for (const char* name : kTenNames) EXPECT_TRUE(Names(name, edit->GetMask())) << name;
}

TEST_F(Segmentation, HairAndFacePartKindsStayOffThePersonMask) {
  auto person = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  auto hair = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvHairSegment);
  // Both face-part kinds wake after the person mask. Had either joined the record, the one-entry
  // list expected below would show it.
  Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvFacePars_Face);
  Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvFacePars_Int_Mouth);
  EXPECT_TRUE(Names("DEVICE_SEGMENT_HAIR", hair->GetMask()));
  EXPECT_TRUE(Names("DEVICE_SEGMENT", person->GetMask()));
  // The record holds content paths, not textures, so it is compared with the component's path.
  EXPECT_EQ(SharedPersonMask::Recorded(runtime::Current()),
            std::vector<std::string>{person->GetContentPath()});
  // A hair component's Destroy still clears and chooses the current person mask again.
  Destroy(hair);
  EXPECT_EQ(SharedPersonMask::Current(runtime::Current()), Value(person->GetMask()));
  EXPECT_TRUE(Names("DEVICE_SEGMENT", person->GetMask()));
}

TEST_F(Segmentation, AnAIFaceComponentPublishesItsStyleEveryUpdate) {
  auto face =
      Wake<AIFaceTransferComponent>(vision::CT_AI_FACE_TRANSFER, AIFaceTransferComponent::cvAIFaceOri3);
  // Waking publishes only the two general names. The names that depend on the style wait for the
  // first update pass.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"AIFACE_BK", "AIFACE_STYLE"}));
  EXPECT_TRUE(Names("AIFACE_BK", face->GetSrcResult()));
  EXPECT_TRUE(Names("AIFACE_STYLE", face->GetStyleResult()));
  UpdateAll();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"AIFACE_BK", "AIFACE_STYLE", "FEMALE_BEAUTY_BG",
                                                "FEMALE_BEAUTY_FACE"}));
  EXPECT_TRUE(Names("FEMALE_BEAUTY_BG", face->GetSrcResult()));
  EXPECT_TRUE(Names("FEMALE_BEAUTY_FACE", face->GetStyleResult()));

  // A later component of the same style takes the names over at its first update.
  auto later = Wake<AIFaceTransferComponent>(vision::CT_AI_FACE_TRANSFER, AIFaceTransferComponent::cvAIFace3);
  // Both components are alive in this pass and share style 3, one through cvAIFaceOri3 and one
  // through cvAIFace3. The one woken last ends up holding the names.
  UpdateAll();
  EXPECT_TRUE(Names("FEMALE_BEAUTY_FACE", later->GetStyleResult()));

  // Both families of type numbers map to the same style: cvAIFace(3) and cvAIFaceOri(3) both give
  // 3, which is why they share the FEMALE_BEAUTY names above.
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(AIFaceStyle(AIFaceTransferComponent::cvAIFace(n)), n);
    EXPECT_EQ(AIFaceStyle(AIFaceTransferComponent::cvAIFaceOri(n)), n);
  }
}

TEST_F(Segmentation, AnAIFaceTypeOutsideTheStylesPublishesNothing) {
  // Type 0 belongs to neither family, so no style name can be chosen for it.
  Wake<AIFaceTransferComponent>(vision::CT_AI_FACE_TRANSFER, 0);
  corelib::LogCapture log;
  UpdateAll();
  UpdateAll();
  // Two passes give two lines: the message is repeated on each update rather than logged once.
  EXPECT_EQ(log.Count("No aiface type"), 2u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "No aiface type"));
  // The names from waking do not depend on the style and are there all the same.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"AIFACE_BK", "AIFACE_STYLE"}));
}

TEST_F(Segmentation, GPUMasksGoUnderTheirPrefixAndFaceId) {
  // One row is the mask type, the face id and the full name expected. The name can differ from the
  // type's own: Head goes to the "FORHEAD" prefix and Mouth to "LIP", so Mouth with face 2 gives
  // "DEVICE_FACEPARSE_LIP_2".
  struct Case {
    int type;
    std::int64_t face;
    const char* name;
  };
  const Case cases[] = {
      {GPUSegmentComponent::cvGPU_Mask_Head, 1, "DEVICE_FACEPARSE_FORHEAD_1"},
      {GPUSegmentComponent::cvGPU_Mask_Mouth, 2, "DEVICE_FACEPARSE_LIP_2"},
      {GPUSegmentComponent::cvGPU_Mask_FullFace, 0, "DEVICE_FACEPARSE_FULL_FACE_0"},
      {GPUSegmentComponent::cvGPU_Mask_Left_Eye, 3, "DEVICE_FACEPARSE_LEFT_EYE_3"},
      {GPUSegmentComponent::cvGPU_Mask_Right_Brow, 1, "DEVICE_FACEPARSE_RIGHT_BROW_1"},
  };
  for (const Case& c : cases) {
    auto mask = std::make_shared<TextureEntity>();
    auto gpu = Wake<GPUSegmentComponent>(vision::CT_GPU_SEGMENT, c.type,
                                         [&](GPUSegmentComponent& g) { g.FaceID = c.face; });
    UpdateAll();
    // A pass without a mask must leave the name unbound. Each row has its own name, so earlier
    // rows cannot disturb this check.
    EXPECT_TRUE(Names(c.name, nullptr)) << "published before the mask is there";
    gpu->SetMask(mask);
    // The mask was set after waking, and the next pass picks it up; no second waking is needed.
    UpdateAll();
    EXPECT_TRUE(Names(c.name, mask)) << c.name;
  }
  // The Head mask went to "DEVICE_FACEPARSE_FORHEAD_1"; the similar name that person masks use
  // stays unbound.
  EXPECT_TRUE(runtime::Current().Get<Engine>().GetResourceSystem().BoundTexture("DEVICE_FACEPARSE_HEAD") ==
              nullptr);
  // Counted before the teeth mask appears. The earlier components publish again in the next pass,
  // but a name already listed is not listed twice, so any growth would come from the teeth.
  const std::size_t listed = Listed().size();
  auto teeth = Wake<GPUSegmentComponent>(vision::CT_GPU_SEGMENT, GPUSegmentComponent::cvGPU_Mask_Teeth);
  teeth->SetMask(std::make_shared<TextureEntity>());
  UpdateAll();
  EXPECT_EQ(Listed().size(), listed);
}

TEST_F(Segmentation, StyleComponentsPublishWhenTheyWake) {
  auto style = Wake<vision::StyleTransferComponent>(vision::CT_STYLE_TRANSFER, 0);
  auto fablon = Wake<vision::FablonTransferComponent>(vision::CT_FABLON_TRANSFER, 0);
  auto morph = Wake<vision::AIMorphComponent>(vision::CT_AI_MORPH, 0);
  // The order follows the wakings, and the fablon component lists its source before its result.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"DEVICE_STYLE", "FABLON_BK", "FABLON_STYLE", "AIMORPH"}));
  EXPECT_TRUE(Names("DEVICE_STYLE", style->GetStyleResult()));
  EXPECT_TRUE(Names("FABLON_BK", fablon->GetSrcResult()));
  EXPECT_TRUE(Names("FABLON_STYLE", fablon->GetStyleResult()));
  EXPECT_TRUE(Names("AIMORPH", morph->GetStyleResult()));
  // The host feeds the result; whatever draws the name sees it.
  ASSERT_TRUE(
      vision::FeedTexture(morph->GetStyleResult(), maths::vector2(2, 1), std::vector<std::uint8_t>(8, 200)));
  // The eight bytes fed above fill 2 by 1 pixels at four bytes each. Resolving by name must lead
  // to that fed texture, hence the size check.
  auto shown = Shown("AIMORPH");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetSize(), maths::vector2(2, 1));
}

TEST_F(Segmentation, AResultThatIsNoTextureStopsTheWaking) {
  auto scene = scenes.CreateScene("broken");
  auto node = scene->CreateNode(CT_NODE, true);
  auto fablon = std::dynamic_pointer_cast<vision::FablonTransferComponent>(
      node->CreateComponent(vision::CT_FABLON_TRANSFER));
  // Swapped in while the node is still inactive, so the wrapper meets the wrong resource type on
  // its first waking.
  fablon->SetSrcResult(std::make_shared<RenderTargetEntity>());
  // Caught by hand rather than with EXPECT_THROW, so that the message can be checked too.
  try {
    node->SetActive(true);
    ADD_FAILURE() << "nothing raised";
  } catch (const value::Error& e) {
    EXPECT_STREQ(e.what(), "unsupport resource type RenderTargetEntity");
  }
  // FABLON_STYLE is missing as well, although only the source result was wrong: the error ends the
  // publishing before any name is listed.
  EXPECT_TRUE(Listed().empty());
}

TEST_F(Segmentation, ADestroyThatCannotPublishStillDestroys) {
  auto first = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  // The second's mask is no texture: its wake only records it while the first serves.
  auto scene = scenes.CreateScene("odd");
  auto node = scene->CreateNode(CT_NODE, true);
  auto odd = std::dynamic_pointer_cast<SegmentComponent>(node->CreateComponent(vision::CT_SEGMENT));
  odd->SetMask(std::make_shared<RenderTargetEntity>());
  node->SetActive(true);
  // Waking recorded the odd mask without raising, because outside the editor the first mask keeps
  // the names and nothing had to be published.
  EXPECT_EQ(SharedPersonMask::Recorded(runtime::Current()).size(), 2u);
  corelib::LogCapture log;
  // Destroying the first makes the odd mask the next to serve, and publishing it fails. The error
  // is logged instead of leaving Destroy, so the component is still released and its mask dropped.
  Destroy(first);
  EXPECT_TRUE(first->isReleased());
  EXPECT_TRUE(first->GetMask() == nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "SegmentComponent Destroy: unsupport resource type RenderTargetEntity"));
}

TEST_F(Segmentation, UpdatesRunInTheHookRegistrysPassAlone) {
  auto face = Wake<AIFaceTransferComponent>(vision::CT_AI_FACE_TRANSFER, AIFaceTransferComponent::cvAIFace1);
  auto gpu = Wake<GPUSegmentComponent>(vision::CT_GPU_SEGMENT, GPUSegmentComponent::cvGPU_Mask_Nose);
  gpu->SetMask(std::make_shared<TextureEntity>());
  // The casts give both entries one type, which a braced list in a range-for needs. Each component
  // must be enrolled exactly once, or its wrapper would run twice per pass.
  for (const auto& component :
       {std::static_pointer_cast<IComponent>(face), std::static_pointer_cast<IComponent>(gpu)})
    EXPECT_EQ(runtime::Current().Get<components::HookRegistry>().Enrolled(
                  component->GetHostNode()->GetHostScene(), components::FT_UPDATE),
              1u);
  // The components' own update and the engine's scene update publish nothing.
  face->Update(1.0 / 30.0);
  gpu->Update(1.0 / 30.0);
  for (const auto& scene : scenes.GetAllScenes()) scene->OnUpdate(1.0 / 30.0);
  // Still only the names from waking: neither the style names nor the nose mask has been published
  // by the three direct updates.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"AIFACE_BK", "AIFACE_STYLE"}));
  UpdateAll();
  EXPECT_TRUE(Names("OLD_FACE", face->GetStyleResult()));
  EXPECT_TRUE(Names("OLD_BG", face->GetSrcResult()));
  // FaceID was never set, so the name ends in its default, 0.
  EXPECT_TRUE(Names("DEVICE_FACEPARSE_NOSE_0", gpu->GetMask()));
}

TEST_F(Segmentation, EachWrapperExtendsItsOwnClassOncePerWake) {
  auto& extensions = runtime::Current().Get<value::ClassTable>();
  // OwnerOf names the extension that holds a class's method now. Where several wrap the same
  // method, it gives the outermost.
  EXPECT_EQ(extensions.OwnerOf(vision::StyleTransferComponent::Type(), "Awake"),
            std::optional<std::string>("styletransfer_component"));
  EXPECT_EQ(extensions.OwnerOf(SegmentComponent::Type(), "Destroy"),
            std::optional<std::string>("segment_component"));
  // Enhance wraps the AI face wrapper's Awake.
  EXPECT_EQ(extensions.OwnerOf(AIFaceTransferComponent::Type(), "Awake"),
            std::optional<std::string>(components::kEnhanceExtension));
  EXPECT_FALSE(extensions.OwnerOf(vision::StyleComponentBase::Type(), "Awake").has_value())
      << "the shared base keeps its own";
  EXPECT_FALSE(extensions.OwnerOf(vision::TextureResultComponent::Type(), "Awake").has_value());

  // Awake by name on a component awake already (as the engine's Start does) publishes nothing again.
  auto style = Wake<vision::StyleTransferComponent>(vision::CT_STYLE_TRANSFER, 0);
  // A foreign texture is put under the name first. If the wrapper published again, it would
  // replace this one and the check below would fail.
  auto other = std::make_shared<TextureEntity>();
  DeviceResource::PushDeviceResource("DEVICE_STYLE", other);
  CallOperation(Value(style), "Awake");
  style->Start();
  EXPECT_TRUE(Names("DEVICE_STYLE", other));
  // Destroy by name twice: the wrapper's part runs once.
  auto person = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  CallOperation(Value(person), "Destroy");
  EXPECT_TRUE(SharedPersonMask::Recorded(runtime::Current()).empty());
  // A new person mask is recorded between the two Destroy calls, so that a repeated clean-up would
  // be seen: it must not disturb the record or the current mask of the later component.
  auto later = Wake<SegmentComponent>(vision::CT_SEGMENT, SegmentComponent::cvPortraitSegment);
  CallOperation(Value(person), "Destroy");
  EXPECT_EQ(SharedPersonMask::Recorded(runtime::Current()),
            std::vector<std::string>{later->GetContentPath()});
  EXPECT_EQ(SharedPersonMask::Current(runtime::Current()), Value(later->GetMask()));
}

TEST_F(Segmentation, ComponentsAreMadeByTypeNameWithTheirMembers) {
  auto scene = scenes.CreateScene("by name");
  auto node = scene->CreateNode(CT_NODE, true);
  // Made from the class name alone, as data-driven callers do; the members are then set and read
  // through the class table instead of the C++ fields.
  auto made = runtime::Current().Get<value::ClassTable>().NewinstanceDeactive("GPUSegmentComponent", node);
  ASSERT_TRUE(std::dynamic_pointer_cast<GPUSegmentComponent>(made));
  auto& members = runtime::Current().Get<value::ClassTable>();
  EXPECT_TRUE(members.Set(*made, "Type", value::Int(GPUSegmentComponent::cvGPU_Mask_Head)));
  EXPECT_TRUE(members.Set(*made, "FaceID", value::Int(4)));
  EXPECT_EQ(members.Get(*made, "Type"), value::Int(GPUSegmentComponent::cvGPU_Mask_Head));
  EXPECT_EQ(members.Get(*made, "FaceID"), value::Int(4));
  EXPECT_TRUE(
      runtime::Current().Get<value::ClassTable>().GetRtti("SegmentComponent")->isType(IComponent::Type()));
  // A type number that is taken stays with its class.
  corelib::LogCapture log;
  auto maker = [](const std::shared_ptr<Node>& host) -> ComponentPtr {
    return std::make_shared<SegmentComponent>(host);
  };
  EXPECT_FALSE(RegisterComponentType(CT_RENDER, SegmentComponent::Type(), maker));
  // Registering a class again under its own number is refused too, not only taking the number of
  // another class.
  EXPECT_FALSE(RegisterComponentType(vision::CT_SEGMENT, SegmentComponent::Type(), maker));
  EXPECT_EQ(ComponentTypeRecord(CT_RENDER)->name(), "RenderComponent");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "RegisterComponentType: the component type 101 of SegmentComponent is taken"));
}

}  // namespace
}  // namespace glimmora::engine
