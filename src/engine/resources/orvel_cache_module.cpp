#include "engine/resources/orvel_cache_module.h"

#include <string>

#include "core/script_class.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using tamrixcore::OrvelCache;
using value::Value;

OrvelCache& Cache() {
  return runtime::Current().Get<OrvelCache>();
}

std::string KeyOf(const char* operation, const Value& key) {
  if (!key.isString()) throw value::Error(std::string(operation) + ": the key must be a text");
  return *key.asString();
}

template <class T>
const T& Given(const char* operation, const Value& v, const char* kind) {
  const T* held = v.as<T>();
  if (!held) throw value::Error(std::string(operation) + ": the value must be a " + kind);
  return *held;
}

template <class T>
Value Held(const std::optional<T>& v) {
  return v ? Value(*v) : Value();
}

template <class F>
void Operation(const value::TablePtr& m, const char* name, F f) {
  m->rawset(name, Value(core::BindFunction(name, std::move(f))));
}

}  // namespace

const value::TablePtr& OrvelCacheModule() {
  static const char key = 0;
  return runtime::Current().Local<value::TablePtr>(&key, [] {
    auto m = value::Table::Make();
    Operation(m, "GetStickerPositionCache", [](const Value&, const Value& k) {
      return Held(Cache().GetStickerPositionCache(KeyOf("GetStickerPositionCache", k)));
    });
    Operation(m, "PushStickerPositionCache", [](const Value&, const Value& k, const Value& v) {
      const char* op = "PushStickerPositionCache";
      Cache().PushStickerPositionCache(KeyOf(op, k), Given<maths::vector3>(op, v, "3-vector"));
    });
    Operation(m, "ClearStickerPositionCachee", [](const Value&, const Value& k) {
      Cache().ClearStickerPositionCachee(KeyOf("ClearStickerPositionCachee", k));
    });
    Operation(m, "GetStickerScaleCache", [](const Value&, const Value& k) {
      return Held(Cache().GetStickerScaleCache(KeyOf("GetStickerScaleCache", k)));
    });
    Operation(m, "PushStickerScaleCache", [](const Value&, const Value& k, const Value& v) {
      const char* op = "PushStickerScaleCache";
      Cache().PushStickerScaleCache(KeyOf(op, k), Given<maths::vector3>(op, v, "3-vector"));
    });
    Operation(m, "ClearStickerScaleCache", [](const Value&, const Value& k) {
      Cache().ClearStickerScaleCache(KeyOf("ClearStickerScaleCache", k));
    });
    Operation(m, "GetStickerRotationache", [](const Value&, const Value& k) {
      return Held(Cache().GetStickerRotationache(KeyOf("GetStickerRotationache", k)));
    });
    Operation(m, "PushStickerRotationache", [](const Value&, const Value& k, const Value& v) {
      const char* op = "PushStickerRotationache";
      Cache().PushStickerRotationache(KeyOf(op, k), Given<maths::Quaternion>(op, v, "quaternion"));
    });
    Operation(m, "ClearStickerRotationache", [](const Value&, const Value& k) {
      Cache().ClearStickerRotationache(KeyOf("ClearStickerRotationache", k));
    });
    Operation(m, "GetStickerTexCache", [](const Value&, const Value& k) {
      auto list = value::Table::Make();
      for (const std::string& path : Cache().GetStickerTexCache(KeyOf("GetStickerTexCache", k)))
        list->push(Value(path));
      return Value(list);
    });
    Operation(m, "PushStickerTexCache", [](const Value&, const Value& k, const Value& path) {
      const char* op = "PushStickerTexCache";
      if (!path.isString()) throw value::Error(std::string(op) + ": the path must be a text");
      Cache().PushStickerTexCache(KeyOf(op, k), *path.asString());
    });
    Operation(m, "ClearStickerTexCache", [](const Value&, const Value& k) {
      Cache().ClearStickerTexCache(KeyOf("ClearStickerTexCache", k));
    });
    return m;
  });
}

void InstallOrvelCache(EngineModule& engineModule) {
  engineModule.members()->rawset("OrvelCache", Value(OrvelCacheModule()));
}

}  // namespace glimmora::engine
