#pragma once

// What a feature module reaches of the camera entry (feature/host_entries.h), declared for headers
// that only pass it by reference.
namespace glimmora::feature {
class HostEntries;
}  // namespace glimmora::feature
