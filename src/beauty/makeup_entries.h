#pragma once
// The makeup entries of `main`, bound by the beauty library into every camera entry
// (makeup_entries.cpp).
#include "feature/host_entries_fwd.h"

namespace glimmora::beauty {

void BindMakeupEntries(feature::HostEntries& entry);

}  // namespace glimmora::beauty
