// The makeup loader over real face overlays: the package folder the overlays load their pictures
// from, and the render order of contour and blush overlays.
#include <gtest/gtest.h>

#include "makeup_fixture.h"
#include "platform/gpu/image.h"
#include "sticker/facechange/facechange.h"
#include "sticker/facecover/facecover3_new.h"
#include "testing/gpu_builders.h"

namespace glimmora::beauty::testing {
namespace {

class MakeupOverlays : public MakeupTest {
 protected:
  void SetUp() override {
    MakeupTest::SetUp();
    runtime::Current().Get<sticker::ElementManagers>().Set(ElementKind::Makeup, nullptr);
    folder.Write("package/lips.png", "");
    ASSERT_TRUE(gpu::WritePng(folder / "package/lips.png", ::glimmora::testing::Solid(8, 8, 200, 40, 40)));
    folder.Write("outside.png", "");
    ASSERT_TRUE(gpu::WritePng(folder / "outside.png", ::glimmora::testing::Solid(8, 8, 200, 40, 40)));
  }
  static std::string Overlay(std::string_view image) {
    return R"({"version": "3.0", "faceMorph": {"makeups": [{"enable": true, "name": "lips", "tag": "NORMAL",
      "imagePath": ")" +
           std::string(image) + R"(", "position": [0, 0], "zPosition": 10}]}})";
  }
  bool LoadFrom(std::int64_t type, const std::string& path, const std::string& json) {
    return makeup.LoadMakeup(type, path, Config(json), camera);
  }
  // The z position of the type's first overlay on head target i.
  std::optional<double> ZOf(std::size_t head, std::int64_t type) {
    auto* element = dynamic_cast<sticker::facechange*>(makeup.HeadTarget(head).GetMakeupObj(type));
    if (!element || element->overlays.empty()) return std::nullopt;
    return element->overlays[0]->zPos;
  }
};

TEST_F(MakeupOverlays, ContourAndBlushOverlaysMoveByTheirRenderOrderTheOthersStay) {
  ASSERT_TRUE(LoadFrom(1, folder / "package/lips.json", Overlay("lips.png")));
  ASSERT_TRUE(LoadFrom(4, folder / "package/contour.json", Overlay("lips.png")));
  ASSERT_TRUE(LoadFrom(2, folder / "package/blush.json", Overlay("lips.png")));
  for (std::size_t head = 1; head <= 3; ++head) {
    SCOPED_TRACE(head);
    // The new order is the old render order (z - 2000) raised, taken as a z position: contour and
    // blush draw beneath the other makeup, blush beneath contour.
    EXPECT_EQ(ZOf(head, 1), 10.0);
    EXPECT_EQ(ZOf(head, 4), 10.0 - 2000 + 5);
    EXPECT_EQ(ZOf(head, 2), 10.0 - 2000 + 3);
  }
}

// Blush renames its overlays and the targets of "Transition1" alike, so that transition still starts
// them when the face appears; a type without the suffix is started the same way.
TEST_F(MakeupOverlays, TheFirstTransitionOfABlushStillReachesItsRenamedOverlay) {
  const std::string json = R"({"version": "3.0", "faceMorph": {"makeups": [{"enable": true, "name": "cheek",
      "tag": "NORMAL", "imagePath": "lips.png", "position": [0, 0]}]},
    "transitions": {"Transition1": {"conditions": [{"preState": "", "triggers": "H.face.appear"}],
      "targets": [{"targetPart": "cheek", "targetState": "playing"}]}}})";
  for (const std::int64_t type : {2, 1}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(LoadFrom(type, folder / "package/cheek.json", json));
    auto* element = dynamic_cast<sticker::facechange*>(makeup.HeadTarget(1).GetMakeupObj(type));
    ASSERT_TRUE(element);
    ASSERT_EQ(element->facechangenames, (std::vector<std::string>{type == 2 ? "cheekblush" : "cheek"}));
    auto* overlay = dynamic_cast<sticker::facecover3New*>(element->overlays[0].get());
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->IsAnimPlaying());
    source->faces = {FaceAt(0, 0)};
    Frame();
    EXPECT_TRUE(overlay->IsAnimPlaying());
    makeup.ReleaseMakeup(type);
  }
}

TEST_F(MakeupOverlays, APathWithoutAFileNameGivesNoFolderAndTheOverlaysFailToParse) {
  EXPECT_FALSE(LoadFrom(1, folder / "package/", Overlay("lips.png")));
  EXPECT_TRUE(log.Contains("Parsing Makeup Failed!"));
  EXPECT_EQ(makeup.makeupList, (std::vector<std::int64_t>{1}));
  log.Clear();
  EXPECT_TRUE(LoadFrom(1, folder / "package/lips.json", Overlay("lips.png")));
  EXPECT_FALSE(log.Contains("Parsing Makeup Failed!"));
}

TEST_F(MakeupOverlays, PicturesOutsideThePackageFolderAreNotLoaded) {
  EXPECT_FALSE(LoadFrom(1, folder / "package/lips.json", Overlay("../outside.png")));
  EXPECT_TRUE(log.Contains("Parsing Makeup Failed!"));
}

}  // namespace
}  // namespace glimmora::beauty::testing
