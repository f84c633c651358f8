// The face-overlay managers: which entries they load and how they number them, their sub-layers and
// maximum face order, the shared buffers their overlays bind, and the makeup operations.
#include "sticker/facechange/facechange.h"

#include <gtest/gtest.h>

#include "platform/tamrixcore/engine.h"
#include "render/queue/render_layer.h"
#include "runtime/runtime.h"
#include "sticker/facechange/overlay_fixture.h"
#include "sticker/facecover/facecover3_new.h"
#include "sticker/facemesh/facecovernew.h"
#include "sticker/headtarget/headtarget.h"

namespace glimmora::sticker {
namespace {

// Each test parses a JSON config with a manager and then reads the results from the overlays,
// their render objects and the shared render queue. The one picture written in SetUp serves all
// entries, so overlays differ only by what their entries say. Tests change para before a parse to
// stand for another head.
class FacechangeTest : public testing::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    Picture("a.png", 16, 16);
  }
  // The extra arguments follow the runtime and the camera into the manager's constructor; the
  // makeup manager takes two of them. A failed parse is recorded with its config text, and the
  // manager is still returned.
  template <class Manager, class... Args>
  std::shared_ptr<Manager> Parsed(std::string_view config, Args... args) {
    auto manager = std::make_shared<Manager>(runtime::Current(), camera, args...);
    EXPECT_TRUE(manager->ParseConfig(Json(config), para)) << config;
    return manager;
  }
  static render::RenderQueue& Queue() { return runtime::Current().Get<render::RenderQueue>(); }
  static tamrixcore::IResourceSystem& Resources() {
    return runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem();
  }
  // The sub-layer numbers the overlays get when the loaded layer is committed.
  static std::vector<int> CommittedSubLayers(const facechange& manager) {
    // The order matters: the layer is activated, then committed, and only then are the numbers
    // read from the overlays. An overlay without a number reads as 0.
    EXPECT_TRUE(Queue().Activate(render::RenderLayer::Sticker));
    EXPECT_TRUE(Queue().CommitSubLayerObjects(render::RenderLayer::Sticker));
    std::vector<int> layers;
    for (const auto& overlay : manager.overlays) layers.push_back(overlay->layerOrder.value_or(0));
    return layers;
  }
};

// The entries differ in name alone, so any difference in their orders comes from the manager's
// numbering. The placeholder stands without quotes, which lets a test put in either the number 1
// or a quoted text.
constexpr std::string_view kTwoEqual = R"({"version": %V, "faceMorph": {"makeups": [
  {"enable": true, "name": "a", "imagePath": "a.png", "position": [0, 0]},
  {"enable": true, "name": "b", "imagePath": "a.png", "position": [0, 0]}]}})";

// Only the first placeholder is replaced. The text must contain one: otherwise find gives npos and
// replace throws out_of_range.
std::string WithVersion(std::string_view text, std::string_view version) {
  std::string out(text);
  out.replace(out.find("%V"), 2, version);
  return out;
}

// Only a literal true loads an entry; a missing key and the text "yes" both count as disabled. The
// skipped entries still take places 1 and 2, so "on" is loaded in place 3 and becomes 1 when the
// list is renumbered.
TEST_F(FacechangeTest, DisabledEntriesCountWhileLoadingAndTheListedOverlaysAreRenumbered) {
  const auto manager = Parsed<facechange>(R"({"version": 1, "faceMorph": {"zPosition": 5, "makeups": [
    {"enable": false, "name": "off", "imagePath": "a.png", "position": [0, 0]},
    {"name": "absent", "imagePath": "a.png", "position": [0, 0]},
    {"enable": true, "name": "on", "imagePath": "a.png", "position": [0, 0]},
    {"enable": "yes", "name": "text", "imagePath": "a.png", "position": [0, 0]}]}})");
  ASSERT_EQ(manager->overlays.size(), 1u);
  EXPECT_EQ(manager->facechangenames, std::vector<std::string>{"on"});
  const facecover& on = *manager->overlays[0];
  EXPECT_EQ(on.addIndex, 1);
  EXPECT_EQ(on.zPos, 5.0);                                     // the key's zPosition, in version 1
  // The box keeps the depth it got while loading, -1994.97, whereas the render order on the next
  // line follows the new number and gives -1994.99. The tolerance is small enough to tell the two
  // apart.
  EXPECT_NEAR(on.GetBindBox().max.z, -2000 + 5 + 0.03, 1e-3);  // boxed at load with its place, 3
  EXPECT_NEAR(*on.GetRenderOrder(), -2000 + 5 + 0.01, 1e-9);
  EXPECT_EQ(manager->GetOverlay("on"), &on);
  EXPECT_EQ(manager->GetOverlay("off"), nullptr);
}

