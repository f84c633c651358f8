#pragma once
// What the GPU face-part segmentation answers when nothing was fed: the part's outline taken from the
// 106 landmarks of one face (detection pixels, origin top left, y down).
//
//   outline   left eye 52, 53, 72, 54, 55, 56, 73, 57; right eye 58, 59, 75, 60, 61, 62, 76, 63;
//             left brow 33-37, 67-64; right brow 38-42, 71-68; mouth the outer lip line 84-95;
//             nose the convex hull of 43-51 and 78-83; full face the outline 0-32 closed over the
//             brows' upper edges 42-33; head the full face with its top raised by half the face's
//             height; teeth the inner lip line 96-103
//   roll      the face's roll: minus the angle of the line from the left eye's centre (52, 55) to the
//             right eye's (58, 61) in the image, so that a rotation about z by it (y up, radians)
//             turns the upright part onto the image
//   growth    the outline is scaled about its mean point by 1 + contour (contour -1 to 1)
//   rectangle the box of the grown outline turned upright by the roll about the outline's mean
//             point: position its top-left corner, pivot the mean point measured from that corner
//   mask      width x height pixels over the upright rectangle (its size rounded, 1 to 256 each): alpha
//             255 inside the outline, 0 outside; a feathering f > 0 ramps the inside from 0 at the
//             outline to 255 at f times half the rectangle's smaller side. Red, green and blue are the
//             segmented image's pixel under each mask pixel (the part cut out, turned upright), or
//             the alpha again when the image's pixels are not at hand
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::vision {

struct FacePartEstimate {
  std::vector<maths::vector2> outline;  // upright, relative to the rectangle's top-left corner
  maths::vector2 position{0.0f};
  maths::vector2 size{0.0f};
  maths::vector2 pivot{0.0f};
  float roll = 0.0f;
  bool operator==(const FacePartEstimate&) const = default;
};

struct MaskImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, top row first
};

// The person's 106 landmarks (from 1), or absent when the person is not detected.
std::optional<std::vector<maths::vector2>> FaceLandmarks(const RecognitionComponent& recognition,
                                                         std::int64_t person);
// The face's roll from its landmarks (radians, see above).
float FaceRoll(const std::vector<maths::vector2>& landmarks);
// Absent for a part code the landmarks do not outline.
std::optional<FacePartEstimate> EstimateFacePart(int part, const std::vector<maths::vector2>& landmarks,
                                                 float contour);
// The image the part is cut from: RGBA8, top row first.
struct SourceImage {
  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t>* pixels = nullptr;
};
MaskImage FacePartMask(const FacePartEstimate& estimate, float feathering, const SourceImage& source = {});
// The face's width: the distance between the outline's ends 0 and 32.
float FaceWidth(const std::vector<maths::vector2>& landmarks);
// Four skin squares beside the face's features (x, y, w, h, top-left corner): the left cheek (the
// middle of 4 and 82), the right cheek (28 and 83), the forehead (43 moved away from the nose tip 46
// by the nose's length) and the chin (16 and 93), each a fifth of the face's width wide.
std::vector<maths::vector4> FaceSkinSquares(const std::vector<maths::vector2>& landmarks);

}  // namespace glimmora::vision
