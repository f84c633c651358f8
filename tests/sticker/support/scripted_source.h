#pragma once
// A detection source whose faces, actions and camera picture a test sets frame by frame, and which
// records what the sticker entry asks of it. Install() makes it the source the current runtime's
// selector picks.
#include <memory>
#include <vector>

#include "core/global_flags.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "runtime/runtime.h"

namespace glimmora::sticker::testing {

class ScriptedSource : public detection_sources::basevideodetect {
 public:
  bool Offers(detection_sources::SourceOperation operation) const override {
    return operation != detection_sources::SourceOperation::SetCnnSegMark || offersSegMark;
  }
  const detection::FaceList& GetFaces() override { return faces; }
  const detection_sources::PersonActions& GetActions() override { return actions; }
  void ActiveActions(const std::vector<std::int64_t>& codes) override { requests.push_back(codes); }
  void SetCnnSegMark(bool mark) override { segMarks.push_back(mark); }
  tamrixcore::TexturePtr GetVideoTexture() override { return videoTexture; }

  static std::shared_ptr<ScriptedSource> Install() {
    auto source = std::make_shared<ScriptedSource>();
    runtime::Runtime& rt = runtime::Current();
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    rt.Get<detection_sources::DesktopSources>().file = [source] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    return source;
  }

  detection::FaceList faces;
  detection_sources::PersonActions actions = detection_sources::PersonActions(3);
  std::vector<std::vector<std::int64_t>> requests;
  std::vector<bool> segMarks;
  bool offersSegMark = true;
  tamrixcore::TexturePtr videoTexture;  // the frame's camera picture, none until a test sets one
};

}  // namespace glimmora::sticker::testing