TEST_F(FacechangeTest, Version1OrdersGetSubLayersOfTheirOwnAndVersion3EqualOrdersShareOne) {
  const auto first = Parsed<facechange>(WithVersion(kTwoEqual, "1"));
  // Version 1 adds 0.01 for each place in the list, so two entries with equal settings still get
  // different orders.
  EXPECT_NEAR(*first->overlays[1]->GetRenderOrder() - *first->overlays[0]->GetRenderOrder(), 0.01, 1e-9);
  const std::vector<int> separate = CommittedSubLayers(*first);
  EXPECT_LT(separate[0], separate[1]);
  // The first pair is released before the second manager loads its overlays, as both would use the
  // same sticker layer.
  first->ReleaseResource();

  const auto third = Parsed<facechange3>(WithVersion(kTwoEqual, "\"3.0\""));
  // Without a zPosition of its own a "3.0" overlay sits exactly at the base of -2000, with no
  // share for its place. Equal orders then lead to one common sub-layer below.
  EXPECT_EQ(*third->overlays[0]->GetRenderOrder(), -2000.0);
  const std::vector<int> shared = CommittedSubLayers(*third);
  EXPECT_EQ(shared[0], shared[1]);
  EXPECT_EQ(third->getAsset("b"), third->facechanges[1].get());
  EXPECT_EQ(third->getAsset("nobody"), nullptr);
}

TEST_F(FacechangeTest, TheMaximumFaceOrderIsTheHighestOverlayOrderOrMinus10000) {
  // The manager is dropped at once and the maximum is then read from the queue. The entries give
  // -2000 + 4 = -1996 and -2000, so the first wins; adding the outer 9 would have given a higher
  // value.
  Parsed<facechange3>(R"({"version": "3.0", "faceMorph": {"zPosition": 9, "makeups": [
    {"enable": true, "imagePath": "a.png", "position": [0, 0], "zPosition": 4},
    {"enable": true, "imagePath": "a.png", "position": [0, 0]}]}})");
  EXPECT_EQ(Queue().GetMaxFaceOrder(), -1996.0);  // the key's zPosition has no effect in "3.0"
  const auto empty = Parsed<facechange>(R"({"version": 1, "faceMorph": {"makeups": [
    {"enable": false, "imagePath": "a.png", "position": [0, 0]}]}})");
  // The second parse replaces the earlier -1996 although its own result is lower, so the queue
  // holds the value of the latest load and not a running maximum.
  EXPECT_EQ(Queue().GetMaxFaceOrder(), -10000.0);
  // The mesh exists even when no overlay was loaded.
  EXPECT_FALSE(empty->facecoverpri->isNotFullFace);
  // Built by hand because Parsed expects success. An empty value is no table, and the parse must
  // report that.
  auto failing = std::make_shared<facechange>(runtime::Current(), camera);
  EXPECT_FALSE(failing->ParseConfig(value::Value(), para));
}

TEST_F(FacechangeTest, OverlaysOfOneHeadShareAVertexBufferAndEveryHeadOneIndexBuffer) {
  const auto one = Parsed<facechange>(WithVersion(kTwoEqual, "1"));
  // The buffer name takes the head index from the parameters, so it has to change before the
  // second manager is parsed. The first manager used the fixture's index, 1.
  para.headIndex = 2;
  const auto two = Parsed<facechange>(WithVersion(kTwoEqual, "1"));
  const auto& a1 = *one->overlays[0]->render;
  const auto& b1 = *one->overlays[1]->render;
  const auto& a2 = *two->overlays[0]->render;
  EXPECT_EQ(a1.GetSharedVertexName(), "facecover_vertex_1");
  EXPECT_EQ(a2.GetSharedVertexName(), "facecover_vertex_2");
  EXPECT_EQ(a1.GetVertexStream(), b1.GetVertexStream());
  EXPECT_NE(a1.GetVertexStream(), a2.GetVertexStream());
  EXPECT_EQ(a1.GetIndexStream(), a2.GetIndexStream());
  EXPECT_EQ(a1.GetIndexStream(), Resources().FindSharedIndexBuffer("facecover_indices"));
  // Vertices are dynamic since they follow the face on updates, while the index list stays the
  // same and can serve several heads.
  EXPECT_EQ(a1.GetVertexUsage(), tamrixcore::MU_DYNAMIC);
  EXPECT_EQ(a1.GetIndexUsage(), tamrixcore::MU_STATIC);

  para.headIndex = 4;
  // With true as the last argument the mesh is a facecovernew. It has 240 vertices, and its vertex
  // and index buffers go by names of their own, apart from those of the plain managers.
  const auto makeup = Parsed<facechangemakeup>(WithVersion(kTwoEqual, "1"), 5, true);
  ASSERT_NE(dynamic_cast<facecovernew*>(makeup->facecoverpri.get()), nullptr);
  const auto& m = *makeup->overlays[0]->render;
  EXPECT_EQ(m.GetSharedVertexName(), "facecovermakeup_vertex_4");
  EXPECT_EQ(m.GetIndexStream(), Resources().FindSharedIndexBuffer("facecovermakeup_indices"));
  EXPECT_NE(m.GetIndexStream(), a1.GetIndexStream());
  EXPECT_EQ(m.GetVertexStream()->GetVertexCount(), 240u);
}

