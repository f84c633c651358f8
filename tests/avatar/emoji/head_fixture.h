#pragma once
// Expression-head tests: the part models' folder and queue (PartsTest), the runtime's own render queue
// started as the camera entry starts it, and a detection source the test sets frame by frame, with
// both detectors and the host bridge answering. Package() writes a config.json with a `blendshape`
// block into the folder, beside the models.
#include <string>

#include "avatar/emoji/emoji_module.h"
#include "detection/pose/trans_posture.h"
#include "detection_fixture.h"
#include "feature/expression_avatar.h"
#include "parts_fixture.h"
#include "platform/corelib/file_system.h"
#include "sticker/template/facedefined.h"

namespace glimmora::avatar::emoji::testing {

class HeadTest : public PartsTest {
 public:
  void SetUp() override {
    PartsTest::SetUp();
    runtime::Runtime& rt = runtime::Current();
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    rt.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(false));
    rt.Get<host::BridgeModule>().Register(bridge);
    rt.Get<detection::transposture>().Initialize();  // as the sticker system does at start-up
    auto& feed = rt.Get<mlservice::ServiceFeed>();
    feed.For(kIrisType).run = {IrisPoints(), std::nullopt};
    feed.For(kTongueType).run = {mlservice::Points{{0.75f, 0.0f}}, std::nullopt};
    if (!rt.Get<render::RenderQueue>().Initialized()) {
      entryCamera = std::make_shared<render::CameraNode>();
      entryCamera->CreateRealCameraProjection(0.01f, 20.0f);
      rt.Get<render::RenderQueue>().Initialize(entryCamera);
      rt.Get<render::RenderQueue>().Activate("Output");
    }
    SetFaces(1);
  }

  // A frame of `count` faces over the template's canvas: the face template's landmarks, each next face
  // 60 pixels further right.
  void SetFaces(int count) {
    const sticker::facedefined::FaceTemplate& t = sticker::facedefined::Template();
    source->size = detection_sources::FrameSize(static_cast<float>(t.cavasSize.width),
                                                static_cast<float>(t.cavasSize.height));
    source->frame = tamrixcore::MakeConstStream(4, 4, tamrixcore::PF_R8G8B8A8, 128);
    source->faces.clear();
    source->points = detection_sources::PixelPoints{};
    for (int i = 0; i < count; ++i) {
      std::vector<maths::vector2> points;
      for (std::size_t k = 0; k < 106; ++k) {
        const sticker::facedefined::Point p = sticker::facedefined::PointAt(t.faceTexPoints, k);
        points.push_back(
            {static_cast<float>(p.x + sticker::facedefined::faceTexPointsOffset.x) + 60.0f * float(i),
             static_cast<float>(p.y + sticker::facedefined::faceTexPointsOffset.y)});
      }
      source->faces.push_back(Face(points, {2.0f * float(i), 0.0f, 0.0f}, *source->size));
      source->points->insert(source->points->end(), points.begin(), points.end());
    }
  }

  // The path of a package config.json holding the block (JSON text), beside the models.
  std::string Package(const std::string& block) const {
    return folder.Write("config.json", R"({"blendshape": )" + block + "}");
  }
  // A mesh entry over the package's box.mesh, by a path below the package folder.
  static std::string PackageMesh(const std::string& extra = "") {
    return R"({"mesh": "box.mesh", "render": ")" + std::string(kMaterial) + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}";
  }
  static std::string FaceEntry(const std::string& extra = "") {
    return PackageMesh(R"("blendshape": {"path": "ress:", "models": ["jawOpen", "mouthSmile"]})" +
                       (extra.empty() ? "" : ", " + extra));
  }

  emoji& Module() {
    if (!module_) module_ = std::make_unique<emoji>(runtime::Current());
    return *module_;
  }
  corelib::IFileSystem& Files() { return runtime::Current().Get<corelib::IFileSystem>(); }
  bool HoldsAvatar() { return runtime::Current().Get<feature::ExpressionAvatar>().HoldsAvatar(); }

  bool InEntryLayer(render::RenderLayer layer, const std::shared_ptr<render::TransNode>& node) const {
    for (const auto& [id, entry] : runtime::Current().Get<render::RenderQueue>().GetLayer(layer).nodes)
      if (entry.wrapper.lock() == node) return true;
    return false;
  }

  std::shared_ptr<render::CameraNode> entryCamera;
  std::shared_ptr<FrameSource> source = std::make_shared<FrameSource>();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();

 private:
  std::unique_ptr<emoji> module_;
};

}  // namespace glimmora::avatar::emoji::testing
