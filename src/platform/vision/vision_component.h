#pragma once
// IVisionComponent: the base of the computer-vision module's components. A vision component runs
// its detectors on the frames the host hands over; in this stand-in the host (or a test) feeds the
// results of each frame, and the component hands them out unchanged. Every read of the results is
// counted, so callers can be held to reading nothing they do not need.
#include <cstdint>
#include <memory>

#include <optional>

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/component_types.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::vision {

class IVisionComponent : public tamrixcore::IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  enum Mode : int { IMAGE = 0, VIDEO = 1 };

  IVisionComponent(tamrixcore::ComponentType kind, const std::shared_ptr<tamrixcore::Node>& host)
      : IComponent(kind, host) {}

  bool Enable = false;
  int Mode = VIDEO;
  // Shares the module's detector with the other components instead of running one of its own.
  bool ShareCV = false;

  // The frame the component detects on (the camera frame, DEVICE_CAPTURE).
  void SetTexture(tamrixcore::TexturePtr texture) { texture_ = std::move(texture); }
  const tamrixcore::TexturePtr& GetTexture() const { return texture_; }

  // The detector's input size in pixels: x the width, y the height.
  maths::vector2 GetDetectSize() const;
  // The same, absent until a size was fed for a frame.
  std::optional<maths::vector2> DetectSize() const {
    return hasDetectSize_ ? std::optional<maths::vector2>(detectSize_) : std::nullopt;
  }
  void SetDetectSize(maths::vector2 size) {
    detectSize_ = size;
    hasDetectSize_ = true;
  }
  void ClearDetectSize() { hasDetectSize_ = false; }

  // How many times the results were read (GetResult and the queries built on it).
  std::int64_t ResultReads() const { return resultReads_; }

 protected:
  void CountRead() const { ++resultReads_; }

 private:
  maths::vector2 detectSize_{1.0f, 1.0f};
  bool hasDetectSize_ = false;
  tamrixcore::TexturePtr texture_;
  mutable std::int64_t resultReads_ = 0;
};

// Registers the module's component types with the current runtime's component factory, their
// members in `classes` (the library's installation does, once).
void RegisterVisionComponents(value::ClassTable& classes);

}  // namespace glimmora::vision