TEST_F(FacechangeTest, OverlayOneUploadsTheMeshWhileItWaitsForItsTrigger) {
  const auto manager = Parsed<facechange>(R"({"version": 1, "faceMorph": {"makeups": [
    {"enable": true, "imagePath": "a.png", "position": [0, 0], "triggerType": 99},
    {"enable": true, "imagePath": "a.png", "position": [0, 0]}]}})");
  // Both overlays draw from one vertex buffer, so the mesh must reach it even while the first
  // overlay is hidden; otherwise the second would draw stale positions.
  manager->SetShow(true);
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(640, 480),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  // All 106 landmarks get the same point, so the first vertex has a known position. Both numbers
  // are exact in binary, which allows the exact comparison further down.
  face->Keypoint.assign(106, maths::vector2(0.25f, -0.5f));
  manager->Update(0.03, HeadState{face, std::nullopt, std::nullopt, nullptr});
  EXPECT_FALSE(manager->overlays[0]->isshow);  // waiting for action 99
  EXPECT_TRUE(manager->overlays[1]->isshow);
  const auto shared = Resources().FindSharedVertexBuffer("facecover_vertex_1");
  ASSERT_NE(shared, nullptr);
  const auto* p = shared->Find(tamrixcore::ATTRIBUTE_POSITION);
  EXPECT_EQ(p->data[0], 0.25f);
  EXPECT_EQ(p->data[1], -0.5f);
  // The mesh's own stream is not what the overlays draw until it is uploaded.
  EXPECT_NE(manager->facecoverpri->vertexstream, shared);
}

TEST_F(FacechangeTest, MakeupStrengthSetsTheAlphaCoefficientOfEveryOverlay) {
  auto manager = Parsed<facechangemakeup>(WithVersion(kTwoEqual, "1"), 3, false);
  EXPECT_EQ(manager->GetMakeuptype(), 3);
  manager->SetMakeuptype(2);
  EXPECT_EQ(manager->GetMakeuptype(), 2);
  // The config says version 1, yet the makeup manager builds facecover3New overlays. The casts in
  // the loop below rely on this.
  ASSERT_NE(dynamic_cast<facecover3New*>(manager->overlays[1].get()), nullptr);  // "3.0" overlays
  manager->SetMakeupStrength(0.4);
  for (const auto& overlay : manager->overlays) {
    EXPECT_EQ(static_cast<facecover3New&>(*overlay).alphacof, 0.4);
    // The strength goes into the render parameter as well as the field, with no Update in between.
    EXPECT_EQ(overlay->render->GetParameter(overlay->slots().alphacof).asNumber(), 0.4);
  }
}

TEST_F(FacechangeTest, HeadTargetsBuildTheManagerOfTheirVersionAndTheMakeupManager) {
  struct Case {
    const char* version;
    bool version3;
  };
  for (const Case c : {Case{"1", false}, Case{"\"3.0\"", true}}) {
    SCOPED_TRACE(c.version);
    headtarget head(runtime::Current(), camera);
    head.headIndex = 1;
    const value::Value config = Json(WithVersion(kTwoEqual, c.version));
    ASSERT_TRUE(head.ParseConfig(config.asTable(), para));
    ASSERT_EQ(head.assets.size(), 1u);
    // The release empties the manager's overlay list. This second owner keeps the manager alive so
    // that the list can still be read afterwards.
    const std::shared_ptr<StickerElement> held = head.assets[0];  // kept past the release
    auto* manager = dynamic_cast<facechange*>(held.get());
    ASSERT_NE(manager, nullptr);
    // The plain manager passes the first cast too, so this second one tells the versions apart: it
    // must succeed for "3.0" and fail for 1.
    EXPECT_EQ(dynamic_cast<facechange3*>(manager) != nullptr, c.version3);
    ASSERT_EQ(manager->overlays.size(), 2u);
    // The mesh first, then the overlays, under the head node.
    EXPECT_EQ(manager->facecoverpri->node->GetParent(), head.RootNode().node);
    EXPECT_EQ(manager->overlays[1]->node->GetParent(), head.RootNode().node);
    head.ReleaseResource();
    EXPECT_TRUE(manager->overlays.empty());
  }
  headtarget makeup(runtime::Current(), camera);
  makeup.headIndex = 4;
  // The makeup type, 5, is also the key for finding and releasing the manager. The strength of 0.6
  // is applied during the parse, so the overlays have it without a later call.
  ASSERT_TRUE(makeup.ParseMakeupConfig(Json(WithVersion(kTwoEqual, "1")).asTable(), para, 5, true, 0.6));
  auto* manager = dynamic_cast<facechangemakeup*>(makeup.GetMakeupObj(5));
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(static_cast<facecover3New&>(*manager->overlays[0]).alphacof, 0.6);
  // The pointer taken above does not own the manager, so everything is read from it before this
  // release.
  makeup.ReleaseMakeup(5);
}

}  // namespace
}  // namespace glimmora::sticker
