#pragma once
// ClassTable: the native classes of one runtime (a service of runtime::Runtime). It lists the types
// installed into the runtime, by name, and holds for each type one NativeClass with its members and
// its operations. A type record is an immutable descriptor shared by every runtime of the process; a
// second runtime installs its types again and sees none of the first one's classes, members or
// operations.
//
//   value::ClassTable& classes = runtime::Current().Get<value::ClassTable>();
//   classes.Install(Node::Type()).member<Node>("Name", NativeType::DT_STRING, &Node::NameValue);
//
// Lookups by object walk the object's type record and its bases (own class first) and skip types not
// installed here, so an object of a class that only adds C++ behaviour finds its base's members and
// operations.
//
// The rule of extension (operations): the engine's own operation of a class is bound with
// EngineOperation; an extension installs a replacement with InstallOperation, which hands the
// operation in force on that class (its own or its nearest base's) to the replacement's maker once,
// there and then. An extension installs an operation on a class once: installing it again changes
// nothing, so replacements never wrap replacements.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "runtime/runtime_fwd.h"
#include "value/class_hooks.h"
#include "value/class_record.h"
#include "value/function.h"
#include "value/native_class.h"
#include "value/native_members.h"
#include "value/native_object.h"
#include "value/native_type_record.h"

namespace glimmora::value {

class TypeIds;

class ClassTable {
 public:
  explicit ClassTable(runtime::Runtime& runtime);
  ClassTable(const ClassTable&) = delete;
  ClassTable& operator=(const ClassTable&) = delete;

  // The runtime whose classes these are: a hook bound on a class (a component's frame hooks) enrols
  // in that runtime's services.
  runtime::Runtime& OwnRuntime() const { return runtime_; }

  // Installs the type, its bases first, and answers its class; installing it again answers the same
  // class. A name already installed with another record stays that record's name.
  NativeClass& Install(const NativeTypeRecord& type);

  bool haveClass(std::string_view name) const;
  const NativeTypeRecord* GetRtti(std::string_view name) const;
  NativeTypePtr GetRttiShared(std::string_view name) const;
  // A new object of the named type for the host, or null for a type not installed or without factory.
  NativePtr Newinstance(std::string_view name, const NativePtr& host) const;
  NativePtr NewinstanceDeactive(std::string_view name, const NativePtr& host) const;
  // The installed names, in name order.
  std::vector<std::string> Names() const;

  // The class of a type installed here, or null.
  NativeClass* Find(const NativeTypeRecord* type);
  const NativeClass* Find(const NativeTypeRecord* type) const;

  // Members of the object's type and its bases (own class first).
  const NativeMember* Lookup(const NativeObject& object, std::string_view name) const;
  std::vector<const NativeMember*> All(const NativeObject& object) const;
  // Visits what All lists, in the same order, without making the list.
  template <class Visit>
  void ForEachMember(const NativeObject& object, Visit&& visit) const {
    for (const NativeTypeRecord* t = object.RTTI(); t; t = t->base())
      if (const NativeClass* c = Find(t))
        for (const NativeMember& m : c->members()) visit(m);
  }
  Value Get(const NativeObject& object, std::string_view name) const;
  // Whether the object has a member of that name with a setter.
  bool Writable(const NativeObject& object, std::string_view name) const;
  // False when the member is unknown or read-only, or when its setter refuses the value.
  bool Set(NativeObject& object, std::string_view name, const Value& value) const;
  // "__membertype_" + key: the member's kind, or absent for an unknown key.
  std::optional<MemberType> TypeOf(const NativeObject& object, std::string_view name) const;

  // Binds the engine's own operation of a class (kept as it is by later InstallOperation calls).
  void EngineOperation(const NativeTypeRecord& type, std::string name, FunctionPtr op);
  // Installs on `type` the operation that `make` builds from the operation in force there now (null
  // when none). False, and `make` is not called, when `extension` has installed `name` on this class
  // already.
  bool InstallOperation(std::string_view extension, const NativeTypeRecord& type, std::string name,
                        const std::function<FunctionPtr(FunctionPtr kept)>& make);
  // The operation in force for a type: its own, else the nearest base's; null when none.
  FunctionPtr FindOperation(const NativeTypeRecord* type, std::string_view name) const;
  FunctionPtr FindOperation(const NativeObject& object, std::string_view name) const;
  // Who gave the class's own operation: "" for the engine, the extension's name otherwise, absent
  // when the class holds none of its own.
  std::optional<std::string> OwnerOf(const NativeTypeRecord& type, std::string_view name) const;
  // Operations installed so far (every successful InstallOperation counts once).
  int InstallCount() const { return installs_; }
  // Changes to the operations so far (every EngineOperation and successful InstallOperation): what
  // resolved slots compare against.
  int ChangeCount() const { return changes_; }

