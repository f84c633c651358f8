#pragma once
// A scene bundle opened to be read in place: the verified bytes, the layout version stored at the
// top and the record of the stored tree (record_view.h), which reads the bytes where they lie.
// Opening checks what a decode checks (the verifier, the two top members, the decode budget of
// the buffer) and refuses, with the same logged errors, what a decode refuses.
#include <memory>
#include <optional>
#include <string>

#include "core/bundle/record_view.h"
#include "core/value_names.h"

namespace glimmora::core::bundle {

struct OpenedBundle {
  std::shared_ptr<const std::string> bytes;  // the root and its views read these
  Value version;
  RecordView root;
  std::size_t storedIds = 0;  // members stored under "__reference_uuid"
};

std::optional<OpenedBundle> OpenBundle(std::string bytes);

}  // namespace glimmora::core::bundle
