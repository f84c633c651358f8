#pragma once
// IContent: the base of every component and resource entity. It carries only identity (type record,
// static id); the property paths of the script layer are built on its registered members.
#include "core/value/native_object.h"
#include "platform/tamrixcore/engine_type.h"

namespace glimmora::tamrixcore {

class IContent : public core::NativeObject {
  GLIMMORA_ENGINE_TYPE()
};

}  // namespace glimmora::tamrixcore
