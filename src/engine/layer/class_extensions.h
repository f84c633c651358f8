#pragma once
// How the engine layer extends the engine's classes.
//
// Every engine class offers its operations by name: the engine's own ones are bound when the layer
// starts installing (EngineOperation), and extensions add or replace operations on a class (Install).
// An operation is looked up on the object's own class first, then up its base chain, so:
//   - an operation added to or replaced on a base class (IContent, Node, Scene) is seen by every
//     class derived from it that does not hold one of its own;
//   - a replacement meant for one concrete class is installed on that class alone: its base and its
//     sibling classes keep the operation they had;
//   - the operation in force when a replacement is installed is handed to the replacement's maker
//     once, there and then (the kept operation); the replacement calls it and never looks it up again;
//   - each extension installs an operation on a class once: installing it again changes nothing, so
//     replacements never wrap replacements.
// Operations take their receiver first, as every method of the dynamic layer does.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/value/function.h"
#include "core/value/native_type_record.h"

namespace glimmora::engine {

using Operation = core::FunctionPtr;

class ClassExtensions {
 public:
  static ClassExtensions& Instance();

  // Binds the engine's own operation of a class (kept as it is by later Install calls on this class).
  void EngineOperation(const core::NativeTypeRecord& type, std::string name, Operation op);

  // Installs on `type` the operation that `make` builds from the operation in force there now (null
  // when none). False, and `make` is not called, when `extension` has installed `name` on this class
  // already.
  bool Install(std::string_view extension, const core::NativeTypeRecord& type, std::string name,
               const std::function<Operation(Operation kept)>& make);

  // The operation in force for a class: its own, else the nearest base's; null when none.
  Operation Find(const core::NativeTypeRecord* type, std::string_view name) const;
  Operation Find(const core::NativeObject& object, std::string_view name) const;
  // Who gave the class's own operation: "" for the engine, the extension's name otherwise, absent
  // when the class holds none of its own.
  std::optional<std::string> OwnerOf(const core::NativeTypeRecord& type, std::string_view name) const;
  // Installs so far (every successful Install counts once).
  int InstallCount() const { return installs_; }

 private:
  struct Entry {
    Operation op;
    std::string owner;  // "" for the engine's own operation
  };
  using Key = std::pair<const core::NativeTypeRecord*, std::string>;
  using KeyView = std::pair<const core::NativeTypeRecord*, std::string_view>;
  // By class, then name; lookups take a name view, so the per-frame operation calls make no string.
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return KeyView(a.first, a.second) < KeyView(b.first, b.second);
    }
  };
  std::map<Key, Entry, KeyLess> entries_;
  int installs_ = 0;
};

// Calls the operation `name` of an engine object (receiver first). Raises "attempt to call a nil
// value (method 'name')" when the object's class has no such operation, as a script call would, and
// "attempt to index a nil value" for an absent or released receiver.
core::Values CallOperation(const core::Value& self, std::string_view name, core::Values args = {});
// Whether the object's class offers the operation.
bool HasOperation(const core::Value& self, std::string_view name);

// An operation from a typed body over the receiver's C++ class T (null receivers of another class
// answer nothing).
template <class T>
Operation MakeOperation(std::string name, std::function<core::Values(T&, const core::Values&)> body) {
  return core::MakeFunction(std::move(name), [body](const core::Values& args) -> core::Values {
    auto self = core::Arg(args, 0).asHandleOf<T>();
    if (!self) return {};
    return body(*self, args);
  });
}

}  // namespace glimmora::engine
