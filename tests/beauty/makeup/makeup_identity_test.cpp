// Face identity of the makeup loader on its own: the last rectangles that hold a face's landmark 47,
// edges and degenerate rectangles included, the slots searched and the free slots taken.
#include <gtest/gtest.h>

#include "beauty/makeup_identity.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

std::shared_ptr<detection::faceinfo> FaceWithPoint(float x, float y, float size = 0.1f) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(640, 480),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  face->Keypoint.assign(106, maths::vector2(0.0f));
  face->Keypoint[0] = {x - size, y + size};
  face->Keypoint[24] = {x + size, y - size};
  face->Keypoint[46] = {x, y};
  return face;
}

MakeupSlots OneSlot(std::size_t at, MakeupFaceRect rect) {
  MakeupSlots slots;
  slots[at] = MakeupSlot{true, rect, maths::vector2(0.0f)};
  return slots;
}

TEST(MakeupIdentity, ALastRectangleHoldsTheEdgesAndDegenerateOnesFollowTheCrossProducts) {
  struct Case {
    const char* what;
    MakeupFaceRect rect;  // landmark 1 (x1, y1), landmark 25 (x2, y2)
    float x, y;
    bool inside;
  };
  // Values a float holds exactly, as the landmarks the rectangles are made of are floats.
  const Case cases[] = {
      {"inside", {-0.25, 0.25, 0.25, -0.25}, 0.125f, -0.125f, true},
      {"on the left edge", {-0.25, 0.25, 0.25, -0.25}, -0.25f, 0.0f, true},
      {"on a corner", {-0.25, 0.25, 0.25, -0.25}, 0.25f, -0.25f, true},
      {"corners in the other order", {0.25, -0.25, -0.25, 0.25}, 0.125f, 0.125f, true},
      {"outside", {-0.25, 0.25, 0.25, -0.25}, 0.375f, 0.0f, false},
      {"x1 = x2, on that x far away", {0.125, 0.25, 0.125, -0.25}, 0.125f, 0.875f, true},
      {"x1 = x2, off that x", {0.125, 0.25, 0.125, -0.25}, 0.25f, 0.0f, false},
      {"y1 = y2, on that y far away", {-0.25, 0.125, 0.25, 0.125}, -0.875f, 0.125f, true},
      {"y1 = y2, off that y", {-0.25, 0.125, 0.25, 0.125}, 0.0f, 0.25f, false},
      {"coinciding corners hold every point", {0.375, 0.375, 0.375, 0.375}, -0.75f, 0.625f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MakeupIdentity identity = IdentifyFaces(OneSlot(1, c.rect), {FaceWithPoint(c.x, c.y)}, 2);
    ASSERT_EQ(identity.idxlut.size(), 1u);
    // A match takes the remembered slot 2; a new face the first free slot, 1.
    EXPECT_EQ(identity.idxlut[0], c.inside ? std::optional<std::size_t>(2) : std::optional<std::size_t>(1));
  }
}

TEST(MakeupIdentity, OnlyTheSlotsUpToShowcountAreSearchedAndFacesStopAtTheFirstMissingOne) {
  const MakeupSlots last = OneSlot(2, {-0.2, 0.2, 0.2, -0.2});
  const MakeupIdentity two = IdentifyFaces(last, {FaceWithPoint(0, 0)}, 2);
  EXPECT_EQ(two.idxlut, (std::vector<std::optional<std::size_t>>{1}));  // slot 3 lies beyond showcount
  const MakeupIdentity three = IdentifyFaces(last, {FaceWithPoint(0, 0)}, 3);
  EXPECT_EQ(three.idxlut, (std::vector<std::optional<std::size_t>>{3}));
  const MakeupIdentity gap =
      IdentifyFaces(MakeupSlots{}, {FaceWithPoint(0, 0), nullptr, FaceWithPoint(0.5f, 0)}, 3);
  EXPECT_EQ(gap.idxlut.size(), 1u);
  EXPECT_TRUE(gap.slots[0].taken);
  EXPECT_FALSE(gap.slots[1].taken);
}

TEST(MakeupIdentity, AFaceWithoutItsLandmarksStillTakesAFreeSlotAndMatchesNothing) {
  auto bare = std::make_shared<detection::faceinfo>(detection::FrameSize(640, 480),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  const MakeupIdentity identity = IdentifyFaces(OneSlot(0, {-1, 1, 1, -1}), {bare, FaceWithPoint(0, 0)}, 3);
  EXPECT_EQ(identity.idxlut, (std::vector<std::optional<std::size_t>>{2, 1}));
  EXPECT_FALSE(identity.slots[1].rect);
  EXPECT_FALSE(identity.slots[1].keypoint);
}

}  // namespace
}  // namespace glimmora::beauty
