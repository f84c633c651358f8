#pragma once
// The face record `faceinfo`: one detected face of a frame, its 106 landmarks in relative points and
// in pixels, the extra, forehead and extended points, occlusion values, rectangle and head angles.
// Detection sources make new records every frame; features read them (the sticker system reads
// `Keypoint` directly) and the face lift writes warped landmarks back into them.
//
// Frame size. Every face record converts with the frame size that all face records share
// (FaceFrameSize): creating a face record on the script thread sets it, the older records included.
// A parse service builds its records off the script thread with Detached(): such a record converts
// with its own frame size until Receive() hands it to the runtime, which sets the shared size to the
// record's and makes the record share it from then on.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "detection/records/frame_size.h"

namespace glimmora::detection {

class faceinfo {
 public:
  using Points = std::vector<maths::vector2>;

  // On the script thread: the runtime's shared face frame size becomes `size`. A size that is not
  // valid is logged and leaves the shared size as it was.
  faceinfo(const FrameSize& size, FaceFrameSize& shared);
  // Off the script thread: touches no runtime and logs nothing until Receive.
  static std::shared_ptr<faceinfo> Detached(const FrameSize& size);

  // On the script thread, for a record built off it: the shared size becomes the record's frame size
  // and the record converts with the shared size from then on. Nothing for a record that already does.
  void Receive(FaceFrameSize& shared);
  bool isDetached() const { return detached_; }
  // The size the record was made for, and the one it converts with now.
  FrameSize GetFrameSize() const { return frame_; }
  FrameSize ConversionSize() const { return size_->size; }

  // Landmarks in relative points and in pixels; landmark 0 first, "id" arguments count from 0.
  void PushKeypoint(float px, float py);
  void PushExtraKeypoint(float px, float py);
  void PushForeheadLandmark(float px, float py);
  void PushExtended(float px, float py);
  void PushRect(float left, float top, float right, float bottom);  // from pixels, corner by corner
  void PushRotation(float pitch, float roll, float yaw);            // degrees, stored unchanged
  void PushBlocking(float value);

  std::optional<maths::vector2> GetKeypoint(std::int64_t id) const;
  std::optional<maths::vector2> GetExtraKeypoint(std::int64_t id) const;
  std::optional<maths::vector2> GetExtended(std::int64_t id) const;
  std::optional<float> GetBlocking(std::int64_t id) const;

  // The record's own lists, not copies.
  Points& GetKeypointArray() { return Keypoint; }
  Points& GetPixelKeypointArray() { return PixelKeypoint; }
  Points& GetExtraKeypointArray() { return ExtraKeypoint; }
  Points& GetForeheadLandmark() { return forehead; }
  Points& GetExtendedArray() { return Extended; }
  std::vector<float>& GetBlockingArray() { return blocking; }

  // {pitch, roll, yaw} in degrees, and {left, top, right, bottom} relative: absent until pushed.
  const std::optional<maths::vector3>& GetRotation() const { return picthrollyaw; }
  const std::optional<maths::vector4>& GetRect() const { return rect; }

  // Refills DetailKeypoint (182 entries) and answers it: detail points 0-32 are landmarks 0-32,
  // 33-41 landmarks 43-51, 42-47 landmarks 78-83, 48-181 extra points 0-133. An entry whose source
  // point the record lacks is empty.
  const std::vector<std::optional<maths::vector2>>& GetDetailpointArray();

  // Write-back: entry i becomes points[i] for every i that `points` holds; entries beyond stay, and
  // PixelKeypoint keeps the detected landmarks.
  void UpdateKeypoints(const Points& points);
  void UpdateExtraKeypoints(const Points& points);
  void UpdateForeheadKeypoints(const Points& points);

  // The pixel form of a relative point, with the shared frame size.
  maths::vector2 toAbsoluteCoordinates(const maths::vector2& point) const;

  // Fields, in the record's order.
  Points Keypoint;              // 106 landmarks, relative
  Points PixelKeypoint;         // the same landmarks in pixels, as pushed
  Points Extended;              // extended points, relative (point files only)
  std::vector<float> blocking;  // occlusion value per landmark (point files only)
  Points forehead;              // forehead points, relative
  Points ExtraKeypoint;         // 134 extra landmarks, relative
  std::vector<std::optional<maths::vector2>> DetailKeypoint;  // 182 detail points
  std::optional<maths::vector4> rect;                         // left, top, right, bottom, relative
  std::optional<maths::vector3> picthrollyaw;                 // pitch, roll, yaw in degrees

 private:
  faceinfo(const FrameSize& size, std::shared_ptr<FrameSizeCell> cell, bool detached);
  maths::vector2 Relative(float px, float py) const;

  FrameSize frame_;
  std::shared_ptr<FrameSizeCell> size_;
  bool detached_ = false;
};

using FaceList = std::vector<std::shared_ptr<faceinfo>>;

// Receive for every record of a list built off the script thread (empty entries are skipped).
void ReceiveFaces(const FaceList& faces, FaceFrameSize& shared);

}  // namespace glimmora::detection
