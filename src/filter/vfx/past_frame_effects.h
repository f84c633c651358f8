#pragma once
// The three past-frame video effects over PastFrameEffect, with their constants and configuration:
// displace (64 frames) turns the picture into bands of older frames, dust (60) mixes cells of the
// mean of past frames over the newest by a noise texture, interlace (60) shows each pixel row (or
// column) a random number of frames back, waving in time.
#include <cstdint>
#include <vector>

#include "filter/vfx/past_frame_effect.h"

namespace glimmora::filter {

class DisplaceEffect : public PastFrameEffect {
 public:
  explicit DisplaceEffect(PastFrameServices services);

 protected:
  bool PrepareExtra(const value::TablePtr&) override { return true; }
  void SetOwnParameters(const value::TablePtr& config) override;
};

class DustEffect : public PastFrameEffect {
 public:
  explicit DustEffect(PastFrameServices services);
  const tamrixcore::TexturePtr& NoiseTexture() const { return noise_; }

 protected:
  bool PrepareExtra(const value::TablePtr& config) override;
  void SetOwnParameters(const value::TablePtr& config) override;
  void Release() override { noise_.reset(); }

 private:
  tamrixcore::TexturePtr noise_;
};

class InterlaceEffect : public PastFrameEffect {
 public:
  static constexpr int kPeriod = 240;  // updates of TIME_FACTOR's sawtooth

  // `clockSeconds` is the time the offsets are seeded from; the wall clock when absent.
  explicit InterlaceEffect(PastFrameServices services,
                           std::optional<std::int64_t> clockSeconds = std::nullopt);
  const tamrixcore::TexturePtr& OffsetTexture() const { return offsetTexture_; }
  // The frames back of each line, as written into the offset texture.
  const std::vector<std::uint8_t>& Offsets() const { return offsets_; }

 protected:
  bool PrepareExtra(const value::TablePtr& config) override;
  void SetOwnParameters(const value::TablePtr& config) override;
  void AfterUpdate() override;
  void Release() override { offsetTexture_.reset(); }

 private:
  std::optional<std::int64_t> clockSeconds_;
  int counter_ = 0;
  std::vector<std::uint8_t> offsets_;
  tamrixcore::TexturePtr offsetTexture_;
};

}  // namespace glimmora::filter
