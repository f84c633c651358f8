#pragma once
// basevideodetect: the detection source interface. Every feature that needs the camera frame or
// the frame's detection results asks the selected source (videodecet) through it. The sources are
// the device source fed by the host (androidvideodetect), the editor preview source
// (previewvideodetect) and the desktop sources, which plug into the selector (DesktopSources).
//
// Every operation is here; a source offers a subset (Offers) and answers the rest as the empty
// source does: nothing, an empty list, no effect. isAction, GetNewFaceLandMark and SetFaces work
// on every source through the source's own GetActions, GetFaces and GetVideoSize.
//
// Points: pixel points have their origin at the frame's top-left corner, y down; face and action
// records keep relative points (records/). Actions are grouped per person, person 1 first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "detection/records/action_info.h"
#include "detection/records/face_info.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/source_operations.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::detection_sources {

using ActionList = std::vector<std::shared_ptr<actioninfo>>;
// One action list per person, person 1 first.
using PersonActions = std::vector<ActionList>;
using PixelPoints = std::vector<maths::vector2>;
// A flat list of numbers as the host bridge carries it.
using NumberList = std::vector<double>;

class basevideodetect {
 public:
  virtual ~basevideodetect() = default;

  virtual bool Offers(SourceOperation operation) const;

  // Start-up: a desktop image folder, a file-name pattern and a point file (sources that play no
  // files ignore them).
  virtual void Initialize(const std::string& imagedoc, const std::string& imagefile,
                          const std::string& pointfile);
  // Once per frame with the frame time in seconds: drop the last frame's results, feed the frame to
  // the detector registry, call the new-frame callbacks.
  virtual bool Update(double frameTime);
  virtual const FaceList& GetFaces();
  virtual const PersonActions& GetActions();
  // The 106 landmarks of each face in pixels, face after face; nothing when the source has none.
  virtual std::optional<PixelPoints> GetPixelFacekeypointArray();
  virtual std::optional<PixelPoints> GetExtraPixelFacekeypointArray();
  virtual tamrixcore::TexturePtr GetVideoTexture();
  virtual tamrixcore::PixelStreamPtr GetVideoFrame();
  virtual tamrixcore::PixelStreamPtr GetVideoFrameRGB();
  virtual std::optional<FrameSize> GetVideoSize();
  // The host's camera texture: {width, height}, its texture id and pixel format.
  virtual void SetTexture(const std::optional<FrameSize>& size, std::optional<std::uint32_t> texid,
                          tamrixcore::PixelFormat pixelFormat);
  virtual void AddNewframeCallback(const value::FunctionPtr& func);
  virtual void RemoveNewframeCallback(const value::FunctionPtr& func);
  // Trigger codes that an effect wants, added to the pending requests.
  virtual void ActiveActions(const std::vector<std::int64_t>& actions);
  virtual void launchDetectFlag();
  virtual void resetDetectFlag();
  virtual std::int64_t GetTriggerFlags();
  virtual void SetCnnSegMark(bool mark);
  virtual void PushNewFaceLandMark();
  virtual void PushNewFaceAdavanceLandmark();
  virtual void SetShow(bool isShow);
  virtual std::optional<NumberList> GetBodyPoints();
  virtual void SetBodyPoints(const NumberList& points);
  virtual std::optional<NumberList> GetExtrapoints();
  virtual void Swicth2LinearSpace(bool isAdvanced);
  virtual void ShowKeypoint(bool isshow);
  virtual void SetDebugPointShow(bool isShow);
  virtual void switchHandSignal(bool flag);
  virtual void SetuseInternalDetectFace(bool flag);

  // ActiveActions with every value of a collection as a script hands it (a list or a keyed table): each must
  // be a whole number; the others are refused with a logged error.
  void ActiveActionsFrom(const value::Value& actions);

  // The first action of the current actions whose code is `id`, persons in order and each person's
  // list in order; false and nothing when none matches.
  std::pair<bool, std::shared_ptr<actioninfo>> isAction(std::int64_t id);

  // The current faces' landmarks as written back, in pixels, then pitch, roll and yaw: 215 numbers
  // per face, the layout PushNewFaceLandMark sends. A face without angles or with other than 106
  // landmarks makes the list no multiple of 215, as it makes PushNewFaceLandMark send nothing.
  NumberList GetNewFaceLandMark();
  // The host's faces in place of the source's for this frame, in GetNewFaceLandMark's layout (whole
  // faces only), converted with the source's frame size. Refused, with a logged error, by a source
  // that has no frame size.
  void SetFaces(const NumberList& inputs);

 protected:
  // Puts faces in place of the frame's faces; the empty source keeps them as its faces.
  virtual void ReplaceFaces(FaceList faces);
  // The frame size that the face records of the source's runtime share; null for a source made
  // without a runtime, whose faces given by SetFaces then share a size of their own.
  virtual FaceFrameSize* SharedFrameSize() { return nullptr; }

 private:
  FaceList faces_;
  PersonActions actions_;
};

// The landmark list of a set of faces (GetNewFaceLandMark's layout).
NumberList LandmarkList(const FaceList& faces);

}  // namespace glimmora::detection_sources
