#pragma once
// BlingEffect: the sparkle detector. Each frame it takes a patch image (one pixel per square patch of
// the frame, the patch's mean intensity in every channel, rows top first) and answers the billboards
// of the sparkles that shine this frame as a vertex stream of six vertices a sparkle (two triangles),
// sized for the configuration's largest count; GetBlingNum tells how many of them are filled.
//
// A patch starts a sparkle when it is brighter than the intensity threshold, brighter than its
// neighbours (up to eight) by more than the delta for at least the neighbour fraction of them, and no
// living sparkle sits on it; the brightest start first (ties in reading order) until the count cap is
// reached. A sparkle's size is the largest size times ((I - threshold) / (255 - threshold)) to the
// curve order, times a scale between the two size scales; it lives for the duration in frames, except
// that the youngest share (instant ratio) of all living sparkles, when born this frame, lasts this frame
// only; of
// all sparkles made, the second-texture share (spread evenly) use the second texture when the
// configuration has two.
//
// Vertex attributes, two floats each: ATTRIBUTE_POSITION the corner in clip space (the frame spans
// [-1, 1], y up); ATTRIBUTE_COORDNATE0 the corner in the sparkle texture (0, 0 top left);
// ATTRIBUTE_COORDNATE1 the sparkle's centre in frame texture coordinates (v 0 at the top); with two textures
// also ATTRIBUTE_COORDNATE2: the texture index (0 or 1) and the opacity (1 when made, falling over its life).
// Vertices past the filled sparkles are zero.
#include <cstdint>
#include <vector>

#include "platform/blingeffect/bling_effect_config.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::blingeffect {

class BlingEffect {
 public:
  // Settings that cannot be worked with (BlingEffectConfig::IsUsable) are logged and give a detector
  // that answers no stream.
  explicit BlingEffect(const BlingEffectConfig& config);

  // The billboards for this patch image; null (logged) for an image that is missing or not RGBA8.
  tamrixcore::VertexStreamPtr GetBlingBillboard(const tamrixcore::PixelStreamPtr& patchImage);
  // The sparkles in the last stream answered.
  int GetBlingNum() const { return static_cast<int>(sparkles_.size()); }

  struct Sparkle {
    int column = 0, row = 0;  // the patch
    int intensity = 0;
    float size = 0.0f;  // pixels
    int age = 0;
    int lifetime = 1;
    int texture = 0;
  };
  // The sparkles of the last stream, youngest first.
  const std::vector<Sparkle>& Sparkles() const { return sparkles_; }
  const BlingEffectConfig& Config() const { return config_; }

 private:
  void AgeSparkles();
  void StartSparkles(const tamrixcore::PixelStream& image);
  bool Qualifies(const tamrixcore::PixelStream& image, int column, int row) const;
  void MakeInstant();
  Sparkle Make(int column, int row, int intensity);
  void WriteVertices();

  BlingEffectConfig config_;
  bool usable_ = false;
  std::vector<Sparkle> sparkles_;
  std::uint64_t made_ = 0;  // sparkles made so far: spreads the second texture and the scales
  tamrixcore::VertexStreamPtr stream_;
  std::vector<float> positions_, textureCorners_, centres_, extras_;
};

}  // namespace glimmora::blingeffect
