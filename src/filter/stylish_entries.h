#pragma once
// The stylish-filter entries of `main`, bound by the filter library into every camera entry
// (stylish_entries.cpp).
namespace glimmora::feature {
class HostEntries;
}

namespace glimmora::filter {

void BindStylishEntries(feature::HostEntries& entry);

}  // namespace glimmora::filter
