#pragma once
// androidvideodetect: the device source. On phones the host owns the camera and, on the normal
// path, the detectors: it hands the source its camera texture and, through the host bridge, the raw
// results of its face, extra-landmark and motion detectors, which the source turns into face and
// action records once per frame. The source draws the camera picture as the background of the
// render queue's Input layer, switches the in-engine hand classifier and face detector on for the
// trigger codes effects request (passing the others to the host), and sends face landmarks back to
// the host after effects have warped them.
//
// In the product build (host flag APP_QAM_ORVEL) faces and their actions come from the in-engine
// face detector instead of the host: the in-engine path.
//
// Per frame: Update empties the last frame's records and reads the host's actions; GetFaces builds
// the faces at its first call after Update; later calls in the frame answer the same records.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "detection/detection_fwd.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/camera_capture.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/newframe_callbacks.h"
#include "platform/material_text/engine_materials.h"
#include "render/nodes/quad_node.h"
#include "render/render_fwd.h"
#include "runtime/runtime.h"

namespace glimmora::host {
class AI;
}
namespace glimmora::detection_sources {

class androidvideodetect : public WithNewframeCallbacks<basevideodetect> {
 public:
  static constexpr const char* kBackgroundMaterial = material_text::kImageBlitForwardMaterial;

  // The source of a runtime; its background quad goes into `queue` (the runtime's queue when null).
  explicit androidvideodetect(runtime::Runtime& runtime, render::RenderQueue* queue = nullptr);

  bool Offers(SourceOperation operation) const override;

  void Initialize(const std::string& imagedoc, const std::string& imagefile,
                  const std::string& pointfile) override;
  void SetTexture(const std::optional<FrameSize>& size, std::optional<std::uint32_t> texid,
                  tamrixcore::PixelFormat pixelFormat) override;
  bool Update(double frameTime) override;
  const FaceList& GetFaces() override;
  const PersonActions& GetActions() override { return actioninfos; }
  std::optional<PixelPoints> GetPixelFacekeypointArray() override { return keyPointArray; }
  std::optional<PixelPoints> GetExtraPixelFacekeypointArray() override { return extrakeyPointArray; }
  tamrixcore::TexturePtr GetVideoTexture() override { return mCamTexEntity; }
  tamrixcore::PixelStreamPtr GetVideoFrame() override { return mCamTexStream; }
  tamrixcore::PixelStreamPtr GetVideoFrameRGB() override { return mCamTexStream; }
  std::optional<FrameSize> GetVideoSize() override { return size; }

  void ActiveActions(const std::vector<std::int64_t>& actions) override;
  void launchDetectFlag() override;
  void resetDetectFlag() override;
  std::int64_t GetTriggerFlags() override { return triggerFlags; }
  void SetCnnSegMark(bool mark) override { cnnSegMark = mark; }

  void PushNewFaceLandMark() override;
  void PushNewFaceAdavanceLandmark() override;
  void SetShow(bool isShow) override;
  std::optional<NumberList> GetExtrapoints() override;
  void switchHandSignal(bool flag) override;
  void SetuseInternalDetectFace(bool flag) override { useInternalDetectFace = flag; }

  // The state, for readers that check it.
  bool useInternalDetectFace = false;
  bool useZPTSignal = true;
  std::vector<std::int64_t> stickerActions;
  std::int64_t triggerFlags = 0;
  std::optional<FrameSize> size;
  tamrixcore::TexturePtr mCamTexEntity;
  tamrixcore::PixelStreamPtr mCamTexStream;
  std::shared_ptr<render::QuadNode> node;
  bool isShowBaseVideo = true;
  FaceList faces;
  PersonActions actioninfos;
  bool needUpdateLandmark = false;
  std::optional<PixelPoints> keyPointArray, extrakeyPointArray;
  bool cnnSegMark = false;

 protected:
  FaceFrameSize* SharedFrameSize() override;
  void ReplaceFaces(FaceList replaced) override;

 private:
  host::AI* Bridge() const;
  faceseg& Registry() const;
  render::RenderQueue& Queue() const;
  void CreateBackground();
  void ReadHostFaces();
  void ReadInEngineFaces();
  void ReadHostActions();
  void SwitchOnRouted(const std::vector<std::int64_t>& host, std::int64_t faceBits, std::int64_t handBits);

  runtime::Runtime& runtime_;
  render::RenderQueue* queue_;
};

}  // namespace glimmora::detection_sources
