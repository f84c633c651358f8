// The hair segmentation of package scenes: the box around the hair detector's boxes in mask pixels,
// and the feed that switches the detector on and hands its mask and box to a segmentation component.
#include "beauty/haircolor/hair_segment_feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "haircolor_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

using namespace testing;

// The fake detector is registered under this key, and the feed has to look it up under the same
// one to reach it.
constexpr std::int64_t kHairKey = detection_defined::faceSegType::CNNSEG_FULL_HAIR;

struct BoxCase {
  const char* name;
  detection::BoxList boxes;  // xmin, ymin, xmax, ymax; -1 to 1, y up
  maths::vector2 mask;
  std::optional<maths::vector4> expected;  // x, y, w, h in mask pixels, y down
};

TEST(HairBoxInMask, TurnsRelativeBoxesIntoMaskPixels) {
  // With y up in the boxes and down in the mask, x becomes (x + 1) / 2 * width and y becomes (1 -
  // y) / 2 * height. The cut case gives x from -50 to 50 and y from -25 to 200 before it is
  // limited to 0 to 50 and 0 to 100. The two small boxes touch opposite corners, so their union is
  // the whole mask though neither covers the middle.
  const BoxCase cases[] = {
      {"the whole mask", {{-1, -1, 1, 1}}, {180, 320}, maths::vector4(0, 0, 180, 320)},
      // x from (0 + 1) / 2 * 200 = 100 to 150; the top y 0.5 lies 0.25 of 100 down, the bottom -0.5 at 75.
      {"the right half, middle band", {{0, -0.5f, 0.5f, 0.5f}}, {200, 100}, maths::vector4(100, 25, 50, 50)},
      {"the top left quarter", {{-1, 0, 0, 1}}, {40, 80}, maths::vector4(0, 0, 20, 40)},
      {"two boxes: their union",
       {{-1, 0, -0.5f, 1}, {0.5f, -1, 1, -0.5f}},
       {100, 100},
       maths::vector4(0, 0, 100, 100)},
      {"cut at the mask's edges", {{-2, -3, 0, 1.5f}}, {100, 100}, maths::vector4(0, 0, 50, 100)},
      {"no box", {}, {100, 100}, std::nullopt},
      {"an empty mask", {{-1, -1, 1, 1}}, {0, 100}, std::nullopt},
      {"a box of no width", {{0.2f, -1, 0.2f, 1}}, {100, 100}, std::nullopt},
      {"a box turned inside out", {{0.5f, 0.5f, -0.5f, -0.5f}}, {100, 100}, std::nullopt},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<maths::vector4> box = HairBoxInMask(c.boxes, c.mask);
    // Both sides must agree on whether there is a box before either is dereferenced; the cases
    // that expect none end at the next line.
    ASSERT_EQ(box.has_value(), c.expected.has_value());
    if (!box) continue;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((*box)[i], (*c.expected)[i], 1e-3) << i;
  }
}

// A hair detector that answers what the test gives it and records its mark and judges.
class FakeHairDetector : public detection::SegDetector {
 public:
  void SetType(std::int64_t key) override { type = key; }
  std::int64_t GetType() const override { return type; }
  void RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) override {
    // The object is kept beside its function because the judge is called with it as the first
    // argument.
    judges.emplace_back(obj, func);
  }
  void Initialize(int, int) override {}
  bool IsInitialize() const override { return true; }
  void SetCnnSegMark(bool on) override { mark = on; }
  bool GetSegmentMark() const override { return mark; }
  void Update(const tamrixcore::PixelStreamPtr&, double) override {}
  void OnResizeView(int, int) override {}
  void RunSeg() override {}
  std::optional<detection::MaskAnswer> GetSegTextureAndBox() override {
    // The count shows how often the feed asks, while the answer stays in place until a test
    // replaces it.
    ++asked;
    return answer;
  }

  std::int64_t type = 0;
  bool mark = false;
  int asked = 0;
  std::vector<std::pair<value::Value, value::FunctionPtr>> judges;
  std::optional<detection::MaskAnswer> answer;
};

// The box a segmentation's data result gives as four numbers.
std::optional<maths::vector4> FourNumbers(const value::Value& result) {
  // Anything but a table with numbers at keys 1 to 4 gives nullopt, so a missing or partial result
  // cannot pass for a box of zeros.
  const value::TablePtr t = result.asTable();
  if (!t) return std::nullopt;
  maths::vector4 box;
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> n = t->rawget(value::Int(i + 1)).asNumber();
    if (!n) return std::nullopt;
    box[i] = static_cast<float>(*n);
  }
  return box;
}

class HairSegmentFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The detector has to be in the registry before a feed is made, because making the feed
    // already switches it on.
    registry.RegisterSeg(kHairKey, detector);
    segment = std::dynamic_pointer_cast<vision::SegmentComponent>(node->CreateComponent(vision::CT_SEGMENT));
    ASSERT_TRUE(segment);
  }

  // This is the current runtime's registry, not one of the test's own, so a behaviour that looks
  // there finds the fake as well.
  detection::faceseg& registry = runtime::Current().Get<detection::faceseg>();
  std::shared_ptr<FakeHairDetector> detector = std::make_shared<FakeHairDetector>();
  tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("hair");
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  std::shared_ptr<vision::SegmentComponent> segment;
};

