#pragma once
// ObjectStateWrapper: the boolean properties of an object from frame to frame. Effect logic asks for
// a property's value at the previous update and at the latest one, and sets a value to be written
// into the object at the next update. The camera entry runs the class's Update once per frame while
// a package plays.
//
// All wrappers of one object share one tracking record, counted by references, in a map of the
// whole program keyed by the object's identity. The record holds the object until its last wrapper
// lets go (Unref); a wrapper dropped without Unref keeps its record tracked.
//
// A tracked object offers, by name: GetObjectID() (a stable identity text), GetProperties("boolean")
// (the list of the names of its boolean properties, property paths for engine content),
// GetScriptPropValue(prop) and SetScriptPropValue(prop, value). Script objects are called through
// their fields; engine objects (handles) through the caller that the engine layer sets
// (SetHandleCalls), since their operations live with the layer's class extensions. Without one, an
// engine object has no identity here and is not tracked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::core {

class ObjectStateWrapper : public Object {
 public:
  // The class record: an extension of Object without a name (no type id, not registered). Calling
  // it with the object makes a wrapper, as Make does; its operations are those below by name, with
  // Update and Reset on the class.
  static const ClassPtr& Class(const value::ClassTable& classes);

  // Takes the object's identity and joins its record, making it when there is none (prevs and nexts
  // empty, currs the present values). An object without an identity gives a wrapper that tracks
  // nothing (logged).
  static std::shared_ptr<ObjectStateWrapper> Make(const value::ClassTable& classes, const Value& object);

  // Leaves the record, which goes with its last wrapper; the wrapper then tracks nothing.
  void Unref();

  Value GetPrevProp(const Value& prop) const;
  Value GetCurrProp(const Value& prop) const;
  Value GetNextProp(const Value& prop) const;
  void SetNextProp(const Value& prop, Value value);

  // For every record and each property in the object's present list, in list order: prevs takes
  // currs, currs takes the present value, and a waiting next value (false counts) becomes the
  // current one and is written into the object. A record whose engine object has been released is
  // left as it stands (nothing can be read from it) until its wrappers let go.
  static void Update();
  // For every record: prevs, currs and nexts cleared, currs filled again with the present values.
  static void Reset();

  // Whether a wrapper made on the object would track it: a C++ provider, a script object with
  // GetProperties, or engine content while the layer's caller is set. Absent and released objects
  // offer nothing.
  static bool Offers(const Value& object);
  // Calls one of the protocol's operations on a provider as the tracker does: script objects by
  // field lookup, engine objects through the layer's caller.
  static Values CallProvider(const Value& object, std::string_view name, Values args);
  // The number of wrappers sharing the record of that identity (0: not tracked).
  static int RefCount(const std::string& id);

  // Calls an operation by name on an engine object (receiver first, as a method call).
  using HandleCaller = std::function<Values(const Value& self, std::string_view name, Values args)>;
  static void SetHandleCalls(HandleCaller caller);

  // The tracked object's identity, absent once the wrapper has let go.
  const Value& id() const { return id_; }
  static bool IsTracked(const std::string& id);

  bool GetBound(std::string_view name, Value& out) const override;

  // The shared record of one tracked object (opaque outside the tracker).
  struct TrackingRecord;

 private:
  friend ClassPtr MakeObjectStateWrapperRecord();
  void Join(const Value& object);

  Value id_;
  std::shared_ptr<TrackingRecord> record_;
  // The position of the entry of the name asked last (a wrapper usually asks for one name).
  mutable std::size_t lastEntry_ = static_cast<std::size_t>(-1);
};

ClassPtr MakeObjectStateWrapperRecord();
// Describes the script class of ObjectStateWrapper in the runtime's class table (when its library installs).
void DescribeObjectStateWrapperClass(value::ClassTable& classes);

using ObjectStateWrapperPtr = std::shared_ptr<ObjectStateWrapper>;

}  // namespace glimmora::core
