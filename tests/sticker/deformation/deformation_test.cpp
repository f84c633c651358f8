// The warp managers: which entries make warps, how they are numbered and ordered, and how the
// version "3.0" warps count their loops.
#include "sticker/deformation/deformation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/deformation/warp_entry_json.h"
#include "sticker/headtarget/element_managers.h"
#include "testing/runtime_per_test.h"

namespace glimmora::sticker {
namespace {

// The default landmarks 0, 16 and 32 all lie on the face contour, so a warp made without other
// indices is contour-anchored and starts with ratiox and ratioy at 0.8. The scale test further
// down relies on that.
std::string Radial(const std::string& name, const std::string& indices = "[0, 16, 32]") {
  return testing::RadialJson(name, indices);
}
std::string Patch(const std::string& name) {
  return testing::PatchJson(name);
}

// `entries` is raw JSON text pasted between the brackets, so callers write the commas between
// entries themselves.
value::Value Config(const std::string& entries) {
  return core::LoadJsonString(value::Value("{\"deformations\": [" + entries + "]}"));
}

// Makes a manager in the current runtime with no main camera and returns it after parsing. The
// check inside is EXPECT because ASSERT cannot be used in a function that returns a value; a
// failed parse is recorded and the manager still comes back.
template <class Manager>
Manager Parsed(const std::string& entries) {
  Manager manager(runtime::Current(), nullptr);
  ParseParameters para;
  EXPECT_TRUE(manager.ParseConfig(Config(entries), para));
  return manager;
}

// Starts the queue as the entry does, with the Output layer on.
bool StartQueue(render::RenderQueue& queue) {
  auto main = std::make_shared<render::CameraNode>();
  main->CreateRealCameraProjection(0.01f, 20.0f);
  queue.Initialize(main);
  return queue.Activate("Output");
}

// Two of the four entries have no boolean `transfer`: one lacks the key and one holds the number
// 1. Neither becomes a warp, and the patch written fourth is numbered 2, not 4.
TEST(Deformation, EntriesWithoutAWarpKindTakeNoNumber) {
  const auto manager =
      Parsed<deformation>(Radial("a") + R"(, {"name": "skip"}, {"transfer": 1}, )" + Patch("b"));
  ASSERT_EQ(manager.warps().size(), 2u);
  // The face order is read from the queue instead of assumed, since it is added to every warp's
  // own fraction.
  const double faceOrder = runtime::Current().Get<render::RenderQueue>().GetMaxFaceOrder();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(manager.warps()[i]->addIndex, i + 1);
    // The number becomes a small fraction on top of the face order: warp 1 gets faceOrder + 0.0001
    // and warp 2 gets faceOrder + 0.0002, so list order is draw order.
    EXPECT_DOUBLE_EQ(*manager.warps()[i]->GetRenderOrder(), (i + 1) / 10000.0 + faceOrder);
    EXPECT_DOUBLE_EQ(manager.warps()[i]->zPos, (i + 1) / 10000.0 + faceOrder);
  }
}

TEST(Deformation, WarpsOfTheSameNumberOnEveryHeadShareASubLayer) {
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  // The queue has to be running before the warps are read and committed, otherwise there is no
  // Sticker layer work to check.
  ASSERT_TRUE(StartQueue(queue));
  std::vector<deformation> heads;
  for (int head = 0; head < 3; ++head)
    heads.push_back(Parsed<deformation>(Radial("a") + R"(, {"name": "skip"}, )" + Patch("b")));
  // Sub-layers are handed out at the commit, so renderLayer and layerOrder are compared only after
  // it.
  ASSERT_TRUE(queue.CommitSubLayerObjects("Sticker"));
  for (const deformation& head : heads) {
    ASSERT_EQ(head.warps().size(), 2u);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(head.warps()[i]->renderLayer, heads[0].warps()[i]->renderLayer);
      EXPECT_EQ(head.warps()[i]->layerOrder, heads[0].warps()[i]->layerOrder);
    }
  }
  // Different numbers must not share a sub-layer, or the second warp could not use the first one's
  // result as its input.
  EXPECT_NE(heads[0].warps()[0]->renderLayer, heads[0].warps()[1]->renderLayer);
  // The orders are consecutive although an entry was skipped between the two, because the skipped
  // entry took no number.
  EXPECT_EQ(*heads[0].warps()[1]->layerOrder, *heads[0].warps()[0]->layerOrder + 1);
}

