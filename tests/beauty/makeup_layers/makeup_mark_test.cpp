// makeup_mark: lips layers set up nothing; iris layers share the scene's mask camera and one eye-mask
// node per side, drawn into one mask target, and give them back on destruction; the editor's edit
// scene sets up nothing; missing files and components are logged and the layer goes on.
#include <gtest/gtest.h>

#include "beauty/makeup_layers/makeup_common.h"
#include "beauty/makeup_layers/makeup_mark.h"
#include "engine/scene/scene_manager_extension.h"
#include "makeup_layer_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

// Drives makeup_mark layers through set-up, frame update and destruction, and checks what they
// leave on the scene manager of the current runtime. The fixture builds a layer node, loads the
// behaviour onto it and sets its region, which for an iris region already runs the mask set-up.
// The tests then read the outcome from two sides: the layer's own handles (mask node, camera,
// target) and the manager's published values, which have to name the same holders. The holders'
// reference counts show whether taking and giving back balance.
engine::SceneManagerExtension& Manager() {
  return runtime::Current().Get<engine::SceneManagerExtension>();
}

// A pointer held by a test outlives the node's release, so a non-null pointer does not prove the
// node is still in use; null and released both count as gone.
bool Alive(const tamrixcore::NodePtr& node) {
  return node && !node->isReleased();
}

// Materials store parameters by slot, so the name is first turned into a slot number. A parameter
// nobody has set reads as nil, which the tests take as "not written".
value::Value Parameter(const tamrixcore::MaterialPtr& material, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  return material->GetParameter(slot);
}

// Layers and their nodes are made in step, so nodes[0] holds the render and recognition components
// of the first layer a test asks for.
class MakeupMarkTest : public ::testing::Test {
 protected:
  // Awake is not called here: the iris tests find camera, mask node and target in place without
  // it.
  std::shared_ptr<MakeupMark> Layer(std::int64_t region,
                                    const tamrixcore::ScenePtr& scene = render::GetDefaultScene()) {
    nodes.push_back(testing::MakeLayerNode(scene));
    auto layer = testing::LoadLayer<MakeupMark>(kMakeupMarkPath, nodes.back().node);
    EXPECT_TRUE(layer);
    // Comes after LoadLayer has stored the node under "Node", because setting the region starts
    // the set-up, which looks for the render component on that node.
    layer->BSetMakeupType(region);
    return layer;
  }
  std::vector<testing::LayerNode> nodes;
};

TEST_F(MakeupMarkTest, ALipsLayerSetsUpNoMask) {
  auto lips = Layer(makeup_common::LIPS);
  lips->Awake();
  lips->LateUpdate(0.03);
  EXPECT_FALSE(lips->maskcamera());
  EXPECT_FALSE(lips->masknode());
  EXPECT_FALSE(lips->maskRT());
  // The table is missing altogether, not just empty: no camera holder has been registered.
  EXPECT_FALSE(Manager().makeupMaskCamArrays);
  EXPECT_TRUE(Manager().makeup_mark_irisL.isNil());
  EXPECT_TRUE(Parameter(nodes[0].render->MaterialEntities().front(), "_MaskMap").isNil());
  EXPECT_GT(nodes[0].render->GetVertexStream()->GetVertexCount(), 0u) << "the base serves it";
}

