#pragma once
// RenderKeys: what a camera asks of a render before the view test (CameraComponent::Takes), in one
// small record that the scene's store keeps per render.
#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::tamrixcore {

struct RenderKeys {
  bool shown = false;   // ready, RP_SHOW, and active in an active hierarchy
  bool culled = false;  // RP_CULL: tested against the view with its box
  LayerMask layer = 0;  // its node's layer (none without a node)
  int sequence = 0;
  int resourceType = 0;  // the feature the render belongs to: only cameras of the same type draw it
  bool operator==(const RenderKeys&) const = default;
};

}  // namespace glimmora::tamrixcore
