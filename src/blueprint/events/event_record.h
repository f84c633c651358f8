#pragma once
// An event record: what a producer hands the event bus for one push. The bus does not keep it.
#include "core/value/value.h"

namespace glimmora::blueprint {

struct EventRecord {
  core::Value staticID;   // the source: a component's content path, a host id or a fixed source id
  core::Value eventType;  // the event type within that source
  core::Value params;     // the payload, handed unchanged to every callback; may be absent
};

}  // namespace glimmora::blueprint
