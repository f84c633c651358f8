#pragma once
// GlareEffect: the glare detector. It finds the bright spots of a binary map (a pixel is white when
// its red channel is at least 128; rows top first) and answers one billboard of six vertices (two
// triangles) per glare:
//
//   spots    the 8-connected white components whose area (pixels) lies within the configuration's
//            [min area, max area]; the largest first (ties in reading order of their first pixel), up
//            to the most glares;
//   size     the larger side of the spot's bounding box, kept within [min size, max size] map pixels;
//   place    the spot's centroid (the mean of its pixel centres); a glare within half its size of one
//            of the last frame's (the nearest, each matched once) moves halfway from there towards the
//            new centroid. The detector keeps the last frame's glares until it is made again.
//
// Vertex attributes, DT_FLOAT each: ATTRIBUTE_POSITION (4) the corner in clip space (the map spans
// [-1, 1], y up; z 0, w 1); ATTRIBUTE_COORDNATE0 (2) the corner in the shape (0, 0 top left);
// ATTRIBUTE_COORDNATE1 (2) the glare's centre in frame texture coordinates (v 0 at the top);
// ATTRIBUTE_COORDNATE2 (2) the glare's size in map pixels and its index (0 the largest spot).
//
// GetThreshold picks a grey level by Otsu's method: the level t (0 to 255) that parts the map's
// grey histogram (grey = round(0.299 r + 0.587 g + 0.114 b)) into grey < t and grey >= t with the
// largest between-class variance (the smallest such t); 0 for a map of one grey.
#include <cstdint>
#include <vector>

#include "maths/maths.h"
#include "platform/blingeffect/glare_effect_config.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::blingeffect {

class GlareEffect {
 public:
  explicit GlareEffect(const GlareEffectConfig& config);

  // The grey threshold (0 to 255) of a frame; 0, logged, for a stream that is missing or not RGBA8.
  int GetThreshold(const tamrixcore::PixelStreamPtr& frame);
  // The billboards of this map's glares; null when there is none, or (logged) for a stream that is
  // missing or not RGBA8.
  tamrixcore::VertexStreamPtr GetSmoothBlingBillboard(const tamrixcore::PixelStreamPtr& binaryMap);
  // The glares in the stream answered last (0 after an answer of nothing).
  int GetBlingNum() const { return static_cast<int>(glares_.size()); }

  struct Glare {
    maths::vector2 centre{0, 0};  // map pixels, y down
    float size = 0;               // map pixels
    int area = 0;
  };
  // The glares of the last answer, largest spot first.
  const std::vector<Glare>& Glares() const { return glares_; }
  const GlareEffectConfig& Config() const { return config_; }

 private:
  struct Spot {
    int area = 0, first = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    double sumX = 0, sumY = 0;
  };
  void FindSpots(const tamrixcore::PixelStream& map);
  void Smooth(std::vector<Glare>& found) const;
  void WriteVertices(maths::vector2 mapSize);

  GlareEffectConfig config_;
  std::vector<Glare> glares_;
  std::vector<Spot> spots_;
  std::vector<std::uint8_t> seen_;
  std::vector<int> stack_;
  tamrixcore::VertexStreamPtr stream_;
  std::vector<float> positions_, corners_, centres_, extras_;
};

}  // namespace glimmora::blingeffect
