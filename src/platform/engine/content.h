#pragma once
// IContent: the base of every component and resource entity. It carries only identity (type record,
// static id); the property paths of the script layer are built on its registered members.
#include "platform/corelib/native_object.h"
#include "platform/engine/engine_type.h"

namespace glimmora::engine {

class IContent : public corelib::NativeObject {
  GLIMMORA_ENGINE_TYPE()
};

}  // namespace glimmora::engine