TEST_F(MakeupMarkTest, TwoIrisLayersShareTheCameraAndTheTargetAndHaveANodeEach) {
  auto left = Layer(makeup_common::IRIS_LEFT);
  auto right = Layer(makeup_common::IRIS_RIGHT);
  ASSERT_TRUE(left->maskcamera() && right->maskcamera());
  EXPECT_EQ(left->maskcamera(), right->maskcamera());
  // One count for each of the two layers on the shared camera holder, while each eye-mask holder
  // below has a single user.
  EXPECT_EQ(left->maskcamera()->refcnt(), 2);
  ASSERT_TRUE(left->masknode() && right->masknode());
  EXPECT_NE(left->masknode(), right->masknode());
  EXPECT_EQ(left->masknode()->refcnt(), 1);
  EXPECT_EQ(right->masknode()->refcnt(), 1);
  // What is published is the holder, not the scene node; the node has to be fetched from it with
  // GetRefObj.
  EXPECT_EQ(Manager().makeup_mark_irisL, value::Value(left->masknode()));
  EXPECT_EQ(Manager().makeup_mark_irisR, value::Value(right->masknode()));
  EXPECT_EQ(Manager().makeup_maskcam, value::Value(left->maskcamera()));
  EXPECT_EQ(left->layermask, "makeup_mark_mask");

  // The mask camera, as the set-up made it.
  const tamrixcore::NodePtr cameraNode = left->maskcamera()->GetRefObj();
  EXPECT_EQ(cameraNode->GetName(), "camera_mask");
  auto camera = cameraNode->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->GetSequence(), -800);
  EXPECT_TRUE(camera->isFixedResolution());
  EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(720, 1280));
  // The loop below compares the eye-mask nodes' layer with the same constant. If the two drifted
  // apart, the camera would no longer pick out the mask nodes.
  EXPECT_EQ(camera->GetLayerMask(), kMakeupMarkMaskLayer);
  EXPECT_TRUE(camera->isActivated());
  EXPECT_EQ(camera->GetClearColor(), maths::Color(0, 0, 0, 1));

  // One target from the description file for the scene, the one the camera draws into.
  ASSERT_TRUE(left->maskRT());
  EXPECT_EQ(left->maskRT(), right->maskRT());
  // Equal to the camera's fixed resolution above, so the mask is drawn at the target's own size.
  EXPECT_EQ(left->maskRT()->GetSize(), maths::vector2(720, 1280));

  // Each eye-mask node is on the camera's layer, with its side's material and mask image.
  for (const auto& [layer, box] : {std::pair{left, maths::vector4(140, 426, 360, 415)},
                                   std::pair{right, maths::vector4(500, 426, 360, 415)}}) {
    const tamrixcore::NodePtr mask = layer->masknode()->GetRefObj();
    EXPECT_EQ(mask->Layer(), kMakeupMarkMaskLayer);
    auto render = mask->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
    ASSERT_TRUE(render);
    const tamrixcore::MaterialPtr material = render->GetMaterial(1);
    ASSERT_TRUE(material);
    EXPECT_EQ(*Parameter(material, "_MaskInfo").as<maths::vector4>(), box);
    EXPECT_TRUE(Parameter(material, "_MainTex").asHandleOf<tamrixcore::TextureEntity>());
    // The prefab's layer paints the eye region of the iris's side.
    auto scripts = mask->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
    ASSERT_TRUE(scripts);
    // Instances are filed by behaviour path. The entry looked up is the base layer's, not a
    // makeup_mark, so the mask node does not set up masks of its own.
    auto eye = std::dynamic_pointer_cast<MakeupBase>(scripts->Instances()->rawget(kMakeupBasePath).asTable());
    ASSERT_TRUE(eye);
    // The two boxes differ only in x, so x picks the side: 140 is below 300 and means the left
    // eye, 500 means the right.
    EXPECT_EQ(eye->MakeupType, box.x < 300 ? makeup_common::EYE_LEFT : makeup_common::EYE_RIGHT);
  }

  // Each frame the layer's material reads the target's colour image.
  left->LateUpdate(0.03);
  EXPECT_EQ(Parameter(nodes[0].render->MaterialEntities().front(), "_MaskMap"),
            value::Value(left->maskRT()->GetAttachment(tamrixcore::TA_COLOR_0)));
}

TEST_F(MakeupMarkTest, DestroyingGivesBackOnlyWhatIsNoLongerUsed) {
  auto left = Layer(makeup_common::IRIS_LEFT);
  auto right = Layer(makeup_common::IRIS_RIGHT);
  // The nodes and the camera holder are fetched before the first Destroy, since they could not be
  // reached through the layer once it has given its references back.
  const tamrixcore::NodePtr leftMask = left->masknode()->GetRefObj();
  const tamrixcore::NodePtr rightMask = right->masknode()->GetRefObj();
  const tamrixcore::NodePtr camera = left->maskcamera()->GetRefObj();
  const MakeupRefObjPtr cameraHolder = left->maskcamera();
  // The left mask's count goes from 1 to 0 and its node is deleted; the camera's goes from 2 to 1,
  // so the right layer can go on drawing.
  left->Destroy();
  EXPECT_FALSE(Alive(leftMask));
  EXPECT_TRUE(Alive(rightMask));
  EXPECT_TRUE(Alive(camera));
  EXPECT_EQ(cameraHolder->refcnt(), 1);
  EXPECT_TRUE(Manager().makeup_mark_irisL.isNil());
  EXPECT_FALSE(Manager().makeup_mark_irisR.isNil());
  // The camera's last user leaves, so its node is deleted and its published value cleared along
  // with the right mask's.
  right->Destroy();
  EXPECT_FALSE(Alive(rightMask));
  EXPECT_FALSE(Alive(camera));
  EXPECT_TRUE(Manager().makeup_maskcam.isNil());
  EXPECT_TRUE(Manager().makeup_mark_irisR.isNil());
}

