#pragma once
// The background entries of `main`, bound by the scene-effects library into every camera entry
// (background_entries.cpp).
namespace glimmora::feature {
class HostEntries;
}

namespace glimmora::scenefx {

void BindBackgroundEntries(feature::HostEntries& entry);

}  // namespace glimmora::scenefx
