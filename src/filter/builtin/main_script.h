#pragma once
// MainScript: a filter main script of the runtime's own, written in C++, and the object the filter
// loader drives for it (a table whose Initialize(camera, rootconfig), Update(dt), OnRecordStart() and
// Exit() call the C++ script, receiver first, as a script object's would be called).
#include <memory>

#include "value/value.h"

namespace glimmora::filter {

class MainScript {
 public:
  virtual ~MainScript() = default;
  virtual void Initialize(const value::Value& camera, const value::Value& rootconfig) = 0;
  virtual void Update(double dt) = 0;
  virtual void OnRecordStart() = 0;
  virtual void Exit() = 0;
};

// The loader's object over the script; the object owns it.
value::Value MainScriptObject(std::shared_ptr<MainScript> script);

}  // namespace glimmora::filter
