#pragma once
// The background entries of `main`, bound by the scene-effects library into every camera entry
// (background_entries.cpp).
#include "feature/host_entries_fwd.h"

namespace glimmora::scenefx {

void BindBackgroundEntries(feature::HostEntries& entry);

}  // namespace glimmora::scenefx
