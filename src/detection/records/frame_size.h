#pragma once
// Frame sizes of detection records and the conversions between pixel and relative points. A pixel
// point has its origin at the frame's top-left corner with y down; its relative point has its origin
// at the centre with y up, the frame spanning -1 to 1: (px/width*2-1, 1-py/height*2).
//
// Face records share one frame size for their conversions (FaceFrameSize, a service of the runtime);
// action records keep their own.
#include <memory>

#include "maths/maths.h"

namespace glimmora::detection {

// {width, height} in pixels.
using FrameSize = maths::vector2;

// Both sides positive and finite.
bool IsValidFrameSize(const FrameSize& size);

// Pixel to relative and back. With a size that is not valid both answer the origin (0, 0): a record
// made before the first frame converts to finite points, never to infinities.
maths::vector2 ToRelative(const maths::vector2& pixel, const FrameSize& size);
maths::vector2 ToPixels(const maths::vector2& relative, const FrameSize& size);

// A frame size that several records read. Records hold it by pointer, so a record may outlive the
// runtime that made it.
struct FrameSizeCell {
  FrameSize size{0.0f, 0.0f};
};

// The frame size that every face record of a runtime converts with: the size of the face record
// created (or received) last. Not set (0 x 0) until then.
class FaceFrameSize {
 public:
  FaceFrameSize() : cell_(std::make_shared<FrameSizeCell>()) {}

  // The shared size becomes `size`; refused (false, unchanged) when it is not valid.
  bool Set(const FrameSize& size);
  FrameSize Get() const { return cell_->size; }
  const std::shared_ptr<FrameSizeCell>& Cell() const { return cell_; }

 private:
  std::shared_ptr<FrameSizeCell> cell_;
};

}  // namespace glimmora::detection
