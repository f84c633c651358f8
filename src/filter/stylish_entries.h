#pragma once
// The stylish-filter entries of `main`, bound by the filter library into every camera entry
// (stylish_entries.cpp).
#include "feature/host_entries_fwd.h"

namespace glimmora::filter {

void BindStylishEntries(feature::HostEntries& entry);

}  // namespace glimmora::filter
