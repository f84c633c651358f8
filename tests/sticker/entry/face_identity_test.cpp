// The box test and the file-name helper of the sticker entry, and slot assignment alone.
#include "sticker/entry/face_identity.h"

#include <gtest/gtest.h>

#include "sticker/entry/package_path.h"

namespace glimmora::sticker {
namespace {

TEST(BoxTest, PointInRectIsInclusiveWhicheverCornerComesFirst) {
  struct Case {
    // The box's two opposite corners in either order, then the point to test.
    const char* name;
    double x1, y1, x2, y2, px, py;
    bool inside;
  };
  // The edge counts as inside: (2, 1) is a corner of the first box. A box whose corners coincide
  // rejects nothing, so even (50, -7) is inside it.
  for (const Case& c :
       {Case{"inside", 0, 0, 2, 1, 1, 0.5, true}, Case{"corners swapped", 2, 1, 0, 0, 1, 0.5, true},
        Case{"on the edge", 0, 0, 2, 1, 2, 1, true}, Case{"left of it", 0, 0, 2, 1, -0.1, 0.5, false},
        Case{"above it", 0, 0, 2, 1, 1, 1.5, false},
        Case{"a point box holds everything", 1, 1, 1, 1, 50, -7, true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInRect(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.inside);
  }
  // The sign tells the side of the line from (0, 0) to (1, 0): the cross product is 1 * 1 - 0 * 0
  // = 1 for the point (0, 1) and -1 for (0, -1).
  EXPECT_EQ(GetCorssPoint(0, 0, 1, 0, 0, 1), 1);
  EXPECT_EQ(GetCorssPoint(0, 0, 1, 0, 0, -1), -1);
}

TEST(BoxTest, FacesWithoutLandmarksTakeFreeSlotsButHoldNone) {
  FaceSlots stored;
  stored[0] = FaceSlot{true, FaceBox{-1, 1, 0, 0}};
  const std::vector<FaceMark> faces = {FaceMark{},
                                       FaceMark{FaceBox{-1, 1, 0, 0}, maths::vector2(-0.5f, 0.5f)}};
  const SlotAssignment a = AssignSlots(stored, faces, 3);
  // Entry i is the slot of face i. The second face's nose lies in the box of slot 0, so the first
  // face, which has no landmarks, gets slot 1 although it was detected earlier.
  EXPECT_EQ(a.idxlut, (std::vector<std::optional<int>>{1, 0}));
  EXPECT_TRUE(a.slots[1].taken);
  // Taken for this frame but without a box, so it leaves nothing to match a nose against later.
  EXPECT_FALSE(a.slots[1].box.has_value());
  EXPECT_FALSE(a.slots[2].taken);
  // At most showcount faces get slots, among the first showcount slots.
  const SlotAssignment one = AssignSlots(FaceSlots{}, faces, 1);
  // The second face gets no entry at all, not an empty one.
  EXPECT_EQ(one.idxlut, (std::vector<std::optional<int>>{0}));
}

TEST(FileNames, StripExtension) {
  struct Case {
    const char* in;
    const char* out;
  };
  // An extension is cut only if letters or digits alone follow the last dot and a name stands
  // before it.
  for (const Case& c : {Case{"a.b.png", "a.b"}, Case{"name", "name"}, Case{".png", ".png"},
                        Case{"a.b-c", "a.b-c"}, Case{"a.", "a."}, Case{"frame_001.KTX2", "frame_001"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(stripextension(c.in), c.out);
  }
}

TEST(FileNames, TheConfigPathGivesThePackageFolderAndTheConfigName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // The slash before the file name is dropped, but the colon of a bare scheme stays in the folder.
  for (const Case& c :
       {Case{"ress:pkg/config.json", "ress:pkg", "config"}, Case{"docs:sample.json", "docs:", "sample"},
        Case{"/tmp/p/effect.json", "/tmp/p", "effect"}, Case{"config.json", "", "config"}}) {
    SCOPED_TRACE(c.path);
    const PackagePathParts parts = SplitConfigPath(c.path);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.name, c.name);
  }
}

}  // namespace
}  // namespace glimmora::sticker
