/*
 * Gives tests three kinds of provider: a behaviour that keeps values in a table beside an ordered
 * list of names, a script object that answers by name through its class, and an object that offers
 * nothing. On the behaviour, the test's own setter changes names and values without a journal
 * entry, while protocol writes are journalled and change a value only when its name is listed.
 */
#include "behaviors/support/switchboard.h"

#include "core/object_model.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::testing {

const value::ClassPtr& Switchboard::Class() {
  // Only the address of the key counts: it identifies this class among the runtime's locals, so
  // each such function needs a static of its own.
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] {
    value::ClassPtr cls = core::DefineClass<Switchboard>(
        core::OrvelBehavior::Class(glimmora::testing::Classes()), "Switchboard");
    core::DefBooleanPropertyOperations(*cls);
    return cls;
  });
}

std::shared_ptr<Switchboard> Switchboard::Make() {
  return core::ConstructAs<Switchboard>(Class());
}

// Setting a, b and then a again keeps the order a, b; removing a and setting it once more puts it
// last.
void Switchboard::Set(const std::string& name, value::Value v) {
  const value::Value key(name);
  bool listed = false;
  for (auto it = names_.begin(); it != names_.end(); ++it)
    if (*it == key) {
      listed = true;
      if (v.isAbsent()) {
        names_.erase(it);
        // The erase has invalidated the iterator, so the loop must end before it is advanced.
        break;
      }
    }
  if (!listed && !v.isAbsent()) names_.push_back(key);
  values_->rawset(key, std::move(v));
}

bool Switchboard::On(const std::string& name) const {
  // Only a stored true counts as on; a value of another type reads as off.
  return values_->rawget(name) == value::Bool(true);
}

value::Value Switchboard::PropertyValue(const value::Value& name) const {
  return values_->rawget(name);
}

void Switchboard::SetPropertyValue(const value::Value& name, const value::Value& v) {
  // Journalled before the name is looked up, so a write to an unlisted name is recorded although
  // it changes nothing. A name that is not a string is recorded as an empty one.
  writes.emplace_back(name.isString() ? *name.asString() : std::string(), v);
  for (const value::Value& listed : names_)
    if (listed == name) values_->rawset(name, v);
}

std::string Switchboard::Id() const {
  return core::GetObjectID(this);
}

value::Value NamedProvider(const value::TablePtr& values) {
  static const char key = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&key, [] {
    value::ClassPtr c = core::Extend(core::ObjectClass());
    c->def("GetProperties", [](const value::Values& args) -> value::Values {
      value::TablePtr names = value::Table::Make();
      for (const auto& [name, v] : *value::Arg(args, 0).asTable()->rawget("values").asTable())
        names->push(name);
      return {value::Value(names)};
    });
    c->def("GetScriptPropValue", [](const value::Values& args) -> value::Values {
      return {value::Arg(args, 0).asTable()->rawget("values").asTable()->rawget(value::Arg(args, 1))};
    });
    c->def("SetScriptPropValue", [](const value::Values& args) -> value::Values {
      value::Arg(args, 0).asTable()->rawget("values").asTable()->rawset(value::Arg(args, 1),
                                                                        value::Arg(args, 2));
      return {};
    });
    return c;
  });
  value::TablePtr object = core::Construct(cls);
  object->rawset("values", value::Value(values));
  return value::Value(object);
}

value::Value SilentObject() {
  return value::Value(core::Construct(core::Extend(core::ObjectClass())));
}

}  // namespace glimmora::behaviors::testing