TEST(Deformation, EachRenderBindsThePictureOfTheSubLayerBefore) {
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  ASSERT_TRUE(StartQueue(queue));
  // The second warp's sub-layer follows the first's, whose picture it deforms.
  const auto manager = Parsed<deformation>(Patch("a") + "," + Patch("b"));
  // The second warp is the one under test because it has a warp's sub-layer before it.
  WarpNode& warp = *manager.warps()[1];
  const int diffuse = render::UniformSlot("TEXTURE_DIFFUSE");
  const value::Value earlier(std::make_shared<tamrixcore::TextureEntity>());
  warp.SetParameter(diffuse, earlier);
  // The downcast is unchecked and holds only because both entries are patch moves; a radial entry
  // here would need `bezier`.
  static_cast<transfer&>(warp).Render();  // no sub-layer yet: the earlier picture stays
  EXPECT_EQ(warp.render->GetParameter(diffuse), earlier);

  ASSERT_TRUE(queue.CommitSubLayerObjects("Sticker"));
  // The lookup uses the sub-layer that the commit has just given to the warp, so it cannot move
  // above the commit.
  const tamrixcore::TexturePtr before = queue.GetLinkedTexture(warp.renderLayer);
  // Without this stop, a missing picture could match a missing parameter and the last comparison
  // would prove nothing.
  ASSERT_TRUE(before);
  static_cast<transfer&>(warp).Render();
  EXPECT_EQ(warp.render->GetParameter(diffuse), value::Value(before));
}

TEST(Deformation, TheRenderOrderFollowsTheLargestFaceOrder) {
  const auto manager = Parsed<deformation>(Patch("a"));
  // The face order is set after parsing on purpose. 12.5 + 1/10000 = 12.5001 comes out only if the
  // order is worked out when asked for, not stored at parse time.
  runtime::Current().Get<render::RenderQueue>().SetMaxFaceOrder(12.5);
  EXPECT_DOUBLE_EQ(*manager.warps()[0]->GetRenderOrder(), 12.5001);
}

TEST(Deformation, AZeroOrNegativeDiameterMakesNoWarpWithAWarning) {
  // The capture has to exist before the entries are read, since the warnings are logged during
  // parsing.
  corelib::LogCapture log;
  const auto sized = [](std::string entry, const char* diameter) {
    // Replaces the five characters of "[100]", the deformSize list the entry helpers write. If
    // that text were gone from the helpers, find would give npos and replace would throw
    // std::out_of_range.
    return entry.replace(entry.find("[100]"), 5, diameter);
  };
  const auto manager = Parsed<deformation>(sized(Radial("flat"), "[0]") + "," +
                                           sized(Patch("inside out"), "[-40]") + "," + Patch("b"));
  ASSERT_EQ(manager.warps().size(), 1u);
  // Rejected entries use up no number: the patch is third in the list and still gets 1.
  EXPECT_EQ(manager.warps()[0]->addIndex, 1);
  EXPECT_EQ(log.Count("draws nothing"), 2u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "diameter -40"));
}

TEST(Deformation, ReadingNeverFails) {
  // In order: no list at all, a number where the list belongs, an entry that names a warp kind but
  // has no geometry, and a list where the record belongs. Each parses successfully and yields no
  // warps.
  const char* configs[] = {R"({})", R"({"deformations": 3})", R"({"deformations": [{"transfer": true}]})",
                           R"([1, 2])"};
  for (const char* json : configs) {
    SCOPED_TRACE(json);
    deformation manager(runtime::Current(), nullptr);
    ParseParameters para;
    EXPECT_TRUE(manager.ParseConfig(core::LoadJsonString(value::Value(json)), para));
    EXPECT_TRUE(manager.warps().empty());
  }
}

TEST(Deformation, AManagerOrdersItsWarpsInTheRuntimeThatMadeItWhileAnotherIsCurrent) {
  // Kept as a reference because Current() answers with the second runtime once `other` exists.
  runtime::Runtime& own = runtime::Current();
  own.Get<render::RenderQueue>().SetMaxFaceOrder(12.5);
  std::shared_ptr<StickerElement> made = own.Get<ElementManagers>().Make(
      ManagerRequest{ElementKind::Deformations, false, nullptr, std::nullopt, 0, false});
  ::glimmora::testing::TestRuntime other;
  (*other).Get<render::RenderQueue>().SetMaxFaceOrder(-3.0);
  ParseParameters para;
  ASSERT_TRUE(made->ParseConfig(Config(Patch("a") + "," + Radial("b")), para));
  const auto* manager = dynamic_cast<const deformation*>(made.get());
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->warps().size(), 2u);
  EXPECT_DOUBLE_EQ(*manager->warps()[0]->GetRenderOrder(), 12.5001);
  EXPECT_DOUBLE_EQ(*manager->warps()[1]->GetRenderOrder(), 12.5002);
  // The warps' engine objects go while the runtime current when they were read still lives.
  made->ReleaseResource();
  // Locals are destroyed in reverse order, so `other` would go before `made` without this reset.
  // `manager` points into the same object and must not be used afterwards.
  made.reset();
}

