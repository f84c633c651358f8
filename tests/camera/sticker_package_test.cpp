// A sticker package through the camera entry as a phone host runs it: the host hands the camera
// texture and its face arrays each frame, main loads the package with GlimmoraLoadResource, and the
// package's elements follow the faces frame by frame, each head target's parts committed into a
// "Sticker-%d" sub-layer of their own by render order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "detection_sources/videodecet.h"
#include "entry_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "sticker/headtarget/element_managers.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;

// A part that draws one quad of its head target's render order, standing for the 2D stickers.
class FacePart : public sticker::StickerElement {
 public:
  class Quad : public render::QuadNode, public render::QueueObject {
   public:
    explicit Quad(double order) : order_(order) {}
    std::optional<double> GetRenderOrder() const override { return order_; }

   private:
    double order_;
  };

  bool ParseConfig(const value::Value&, sticker::ParseParameters& p) override {
    head = p.headIndex.value_or(0);
    quad = std::make_shared<Quad>(-2000.0 + static_cast<double>(head));
    runtime::Current().Get<render::RenderQueue>().AddObjs(quad);
    return true;
  }
  void SetRootNode(render::VirtualNode&) override {}
  void SetShow(bool show) override { shown = show; }
  void Update(double, const sticker::HeadState& state) override {
    ++updates;
    face = state.face;
  }
  void ReleaseResource() override { released = true; }

  std::int64_t head = 0;
  std::shared_ptr<Quad> quad;
  bool shown = false;
  int updates = 0;
  std::shared_ptr<detection::faceinfo> face;  // of the last update
  bool released = false;
};

// A host face of a 720 x 1280 frame centred on (cx, cy): the box of landmarks 1 and 25 around
// the nose tip (landmark 47), no rotation.
detection_sources::NumberList HostFace(double cx, double cy) {
  detection_sources::NumberList face;
  for (int k = 0; k < 106; ++k) face.insert(face.end(), {cx, cy});
  face[0] = cx - 60, face[1] = cy - 60;
  face[48] = cx + 60, face[49] = cy + 60;
  face.insert(face.end(), {0.0, 0.0, 0.0});
  return face;
}

class StickerPackageTest : public EntryTest {
 protected:
  CameraEntry& Start() {
    runtime::Current().Get<sticker::ElementManagers>().Set(sticker::ElementKind::Parts,
                                                           [this](const sticker::ManagerRequest&) {
                                                             parts.push_back(std::make_shared<FacePart>());
                                                             return parts.back();
                                                           });
    return StartPhone();
  }
  // One host frame: the camera texture and the faces of this frame, then the engine's update.
  void HostFrame(CameraEntry& main, detection_sources::NumberList faces) {
    bridge->ai.rawarray = std::move(faces);
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  // Per head target: '-' while its parts are hidden, else the name of the face (in `names`, this
  // frame's detection order) its parts were last updated with, '?' for none of them.
  std::string Follows(const std::string& names) const {
    const detection::FaceList& faces =
        runtime::Current().Get<detection_sources::videodecet>().Source().GetFaces();
    std::string follows;
    for (const auto& part : parts) {
      const auto found = std::find(faces.begin(), faces.end(), part->face);
      const auto index = static_cast<std::size_t>(found - faces.begin());
      follows += !part->shown ? '-' : index < names.size() ? names[index] : '?';
    }
    return follows;
  }
  // Loads a package of one part on two head targets, then runs a host frame per step: the faces
  // named (a on the left, b on the right, in detection order) and whom each head target follows.
  void RunSteps(const std::string& version, const std::vector<std::pair<std::string, std::string>>& steps) {
    CameraEntry& main = Start();
    const std::string config =
        folder.Write("config.json", R"({"version": )" + version +
                                        R"(, "maxHeadCount": 2, "parts": {"hat": {"positionType": 1}}})");
    HostFrame(main, {});
    ASSERT_TRUE(main.GlimmoraLoadResource(config));
    ASSERT_EQ(parts.size(), 2u);
    for (std::size_t head = 1; head <= 2; ++head) {
      EXPECT_EQ(parts[head - 1]->head, static_cast<std::int64_t>(head));
      EXPECT_EQ(parts[head - 1]->quad->renderLayer, "Sticker-" + std::to_string(head));
      EXPECT_EQ(parts[head - 1]->quad->layerOrder, static_cast<int>(head));
    }
    for (const auto& [names, follows] : steps) {
      SCOPED_TRACE("faces '" + names + "'");
      detection_sources::NumberList faces;
      for (char name : names) {
        const detection_sources::NumberList face = name == 'a' ? HostFace(200, 300) : HostFace(500, 900);
        faces.insert(faces.end(), face.begin(), face.end());
      }
      HostFrame(main, faces);
      EXPECT_EQ(Follows(names), follows);
    }
    EXPECT_TRUE(main.GlimmoraUnloadResource());
    EXPECT_TRUE(parts[0]->released && parts[1]->released);
    const int updates = parts[0]->updates;
    HostFrame(main, HostFace(200, 300));
    EXPECT_EQ(parts[0]->updates, updates);  // an unloaded package is not updated
  }

  glimmora::testing::TempDir folder;
  std::vector<std::shared_ptr<FacePart>> parts;
};

TEST_F(StickerPackageTest, VersionOneHeadsTakeTheFacesInDetectionOrder) {
  RunSteps("1", {{"", "--"}, {"a", "a-"}, {"ab", "ab"}, {"ba", "ba"}, {"b", "b-"}, {"", "--"}});
}

TEST_F(StickerPackageTest, VersionThreeFacesKeepTheirHeadTargetsWhileTheirNosesStayInTheirBoxes) {
  RunSteps(R"("3.0")",
           {{"", "--"}, {"a", "a-"}, {"ab", "ab"}, {"ba", "ab"}, {"b", "b-"}, {"ab", "ba"}, {"", "--"}});
}

TEST_F(StickerPackageTest, SoundPartsPlayThroughTheHostAndANamelessOneFailsTheLoad) {
  CameraEntry& main = Start();
  const std::string config = folder.Write(
      "config.json", R"({"version": 1, "maxHeadCount": 1, "soundParts": {"beep": {"name": "beep.mp3"}}})");
  folder.Write("beep.mp3", "clip");
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  ASSERT_FALSE(bridge->sound.players.empty());
  const std::vector<std::string>& calls = bridge->sound.players.back()->calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "LoadSound " + (folder / "beep.mp3"));
  EXPECT_TRUE(main.GlimmoraUnloadResource());
  const std::string nameless =
      folder.Write("nameless/config.json", R"({"version": 1, "soundParts": {"beep": {"triggerType": 0}}})");
  EXPECT_FALSE(main.GlimmoraLoadResource(nameless));
  EXPECT_TRUE(log.Contains("soundeffect: a sound entry without a clip name"));
  EXPECT_FALSE(main.State().isloaded);
}

}  // namespace
}  // namespace glimmora::camera
