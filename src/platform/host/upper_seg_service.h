#pragma once
// UpperSegService: the host's older portrait-segmentation service, a class of the host bridge
// `dovrapp` (hosts off Windows offer it). Each construction is a service instance of its own.
#include <cstdint>
#include <string>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::host {

class UpperSegService {
 public:
  virtual ~UpperSegService() = default;

  // SetType is optional: callers ask OffersSetType first.
  virtual bool OffersSetType() const { return false; }
  virtual void SetType(std::int64_t /*type*/) {}
  // The model status: 0 (SUCCESS of cnnsegFlag) means ready.
  virtual std::int64_t Init(int width, int height, const std::string& modelPath) = 0;
  // A pixel stream of that size.
  virtual tamrixcore::PixelStreamPtr GetConstTexStream(int width, int height, int value) = 0;
  // Settings; results ignored.
  virtual void SetSpeedId(int /*speed*/) {}
  virtual void SetThreshold(double /*threshold*/) {}
  // The mask of this frame, or null.
  virtual tamrixcore::PixelStreamPtr Run(const tamrixcore::PixelStreamPtr& stream) = 0;
};

}  // namespace glimmora::host