TEST(Deformation, RendersNeverAccumulateThePositionScale) {
  auto warp = std::make_shared<bezier>(runtime::Current(), nullptr);
  ASSERT_TRUE(warp->ParseConfig(core::LoadJsonString(value::Value(Radial("a", "[0, 16, 32]"))),
                                "docs:glimmora/material/bezier.material"));
  warp->position = maths::vector3(0.01f, -0.02f, 0.03f);
  // Each render must scale from `position`, not from the last placed result. One scaling gives x =
  // 0.01 * 0.8 = 0.008; compounding over a hundred renders would shrink it to about 2e-12. Depth
  // is not scaled.
  for (int i = 0; i < 100; ++i) warp->Render();
  const maths::vector3 at = warp->GetLocalPosition();
  EXPECT_FLOAT_EQ(at.x, 0.008f);
  EXPECT_FLOAT_EQ(at.y, -0.016f);
  EXPECT_FLOAT_EQ(at.z, 0.03f);
}

TEST(Deformation, Version1WarpsFollowTheirHeadUnlessTriggered) {
  auto shown = std::make_shared<transfer>(runtime::Current(), nullptr);
  ASSERT_TRUE(shown->ParseConfig(core::LoadJsonString(value::Value(Patch("a"))), "m"));
  auto triggered = std::make_shared<transfer>(runtime::Current(), nullptr);
  value::Value entry = core::LoadJsonString(value::Value(Patch("b")));
  entry.asTable()->rawset("triggerType", value::Value::integer(4));
  ASSERT_TRUE(triggered->ParseConfig(entry, "m"));
  // A parsed warp stays hidden until its head is shown.
  EXPECT_FALSE(shown->IsVisible());
  // The second true checks that a warp can come back after being hidden.
  for (const bool isshow : {true, false, true}) {
    shown->SetShow(isshow);
    triggered->SetShow(isshow);
    EXPECT_EQ(shown->IsVisible(), isshow);
    EXPECT_FALSE(triggered->IsVisible());
  }
}

// Started with `loop`, the warp is unfinished one update short of it, finished at it, and Hide
// forgets the count.
template <class Warp>
void ExpectFinishedAfter(double loop, const std::string& entry) {
  SCOPED_TRACE(loop);
  auto warp = std::make_shared<Warp>(runtime::Current(), nullptr);
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(warp->ParseConfig(testing::Json(entry), "m"));
  TriggerArgs args;
  args.loop = loop;
  warp->Start(args);
  // Runs loop - 1 updates: for a loop of 3, i takes 1 and 2, and the update after the check is the
  // third.
  for (int i = 1; i < loop; ++i) warp->Update(0.03, {});
  EXPECT_FALSE(warp->Finished());
  warp->Update(0.03, {});
  EXPECT_TRUE(warp->Finished());
  warp->Hide(args);
  EXPECT_FALSE(warp->Finished());
  EXPECT_EQ(warp->currLoop, 0);
}

TEST(Deformation3, FinishesAfterItsLoopCount) {
  ExpectFinishedAfter<bezier3New>(3, Radial("a"));
  ExpectFinishedAfter<bezier3New>(2, Radial("a"));
  ExpectFinishedAfter<transfer3New>(2, Patch("a"));
  ExpectFinishedAfter<transfer3New>(3, Patch("a"));
}

TEST(Deformation3, WithoutALoopItNeverFinishes) {
  auto warp = std::make_shared<transfer3New>(runtime::Current(), nullptr);
  ASSERT_TRUE(warp->ParseConfig(core::LoadJsonString(value::Value(Patch("a"))), "m"));
  TriggerArgs args;
  warp->Start(args);
  // Ten updates go well past the loop counts of 2 and 3 used above; with no loop in the arguments
  // there is no count to reach.
  for (int i = 0; i < 10; ++i) warp->Update(0.03, {});
  EXPECT_FALSE(warp->Finished());
}

TEST(Deformation3, NamesReachTheFirstWarpOnlyUnderVersion3) {
  // Two entries share the name "nose". Names need not be unique, and both still become warps.
  auto version3 = Parsed<deformation3>(Radial("nose") + "," + Patch("nose") + "," + Patch("chin"));
  ASSERT_EQ(version3.warps().size(), 3u);
  EffectAgent* nose = version3.getAsset("nose");
  ASSERT_NE(nose, nullptr);
  EXPECT_NE(version3.getAsset("chin"), nullptr);
  EXPECT_NE(version3.getAsset("chin"), nose);
  EXPECT_EQ(version3.getAsset("ear"), nullptr);
  // Version 1 answers null even for a name it has just parsed.
  auto version1 = Parsed<deformation>(Radial("nose"));
  EXPECT_EQ(version1.getAsset("nose"), nullptr);
}

}  // namespace
}  // namespace glimmora::sticker
