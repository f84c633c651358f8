// The entries of `main` over the makeup, filter, background, output, template and runtime-control
// features, bound together so that they share the entry's objects they create. The beauty features
// serve their own entries (src/beauty).
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/entry_modules.h"

namespace glimmora::camera {

void BindFeatureEntries(CameraEntry& entry) {
  auto parts = std::make_shared<EntryParts>();
  BindMakeupEntries(entry, parts);
  BindStylishEntries(entry, parts);
  BindBackgroundEntries(entry, parts);
  BindOutputEntries(entry, parts);
  BindTemplateEntries(entry);
  BindRuntimeControlEntries(entry, parts);
}

}  // namespace glimmora::camera