TEST_F(MakeupMarkTest, ARepeatedSetUpFirstGivesBackItsReferences) {
  auto left = Layer(makeup_common::IRIS_LEFT);
  const tamrixcore::NodePtr firstMask = left->masknode()->GetRefObj();
  // The fixture has already set the layer up once. If this set-up took new references without
  // returning the old ones, the counts below would stand above 1.
  left->BSetMakeupType(makeup_common::IRIS_LEFT);
  left->Awake();
  ASSERT_TRUE(left->masknode());
  EXPECT_EQ(left->masknode()->refcnt(), 1);
  EXPECT_EQ(left->maskcamera()->refcnt(), 1);
  EXPECT_FALSE(Alive(firstMask)) << "the earlier mask went with its last reference";
  // Turning the layer into lips gives everything back.
  const MakeupRefObjPtr camera = left->maskcamera();
  left->BSetMakeupType(makeup_common::LIPS);
  EXPECT_FALSE(left->masknode());
  EXPECT_FALSE(Alive(camera->GetRefObj()));
  EXPECT_TRUE(Manager().makeup_mark_irisL.isNil());
}

TEST_F(MakeupMarkTest, TheEditorsEditSceneSetsUpNothingItsPreviewDoes) {
  Manager().Reset();
  // Starts the manager as the editor's. Its scenes then share key 0, which is why the holder is
  // looked up under Int(0) below rather than under a scene id.
  Manager().Install(true);
  const tamrixcore::ScenePtr edit = Manager().CreateScene("edit");
  const tamrixcore::ScenePtr preview = Manager().CreatePreviewScene("game");
  ASSERT_TRUE(edit && preview);
  auto inEdit = Layer(makeup_common::IRIS_LEFT, edit);
  // The flag follows the scene, not the build: both layers run under the editor's manager, but
  // only the one in the edit scene reports editor mode.
  EXPECT_TRUE(inEdit->editormode());
  EXPECT_FALSE(inEdit->masknode());
  EXPECT_FALSE(inEdit->maskRT());
  auto inPreview = Layer(makeup_common::IRIS_LEFT, preview);
  EXPECT_FALSE(inPreview->editormode());
  ASSERT_TRUE(inPreview->masknode());
  EXPECT_EQ(Manager().makeupMaskIrisLArrays->rawget(value::Int(0)), value::Value(inPreview->masknode()));
  EXPECT_EQ(Manager().makeup_mark_irisL, value::Value(inPreview->masknode())) << "the editor publishes";
}

TEST_F(MakeupMarkTest, MissingFilesAndComponentsAreLoggedAndTheLayerGoesOn) {
  auto left = Layer(makeup_common::IRIS_LEFT);
  // Opened after the successful set-up, so the messages found come from the failing calls.
  corelib::LogCapture log;
  EXPECT_FALSE(left->InitMaterialByPath("comm:documents/make_up/Mat/none.mat", render::GetDefaultScene()));
  EXPECT_TRUE(log.Contains("[makeup_mark]: No mat file found in comm:documents/make_up/Mat/none.mat"));
  // The material message quotes the path as given, but the target message quotes the resolved one,
  // so the expected text needs the same resolution.
  const std::string resolved =
      *runtime::Current().Get<corelib::IFileSystem>().PathAssembly("comm:documents/make_up/none.fbo");
  const tamrixcore::RenderTargetPtr target =
      left->InitRenderTargetByPath("comm:documents/make_up/none.fbo", render::GetDefaultScene());
  EXPECT_TRUE(log.Contains("[makeup_mark]: No fbo file found in " + resolved));
  ASSERT_TRUE(target);
  // A missing file still yields a target object. A caller has to ask isReady, since a null check
  // alone would not notice the failure.
  EXPECT_FALSE(target->isReady());
  // A copy with only the prefab path changed, which leaves the shared iris_left description as it
  // was.
  makeup_defined::IrisMask missing = makeup_defined::iris_left;
  missing.prefab_path = "comm:documents/make_up/none.prefab";
  EXPECT_FALSE(left->InitMaskScene(missing));
  EXPECT_TRUE(log.Contains("[makeup_mark]: Create mask prefab failed"));

  const tamrixcore::NodePtr bare = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  auto noRender = testing::LoadLayer<MakeupMark>(kMakeupMarkPath, bare);
  log.Clear();
  noRender->BSetMakeupType(makeup_common::IRIS_RIGHT);
  noRender->LateUpdate(0.03);
  // Two calls, two messages: the message is repeated rather than held back after the first time.
  EXPECT_EQ(log.Count("[makeup_mark]: No rendercomponent found!"), 2u);
  EXPECT_FALSE(noRender->masknode());
}

}  // namespace
}  // namespace glimmora::beauty
