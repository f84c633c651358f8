// The entries of `main` over the host's output and the runtime's control, bound together so that they
// share the entry's objects they create. The features serve their own entries (the makeup entries in
// src/beauty, the stylish ones in src/filter, the background in src/scenefx, the templates' in
// src/templates), bound through the feature catalogue.
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/entry_modules.h"

namespace glimmora::camera {

void BindFeatureEntries(CameraEntry& entry) {
  auto parts = std::make_shared<EntryParts>();
  BindOutputEntries(entry, parts);
  BindRuntimeControlEntries(entry, parts);
}

}  // namespace glimmora::camera
