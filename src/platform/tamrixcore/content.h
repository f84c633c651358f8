#pragma once
// IContent: the base of every component and resource entity. It carries only identity (type record,
// static id); the property paths of the script layer are built on its registered members.
#include "platform/tamrixcore/engine_type.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

class IContent : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
};

}  // namespace glimmora::tamrixcore
