#include "platform/shapemodel/bs.h"

#include <algorithm>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::shapemodel {
namespace {

// out += w delta over n values; the two never overlap (the blend's buffer and a target's offsets), which
// lets the compiler vectorise the loop without checking.
void AddScaled(float* __restrict out, const float* __restrict delta, float w, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] += w * delta[i];
}

}  // namespace

std::optional<BS::Positions> BS::PositionsOf(const tamrixcore::VertexStream& stream) {
  const tamrixcore::VertexStream::Attribute* positions = stream.Find(tamrixcore::ATTRIBUTE_POSITION);
  if (!positions || positions->components <= 0) return std::nullopt;
  return Positions{positions->components, positions->data};
}

void BS::load_blendshape(const tamrixcore::VertexStream& vertexStream) {
  std::optional<Positions> positions = PositionsOf(vertexStream);
  if (!baseLoaded_) {
    baseLoaded_ = true;  // the first call gives the base, usable or not
    if (!positions) {
      corelib::LogError("shape model: the base face has no positions");
      return;
    }
    base_ = std::move(positions);
    output_ = std::make_shared<tamrixcore::VertexStream>();
    output_->CopyFrom(vertexStream);
    return;
  }
  loaded_.push_back(std::move(positions));
}

std::size_t BS::VertexCount() const {
  return base_ && base_->components > 0 ? base_->values.size() / static_cast<std::size_t>(base_->components)
                                        : 0;
}

void BS::build_blendshape() {
  deltas_.assign(loaded_.size(), {});
  weights_.assign(loaded_.size(), 0.0f);
  built_ = base_.has_value();
  if (!base_) {
    corelib::LogError("shape model: built without a base face");
    return;
  }
  for (std::size_t k = 0; k < loaded_.size(); ++k) {
    const std::optional<Positions>& target = loaded_[k];
    if (!target || target->components != base_->components || target->values.size() != base_->values.size()) {
      corelib::LogError("shape model: target " + std::to_string(k + 1) +
                        " does not match the base face's vertices: it is left out");
      continue;
    }
    std::vector<float>& delta = deltas_[k];
    delta.resize(base_->values.size());
    for (std::size_t i = 0; i < delta.size(); ++i) delta[i] = target->values[i] - base_->values[i];
  }
}

void BS::ReceiveWeights(std::span<const double> weights) {
  for (std::size_t k = 0; k < weights_.size(); ++k)
    weights_[k] = k < weights.size() ? static_cast<float>(weights[k]) : 0.0f;
}

tamrixcore::VertexStreamPtr BS::GetBlendShape() {
  if (!base_ || !output_) return nullptr;
  scratch_.assign(base_->values.begin(), base_->values.end());
  if (built_) {
    const std::size_t n = scratch_.size();
    float* out = scratch_.data();
    // Block by block of the blend, every weighted target over the block while it stays in the cache.
    constexpr std::size_t kBlock = 2048;
    for (std::size_t first = 0; first < n; first += kBlock) {
      const std::size_t count = std::min(kBlock, n - first);
      for (std::size_t k = 0; k < deltas_.size(); ++k) {
        const float w = weights_[k];
        if (w == 0.0f || deltas_[k].empty()) continue;
        AddScaled(out + first, deltas_[k].data() + first, w, count);
      }
    }
  }
  // Float storage takes the values at once (the previous ones come back as the next scratch);
  // another storage is written through the stream's own conversion.
  const tamrixcore::VertexStream::Attribute* positions = output_->Find(tamrixcore::ATTRIBUTE_POSITION);
  if (positions && positions->storedType == tamrixcore::DT_FLOAT)
    output_->SwapVertexData(tamrixcore::ATTRIBUTE_POSITION, scratch_);
  else
    output_->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, base_->components, scratch_);
  return output_;
}

}  // namespace glimmora::shapemodel
