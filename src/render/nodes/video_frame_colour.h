#pragma once
// What a video frame node works out of its stream's parameters: the material by pixel format, the
// colour offset and 3x3 colour matrix (the material adds the offset to the sampled channels and
// multiplies by the matrix to get red, green and blue), and the video matrix of rotation and flip.
//
// Matrices are column-major as the shaders read them: COLOR_MATRIX * (c + COLOR_OFFSET) is the
// colour, and the video matrix's four vectors are its columns; it moves the quad's positions.
#include <optional>
#include <string>

#include "maths/maths.h"
#include "platform/videoprocess/video_frame.h"

namespace glimmora::render {

inline constexpr const char* kVideoFrameMaterialFolder = "comm:documents/material/video_frames/";

struct VideoColour {
  maths::vector3 offset{0.0f};
  maths::Matrix33 matrix{1.0f};
};

// The material file (with its folder) for the pixel format, with or without alpha parameters.
std::string VideoFrameMaterial(videoprocess::PixelFormat format, bool withAlpha);
// Nothing for a pixel format other than the YUV, RGB, RGBA and grey ones, and for a YUV frame whose
// standard or range has no coefficients.
std::optional<VideoColour> ColorOffsetAndMatrix(const videoprocess::FrameParam& param);
// flip x rotation; identity for values outside the tables.
maths::Matrix44 VideoMatrix(videoprocess::Rotation rotation, videoprocess::Flip flip);

}  // namespace glimmora::render
