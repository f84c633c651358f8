#pragma once
// The video- and photo-template entries of `main`, bound by the templates library into every camera
// entry (template_entries.cpp).
#include "feature/host_entries_fwd.h"

namespace glimmora::templates {

void BindTemplateEntries(feature::HostEntries& entry);

}  // namespace glimmora::templates
