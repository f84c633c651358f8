#pragma once
// An event record: what a producer hands the event bus for one push. The bus does not keep it.
#include "value/value.h"

namespace glimmora::blueprint_events {

struct EventRecord {
  value::Value staticID;   // the source: a component's content path, a host id or a fixed source id
  value::Value eventType;  // the event type within that source
  value::Value params;     // the payload, handed unchanged to every callback; may be absent
};

}  // namespace glimmora::blueprint_events
