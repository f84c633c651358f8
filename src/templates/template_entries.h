#pragma once
// The video- and photo-template entries of `main`, bound by the templates library into every camera
// entry (template_entries.cpp).
namespace glimmora::feature {
class HostEntries;
}

namespace glimmora::templates {

void BindTemplateEntries(feature::HostEntries& entry);

}  // namespace glimmora::templates