  // The frame operations in force for a type, resolved once per change of the operations; null
  // slots for a type not installed here.
  const FrameOperations& FrameOf(const NativeTypeRecord* type) const;

  // The hooks record of a class by name (its type id), made on first use; FindHooks answers null for
  // a class that has none.
  ClassHooks& HooksOf(std::string_view name);
  ClassHooks* FindHooks(std::string_view name) const;
  ClassHooks* FindHooks(TypeId id) const;

  // The script classes (value/class_record.h) the libraries describe when they install, each kept by
  // the C++ class it is described for: DescribeScriptClass makes the record with `make` (handed this
  // table when it takes one) the first time (a class described again keeps its first record),
  // ScriptClass answers it and throws std::logic_error naming the class when no installed library
  // described it.
  template <class Described, class Make>
  const ClassPtr& DescribeScriptClass(Make&& make) {
    const std::type_index key(typeid(Described));
    if (auto found = scriptClasses_.find(key); found != scriptClasses_.end()) return found->second;
    ClassPtr made;  // the maker may describe the classes it builds on first
    if constexpr (std::is_invocable_v<Make, ClassTable&>)
      made = make(*this);
    else
      made = make();
    if (made) made->setDescribedBy(this);
    return scriptClasses_.emplace(key, std::move(made)).first->second;
  }
  template <class Described>
  const ClassPtr& ScriptClass() const {
    if (auto found = scriptClasses_.find(std::type_index(typeid(Described))); found != scriptClasses_.end())
      return found->second;
    MissingScriptClass(typeid(Described).name());
  }

  // Where refused members and calls are logged (the core library's log, set when it installs);
  // stderr until one is set.
  void SetRefusalLog(std::function<void(std::string_view)> log) { refusalLog_ = std::move(log); }
  void Refuse(std::string_view message) const;

 private:
  struct Entry {
    std::unique_ptr<NativeClass> cls;
    NativeTypePtr shared;  // the record as a value, when a shared pointer holds it
  };
  const Entry* Named(std::string_view name) const;
  [[noreturn]] static void MissingScriptClass(const char* type);

  runtime::Runtime& runtime_;
  TypeIds& ids_;
  std::unordered_map<const NativeTypeRecord*, Entry> classes_;
  std::map<std::string, const NativeTypeRecord*, std::less<>> names_;
  std::unordered_map<TypeId, std::unique_ptr<ClassHooks>> hooks_;
  std::unordered_map<std::type_index, ClassPtr> scriptClasses_;
  std::function<void(std::string_view)> refusalLog_;
  int installs_ = 0;
  int changes_ = 0;
};

// The class table that described the class of an object of a script class (or of a class extending
// one): what the object's own code makes its sibling classes' objects with. Throws std::logic_error
// for an object of no described class.
const ClassTable& ClassTableOf(const Table& object);

// One operation of a type, resolved once and again only after the class table's operations changed
// or when asked for another type: what a per-frame caller keeps instead of looking the name up on
// every call. The name must outlive the slot (a constant).
class OperationSlot {
 public:
  explicit OperationSlot(std::string_view name) : name_(name) {}
  const FunctionPtr& Resolve(const ClassTable& classes, const NativeTypeRecord* type) {
    if (type != type_ || version_ != classes.ChangeCount()) {
      op_ = classes.FindOperation(type, name_);
      type_ = type;
      version_ = classes.ChangeCount();
    }
    return op_;
  }

 private:
  std::string_view name_;
  const NativeTypeRecord* type_ = nullptr;
  int version_ = -1;
  FunctionPtr op_;
};

}  // namespace glimmora::value
