#pragma once
// The video-processing module's frame model: the parameters a stream is set up with (pixel format,
// chroma and red-blue order, colour standard and range, rotation, flip, size) and decoded frames as
// planes of bytes.
#include <cstdint>
#include <vector>

namespace glimmora::videoprocess {

// PF_YUY2 (packed 4:2:2) is known to the module, but no converter takes it.
enum PixelFormat : int { PF_I420 = 0, PF_I444, PF_I420SP, PF_RGB, PF_RGBA, PF_GRAY, PF_YUY2 };
enum UVOrder : int { UV_YUV = 0, UV_YVU };
enum RBOrder : int { RB_RGB = 0, RB_BGR };
enum ColorStandard : int { BT_601 = 0, BT_709, BT_2020 };
enum ColorRange : int { FULL_RANGE = 0, VIDEO_RANGE };
enum Rotation : int { ROTATE_NONE = 0, ROTATE_90, ROTATE_180, ROTATE_270 };
enum Flip : int { FLIP_NONE = 0, FLIP_HORZ, FLIP_VERT };

class FrameParam {
 public:
  FrameParam(PixelFormat format, int width, int height) : format_(format), width_(width), height_(height) {}
  PixelFormat GetPixelFormat() const { return format_; }
  UVOrder GetUVOrder() const { return uvOrder_; }
  RBOrder GetRBOrder() const { return rbOrder_; }
  ColorStandard GetColorMatrix() const { return standard_; }
  ColorRange GetColorRange() const { return range_; }
  Rotation GetRotation() const { return rotation_; }
  Flip GetFlip() const { return flip_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  FrameParam& SetUVOrder(UVOrder order) { return uvOrder_ = order, *this; }
  FrameParam& SetRBOrder(RBOrder order) { return rbOrder_ = order, *this; }
  FrameParam& SetColorMatrix(ColorStandard standard) { return standard_ = standard, *this; }
  FrameParam& SetColorRange(ColorRange range) { return range_ = range, *this; }
  FrameParam& SetRotation(Rotation rotation) { return rotation_ = rotation, *this; }
  FrameParam& SetFlip(Flip flip) { return flip_ = flip, *this; }

 private:
  PixelFormat format_;
  int width_, height_;
  UVOrder uvOrder_ = UV_YUV;
  RBOrder rbOrder_ = RB_RGB;
  ColorStandard standard_ = BT_601;
  ColorRange range_ = FULL_RANGE;
  Rotation rotation_ = ROTATE_NONE;
  Flip flip_ = FLIP_NONE;
};

// One plane: rows of `stride` bytes (at least width x channels), top row first.
struct Plane {
  int width = 0, height = 0, channels = 1, stride = 0;
  std::vector<std::uint8_t> data;
};

struct VideoFrame {
  std::vector<Plane> planes;
};

// A plane of tightly packed rows.
Plane MakePlane(int width, int height, int channels, std::vector<std::uint8_t> data);

}  // namespace glimmora::videoprocess
