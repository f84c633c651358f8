/*
 * Builds the script table through which the runtime's OrvelCache is read and changed. Operation
 * binds each entry as a closure that checks its arguments and forwards the call, and Held turns an
 * empty optional into nil. The checks run before the cache's method is entered, so a wrong
 * argument raises an error and leaves the cache as it was. InstallOrvelCache puts the runtime's
 * one table on the engine module.
 */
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

// The operation's name opens the message, as in "PushStickerScaleCache: the key must be a text",
// so the failing call can be told from the error alone.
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

// Its address, not its value, is the key under which the runtime keeps the table.
const char kModuleKey = 0;

}  // namespace

// The table is made on the first call and kept by the runtime. Its closures hold a reference to
// that runtime, so they must not be called after it is gone.
const value::TablePtr& OrvelCacheModule(runtime::Runtime& runtime) {
  return runtime.Local<value::TablePtr>(&kModuleKey, [&runtime] {
    // The cache is the runtime's, found when an operation runs.
    const auto cache = [&runtime]() -> OrvelCache& { return runtime.Get<OrvelCache>(); };
    auto m = value::Table::Make();
    // The unnamed first parameter is the receiver and is ignored; a call with a dot instead of a
    // colon would put the key in its place.
    Operation(m, "GetStickerPositionCache", [cache](const Value&, const Value& k) {
      return Held(cache().GetStickerPositionCache(KeyOf("GetStickerPositionCache", k)));
    });
    Operation(m, "PushStickerPositionCache", [cache](const Value&, const Value& k, const Value& v) {
      const char* op = "PushStickerPositionCache";
      // Key and value are both checked before the push; with both wrong, C++ leaves open which of
      // the two errors is raised.
      cache().PushStickerPositionCache(KeyOf(op, k), Given<maths::vector3>(op, v, "3-vector"));
    });
    Operation(m, "ClearStickerPositionCachee", [cache](const Value&, const Value& k) {
      cache().ClearStickerPositionCachee(KeyOf("ClearStickerPositionCachee", k));
    });
    Operation(m, "GetStickerScaleCache", [cache](const Value&, const Value& k) {
      return Held(cache().GetStickerScaleCache(KeyOf("GetStickerScaleCache", k)));
    });
    Operation(m, "PushStickerScaleCache", [cache](const Value&, const Value& k, const Value& v) {
      const char* op = "PushStickerScaleCache";
      cache().PushStickerScaleCache(KeyOf(op, k), Given<maths::vector3>(op, v, "3-vector"));
    });
    Operation(m, "ClearStickerScaleCache", [cache](const Value&, const Value& k) {
      cache().ClearStickerScaleCache(KeyOf("ClearStickerScaleCache", k));
    });
    Operation(m, "GetStickerRotationache", [cache](const Value&, const Value& k) {
      return Held(cache().GetStickerRotationache(KeyOf("GetStickerRotationache", k)));
    });
    Operation(m, "PushStickerRotationache", [cache](const Value&, const Value& k, const Value& v) {
      const char* op = "PushStickerRotationache";
      cache().PushStickerRotationache(KeyOf(op, k), Given<maths::Quaternion>(op, v, "quaternion"));
    });
    Operation(m, "ClearStickerRotationache", [cache](const Value&, const Value& k) {
      cache().ClearStickerRotationache(KeyOf("ClearStickerRotationache", k));
    });
    Operation(m, "GetStickerTexCache", [cache](const Value&, const Value& k) {
      // A new table is filled at each call, so a script that changes it does not change the cache.
      auto list = value::Table::Make();
      for (const std::string& path : cache().GetStickerTexCache(KeyOf("GetStickerTexCache", k)))
        list->push(Value(path));
      return Value(list);
    });
    Operation(m, "PushStickerTexCache", [cache](const Value&, const Value& k, const Value& path) {
      const char* op = "PushStickerTexCache";
      // The path is checked before the key, so with both wrong the error is about the path.
      if (!path.isString()) throw value::Error(std::string(op) + ": the path must be a text");
      cache().PushStickerTexCache(KeyOf(op, k), *path.asString());
    });
    Operation(m, "ClearStickerTexCache", [cache](const Value&, const Value& k) {
      cache().ClearStickerTexCache(KeyOf("ClearStickerTexCache", k));
    });
    return m;
  });
}

void InstallOrvelCache(runtime::Runtime& runtime, EngineModule& engineModule) {
  engineModule.members()->rawset("OrvelCache", Value(OrvelCacheModule(runtime)));
}

}  // namespace glimmora::engine
