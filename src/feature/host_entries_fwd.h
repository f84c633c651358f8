#pragma once

// The host entries of `main`, declared for headers that only pass them by reference.
namespace glimmora::feature {
class HostEntries;
}  // namespace glimmora::feature