TEST_F(HairSegmentFeedTest, SwitchesTheHairDetectorOnWithAJudgeThatAlwaysWantsARun) {
  // No component runs here: the mark and the judge are set by creating the feed, before its first
  // update.
  const vision::SegmentComponent::Source feed = HairSegmentFeed(registry);
  EXPECT_TRUE(detector->mark);
  ASSERT_EQ(detector->judges.size(), 1u);
  // The judge is called the way a detector would call it, with its registered object first. The
  // list is checked for being empty before its first value is read.
  const value::Values said = detector->judges[0].second->body({detector->judges[0].first});
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0].asBoolean(), std::optional<bool>(true));
}

TEST_F(HairSegmentFeedTest, EachUpdateHandsTheMaskAndItsHairBoxOverAndKeepsThemThroughEmptyFrames) {
  segment->SetSource(HairSegmentFeed(registry));
  const tamrixcore::TexturePtr mask = SolidTexture(40, 80, {255, 255, 255, 255});
  detector->answer = detection::MaskAnswer{mask, detection::BoxList{{-0.5f, 0, 0.5f, 0.5f}}};
  segment->Update(0.03);
  // One update asks the detector exactly once.
  EXPECT_EQ(detector->asked, 1);
  EXPECT_EQ(segment->GetMask(), value::NativePtr(mask));
  EXPECT_EQ(
      runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().BoundTexture("DEVICE_SEGMENT_HAIR"),
      value::NativePtr(mask))
      << "materials naming the hair mask draw the detector's";
  // x from 10 to 30; y from (1 - 0.5) / 2 * 80 = 20 down to 40.
  const std::optional<maths::vector4> box = FourNumbers(segment->GetDataResult());
  ASSERT_TRUE(box);
  EXPECT_EQ(*box, maths::vector4(10, 20, 20, 20));

  struct Empty {
    const char* name;
    std::optional<detection::MaskAnswer> answer;
  };
  // A frame counts only if it brings both a mask and at least one box. Taking half of it would
  // pair a new mask with an old box, or the reverse.
  const Empty frames[] = {
      {"nothing", std::nullopt},
      {"a mask without boxes", detection::MaskAnswer{SolidTexture(4, 4, {0, 0, 0, 255}), std::nullopt}},
      {"a mask with an empty box list", detection::MaskAnswer{SolidTexture(4, 4, {0, 0, 0, 255}), {{}}}},
      {"boxes without a mask", detection::MaskAnswer{nullptr, detection::BoxList{{-1, -1, 1, 1}}}},
  };
  // The frames run one after another on the same component, so the first mask and box have to
  // survive all four, not just one.
  for (const Empty& frame : frames) {
    SCOPED_TRACE(frame.name);
    detector->answer = frame.answer;
    segment->Update(0.03);
    EXPECT_EQ(segment->GetMask(), value::NativePtr(mask));
    EXPECT_EQ(FourNumbers(segment->GetDataResult()), box);
  }
}

TEST_F(HairSegmentFeedTest, TheBehaviourFeedsABundleSegmentationButNotOneTheHostFeeds) {
  // The default hair node comes with a segmentation that has its mask and box from the host, so
  // Awake must not give it a source.
  HairNode fed = MakeHairNode(scene);
  auto behavior = LoadHairColor(fed.node);
  behavior->Awake();
  EXPECT_FALSE(fed.segment->HasSource()) << "the host's mask and box win";

  // This node is made without that segmentation and gets a plain component by hand, with neither
  // mask nor box, which is the case the behaviour has to feed.
  HairNode bare = MakeHairNode(scene, {.segment = false});
  bare.segment =
      std::dynamic_pointer_cast<vision::SegmentComponent>(bare.node->CreateComponent(vision::CT_SEGMENT));
  auto fromBundle = LoadHairColor(bare.node);
  fromBundle->Awake();
  ASSERT_TRUE(bare.segment->HasSource());
  // The mark on the registered fake shows that the behaviour built its feed from the runtime's
  // registry.
  EXPECT_TRUE(detector->mark);
  detector->answer =
      detection::MaskAnswer{SolidTexture(36, 64, {255, 255, 255, 255}), detection::BoxList{{-1, -1, 1, 1}}};
  // The box from -1 to 1 covers the whole 36 x 64 mask, so the result must be (0, 0, 36, 64).
  bare.segment->Update(0.03);
  EXPECT_EQ(FourNumbers(bare.segment->GetDataResult()),
            std::optional<maths::vector4>(maths::vector4(0, 0, 36, 64)));
  behavior->Destroy();
  fromBundle->Destroy();
}

}  // namespace
}  // namespace glimmora::beauty
