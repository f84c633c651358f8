#pragma once
// BS: the shape model, a blend-shape solver over vertex streams. It takes the base face and its
// targets as vertex streams, blends by a list of weights and answers the blended face:
//
//   shapemodel::BS bs;
//   bs.load_blendshape(*face->GetVertexStream());          // the first call: the base face
//   for each target: bs.load_blendshape(*target->GetVertexStream());   // target 1, 2, ...
//   bs.build_blendshape();
//   bs.ReceiveWeights(weights);                            // weights[k - 1] for target k
//   tamrixcore::VertexStreamPtr blended = bs.GetBlendShape();
//
// What blends are the positions (ATTRIBUTE_POSITION, every component): blended = base +
// sum over k of w_k (target_k - base); the base's other attributes pass through unchanged. A target
// whose vertex count differs from the base's is left out of the build, logged, and keeps its index.
// Loading after a build counts for the next build. Before a build GetBlendShape answers the base as
// it is; without a usable base (none loaded, or one without positions: logged) it answers nothing.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::shapemodel {

class BS {
 public:
  BS() = default;

  void load_blendshape(const tamrixcore::VertexStream& vertexStream);
  void build_blendshape();
  // Entry k - 1 is the weight of target k; entries past the targets are ignored, missing ones are 0.
  void ReceiveWeights(std::span<const double> weights);
  // The blended face: the same stream on every call (its positions rewritten), null without a base.
  tamrixcore::VertexStreamPtr GetBlendShape();
  // The head transform: kept, nothing read back into the blend.
  void ReceiveTransMatrix(const maths::Matrix44& matrix) { transMatrix_ = matrix; }

  std::size_t TargetCount() const { return loaded_.size(); }
  // The targets the last build took (a left-out target counts as taken with no offsets).
  std::size_t BuiltTargetCount() const { return deltas_.size(); }
  bool Built() const { return built_; }
  std::size_t VertexCount() const;
  const std::optional<maths::Matrix44>& TransMatrix() const { return transMatrix_; }
  std::span<const float> Weights() const { return weights_; }

 private:
  struct Positions {
    int components = 0;
    std::vector<float> values;
  };
  static std::optional<Positions> PositionsOf(const tamrixcore::VertexStream& stream);

  bool baseLoaded_ = false;
  std::optional<Positions> base_;
  tamrixcore::VertexStreamPtr output_;  // the base's copy the blend is written into
  std::vector<std::optional<Positions>> loaded_;
  std::vector<std::vector<float>> deltas_;  // target - base per built target; empty: left out
  std::vector<float> weights_;              // one per built target
  std::vector<float> scratch_;
  bool built_ = false;
  std::optional<maths::Matrix44> transMatrix_;
};

}  // namespace glimmora::shapemodel
