#pragma once
// Pupil sticker tests: a package folder of the test's own holding a config.json and numbered eye
// frames, the iris detector replaced by one that answers what the test gives it, and the manager
// initialised with a main camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "detection/segment/faceseg.h"
#include "detection/segment/seg_detector.h"
#include "detection_defined/defined.h"
#include "render/nodes/camera_node.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "sticker/pupil/pupil_manager.h"
#include "sticker/sticker2d/sticker_fixture.h"

namespace glimmora::sticker::testing {

// An iris detector that answers the points it is given (none: it answers nothing) and remembers
// whether it is switched on and who judges it.
class FedIrisDetector : public detection::SegDetector {
 public:
  void SetType(std::int64_t key) override { type = key; }
  std::int64_t GetType() const override { return type; }
  void RegisterCnnSegJudgeFunc(const value::Value& /*obj*/, const value::FunctionPtr& func) override {
    judge = func;
  }
  void Initialize(int /*w*/, int /*h*/) override {}
  bool IsInitialize() const override { return true; }
  void SetCnnSegMark(bool on) override { mark = on; }
  bool GetSegmentMark() const override { return mark; }
  void Update(const tamrixcore::PixelStreamPtr& /*stream*/, double /*frameTime*/) override {}
  void OnResizeView(int /*w*/, int /*h*/) override {}
  void RunSeg() override {}
  std::optional<detection::KeypointAnswer> GetSegKeypointArray() override {
    if (!points) return std::nullopt;
    return detection::KeypointAnswer{points, std::nullopt};
  }

  std::int64_t type = 0;
  bool mark = false;
  value::FunctionPtr judge;
  std::optional<detection::Points> points;
};

// The 20 points of one eye: 19 on a circle of the radius about the centre, then the centre.
inline detection::Points EyePoints(float cx, float cy, float radius) {
  detection::Points points;
  for (int k = 0; k < 19; ++k) {
    const float angle = 6.2831853f * static_cast<float>(k) / 19.0f;
    points.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  points.emplace_back(cx, cy);
  return points;
}

// The 40 points of each of `people` persons, person i's eyes placed apart from the others'.
inline detection::Points PeoplePoints(int people) {
  detection::Points points;
  for (int i = 0; i < people; ++i) {
    const float y = -0.6f + 0.4f * static_cast<float>(i);
    for (const auto& p : EyePoints(-0.3f, y, 0.1f)) points.push_back(p);
    for (const auto& p : EyePoints(0.3f, y, 0.1f)) points.push_back(p);
  }
  return points;
}

class PupilTest : public StickerTest {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    render::emptyimage::Initialize(runtime::Current());
    detector->SetType(kIris);
    runtime::Current().Get<detection::faceseg>().RegisterSeg(kIris, detector);
    camera = std::make_shared<render::CameraNode>();
    manager.Initialize(camera);
  }
  void TearDown() override { manager.ReleaseResource(); }

  // Writes config.json with this text and answers its path.
  std::string WriteConfig(const std::string& text) const {
    const std::string path = folder / "config.json";
    std::ofstream(path) << text;
    return path;
  }
  // An eye description playing the part's frames (<part>/<part>_000.png ...) with extra keys.
  static std::string Eye(const std::string& part, const std::string& extra = "") {
    return R"({"textures_rgb": ")" + part + "/" + part + R"(_%03d.png", "fps": 10)" + extra + "}";
  }
  bool Shown(std::size_t pair, bool right = false) const {
    const pupil& p = *manager.pupils.at(pair);
    const auto& eye = right ? p.right_pupil_sequenceanimation : p.left_pupil_sequenceanimation;
    return eye->render.render->IsRenderProperty(tamrixcore::RP_SHOW);
  }

  static constexpr std::int64_t kIris = detection_defined::detectType::IrisDetection;
  std::shared_ptr<FedIrisDetector> detector = std::make_shared<FedIrisDetector>();
  std::shared_ptr<render::CameraNode> camera;
  pupilmanager manager{runtime::Current()};
};

}  // namespace glimmora::sticker::testing
