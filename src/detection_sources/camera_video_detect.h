#pragma once
// windowsvideodetect_camera: the desktop source over a webcam (videocapture). Each new frame becomes
// the camera texture (built once, its buffer replaced per frame) drawn as the background of the
// render queue's Input layer and published as DEVICE_CAPTURE; faces and hand gestures come from
// the detector registry's Face and HandClassify detectors, which effects switch on through their
// trigger codes. The landmarks of up to three faces show as green debug points.
//
// The frame size is the first frame's, taken at Initialize; every record is built for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "detection/detection_fwd.h"
#include "detection_sources/debug_points.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/newframe_callbacks.h"
#include "platform/videocapture/video_capture.h"
#include "render/nodes/quad_node.h"
#include "render/render_fwd.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

class windowsvideodetect_camera : public WithNewframeCallbacks<CameraVideoDetect> {
 public:
  static constexpr std::size_t kDebugFaces = 3;
  static constexpr int kDebugPointCount = 106;

  // The quad and the point renders go into `queue` (the runtime's queue when null).
  explicit windowsvideodetect_camera(runtime::Runtime& runtime,
                                     glimmora::render::RenderQueue* queue = nullptr);

  bool Offers(SourceOperation operation) const override;
  // One attempt for the life of the source: later calls answer whether that one opened.
  bool TryOpenCamera() override;

  void Initialize(const std::string& imagedoc, const std::string& imagefile,
                  const std::string& pointfile) override;
  bool Update(double frameTime) override;

  const FaceList& GetFaces() override { return faces; }
  const PersonActions& GetActions() override { return actioninfos; }
  std::optional<PixelPoints> GetPixelFacekeypointArray() override;
  tamrixcore::TexturePtr GetVideoTexture() override { return capturetexture; }
  tamrixcore::PixelStreamPtr GetVideoFrame() override { return yuv_ts; }
  tamrixcore::PixelStreamPtr GetVideoFrameRGB() override { return yuv_ts; }
  std::optional<FrameSize> GetVideoSize() override { return size; }
  void ActiveActions(const std::vector<std::int64_t>& actions) override;
  void launchDetectFlag() override;
  void resetDetectFlag() override;
  void SetCnnSegMark(bool mark) override;
  void SetDebugPointShow(bool isShow) override { isShowDebugPoint = isShow; }
  void Swicth2LinearSpace(bool advanced) override;
  void PushNewFaceLandMark() override;

  // The state, for readers that check it.
  std::unique_ptr<videocapture::VideoCapture> capture;
  bool isShowDebugPoint = true;
  std::vector<std::int64_t> stickerActions;
  tamrixcore::PixelStreamPtr yuv_ts;
  std::optional<FrameSize> size;
  tamrixcore::TexturePtr capturetexture;
  std::shared_ptr<glimmora::render::QuadNode> render;
  bool isAdvanced = false;
  PersonActions actioninfos;
  DebugPoints pointrenders;
  bool cnnSegMark = false;
  FaceList faces;

 protected:
  FaceFrameSize* SharedFrameSize() override;

 private:
  faceseg& Registry() const;
  glimmora::render::RenderQueue& Queue() const;
  void TakeFrame(const tamrixcore::PixelStreamPtr& frame);
  void BuildCaptureTexture(const tamrixcore::PixelStream& frame);
  void CreateQuad();
  void ReadHands();

  runtime::Runtime& runtime_;
  glimmora::render::RenderQueue* queue_;
};

}  // namespace glimmora::detection_sources
