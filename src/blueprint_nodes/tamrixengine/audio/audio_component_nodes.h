#pragma once
// Folder "tamrixengine.componet.audio": "AudioPause", "AudioPlay", "AudioStop" and "AudioVolumeSet"
// on an AudioComponent (input 1 "target", the host's at its BlueSelf default; component_pins.h).
// "AudioVolumeSet" sets the volume only for a gain strictly between -20 and 20 and goes on either way.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder AudioComponentNodes(runtime::Runtime& rt);

// Whether "AudioVolumeSet" applies a gain.
inline bool VolumeGainApplies(double gain) {
  return gain > -20 && gain < 20;
}

}  // namespace glimmora::blueprint
