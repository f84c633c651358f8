// FaceliftBehavior's class record: its members in the editor's order, each a descriptor of the
// script types whose setter stores the value in the field of the member's name, then acts.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "facelift/editor_keys.h"
#include "facelift/facelift_behavior.h"
#include "facelift/facelift_kolv.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using B = FaceliftBehavior;
using Act = std::function<void(B&, const value::Value&)>;

// A setter: the field of the member's name first (the editor reads the member from it), then `act`.
value::Value Setter(std::string name, Act act) {
  // `name` and `act` are moved into the function, which keeps its own copies for as long as the
  // member exists.
  return value::Value(
      core::BindFunction("set",
                         [name = std::move(name), act = std::move(act)](
                             const value::Value& object, const value::Value& given) -> value::Values {
                           // The object arrives as a script value, so its type is tested at run
                           // time; anything but a FaceliftBehavior gets false back and is not
                           // changed.
                           auto self = std::dynamic_pointer_cast<B>(object.asTable());
                           if (!self) return {value::Bool(false)};
                           // Must come before `act`: SetImage and SwitchVideo take no argument and
                           // read the Image and Video_Image fields, so the other order would make
                           // them work with the previous value.
                           self->rawset(name, given);
                           // Reference passes an empty function, in which case storing the value
                           // is all that happens.
                           if (act) act(*self, given);
                           return {};
                         }));
}

// Lets one conversion serve true/false and 1/0 choices. Text or an absent value counts as 0, which
// for a library switch means off.
double NumberOf(const value::Value& v) {
  if (const std::optional<bool> b = v.asBoolean()) return *b ? 1.0 : 0.0;
  return v.asNumber().value_or(0.0);
}

// Gives an empty value when no native type is registered under the name.
value::Value NativeType(const value::ClassTable& classes, std::string_view name) {
  value::NativeTypePtr type = classes.GetRttiShared(name);
  return type ? value::Value(type) : value::Value();
}

void Reference(const value::ClassTable& classes, const value::ClassPtr& cls, const std::string& name,
               std::string_view type) {
  // There is no action, because HostNode-style getters such as Camera and Recognition look the
  // field up whenever they need it.
  core::MemberRegister(
      cls, name,
      value::Value(core::Construct(core::types::ScriptTypes().ReferenceType,
                                   {NativeType(classes, type), value::Value(), Setter(name, {})})));
}

// `low` and `high` go to the member's type description; the setter itself hands the number on
// without limiting it.
void Real(const value::ClassPtr& cls, const std::string& name, double low, double high, Act act) {
  core::MemberRegister(cls, name,
                       value::Value(core::Construct(core::types::ScriptTypes().FloatType,
                                                    {value::Num(low), value::Num(high), value::Value(),
                                                     Setter(name, std::move(act))})));
}

// One line of a choice list: the text the editor displays and the value that is written to the
// field when it is picked.
struct Choice {
  const char* shown;
  value::Value stored;
};
void Combo(const value::ClassPtr& cls, const std::string& name, std::initializer_list<Choice> choices,
           Act act) {
  value::TablePtr list = value::Table::Make();
  std::int64_t place = 0;
  // Builds a list counted from 1 in the order given. Video_Image becomes entry 1 {key "Video",
  // value 1} and entry 2 {key "Image", value 2}.
  for (const Choice& choice : choices) {
    value::TablePtr record = value::Table::Make();
    record->rawset("key", value::Value(choice.shown));
    record->rawset("value", choice.stored);
    list->rawset(++place, value::Value(record));
  }
  core::MemberRegister(
      cls, name,
      value::Value(core::Construct(core::types::ScriptTypes().ComboType,
                                   {value::Value(list), value::Value(), Setter(name, std::move(act))})));
}

// The library's switch ("On" / "Off", reaching the driver once Init has run) and its coefficient
// (reaching the driver at once).
void RegisterEditorLibrarySwitch(const value::ClassPtr& cls, const editor::Library& lib) {
  // The two members are named after the library and the same name with "_coef"; Init and
  // initLibraryControlUICoef build these field names the same way, so they have to change
  // together.
  const std::string name(lib.name);
  // The function keeps the library's name and not the `lib` reference, since it runs long after
  // this call has returned.
  Combo(cls, name, {{"On", value::Bool(true)}, {"Off", value::Bool(false)}},
        [lib = lib.name](B& self, const value::Value& v) { self.OnLibrarySwitch(lib, NumberOf(v) != 0.0); });
  Real(cls, name + "_coef", lib.low, lib.high,
       [lib = lib.name](B& self, const value::Value& v) { self.OnLibraryCoef(lib, NumberOf(v)); });
}

using FallOffSetter = void (PerTypeDriver::*)(double);
// Pairs each member name with the driver method that takes its value. The table's order is also
// the order in which the members are registered. The pointers are typed on PerTypeDriver, so the
// methods must be declared there or in a base of it.
constexpr std::array<std::pair<const char*, FallOffSetter>, 5> kFallOffs{{
    {"Fall_Off", &kolv::FaceliftOptimize::_SetFallOff},
    {"FaceFallOff_1", &kolv::FaceliftOptimize::_SetFaceFallOff1},
    {"FaceFallOff_2", &kolv::FaceliftOptimize::_SetFaceFallOff2},
    {"OutercanthusFallOff", &kolv::FaceliftOptimize::_SetOutercanthusFallOff},
    {"EyescaleFallOff", &kolv::FaceliftOptimize::_SetEyescaleFallOff},
}};

// Lower and upper case extensions are listed separately. The action ignores its argument because
// SetImage reads the Image field that the setter has just written.
value::Value ImageMember() {
  value::Values extensions;
  for (const char* e : {"jpg", "png", "tga", "jpeg", "bmp", "JPG", "PNG", "TGA", "JPEG"})
    extensions.push_back(value::Value(e));
  return value::Value(
      core::Construct(core::types::ScriptTypes().FilePathType,
                      {value::Value(value::Table::List(extensions)), value::Value(),
                       Setter("Image", [](B& self, const value::Value&) { self.SetImage(); })}));
}

// The order of the registrations below is the order the editor shows, so moving a line moves its
// member.
value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  // Objects are made with the runtime the class is described in.
  value::ClassPtr cls = core::Extend(core::OrvelBehavior::Class(classes), "FaceliftBehavior");
  // The runtime is held by reference here and in the objects made, so it must outlive both.
  cls->setFactory([&runtime] { return std::make_shared<B>(runtime); });
  // Construct is called on the object that "new" receives as first argument; without arguments, or
  // with another type of object, nothing is done.
  cls->defDirect("new", [](value::Args args, value::Results&) {
    if (args.empty()) return;
    if (auto self = std::dynamic_pointer_cast<B>(args.front().asTable())) self->Construct();
  });
  Reference(classes, cls, "Camera", "CameraComponent");
  Reference(classes, cls, "Recognition", "RecognitionComponent");
  // The range is 0 to 1, and the value goes to the driver at once, without waiting for Init.
  for (const auto& [name, set] : kFallOffs)
    Real(cls, name, 0, 1, [set = set](B& self, const value::Value& v) { (self.Driver().*set)(NumberOf(v)); });
  for (const editor::EditorKey& key : editor::EditorKeys()) {
    // A library comes directly before the members of the key its beforeIndex names: with
    // beforeIndex 5, its switch and coefficient precede the members of key 5. One that matches no
    // key index gets no members.
    for (const editor::Library& lib : editor::Libraries())
      if (lib.beforeIndex == key.index) RegisterEditorLibrarySwitch(cls, lib);
    // The key's index and the member's attribute are copied into the setter, which is how
    // ChangeValue learns what was edited.
    for (const editor::KeyMember& member : key.members)
      Real(cls, member.name, member.low, member.high,
           [index = key.index, attribute = member.attribute](B& self, const value::Value& v) {
             self.ChangeValue(index, attribute, NumberOf(v));
           });
  }
  Combo(cls, "EnableFaceLift", {{"Open", value::Int(1)}, {"Close", value::Int(0)}},
        [](B& self, const value::Value& v) { self.OnEnableFaceLift(NumberOf(v)); });
  core::MemberRegister(cls, "Image", ImageMember());
  // The value is not passed on; SwitchVideo reads the field again and treats 1 as video and 2 as
  // the still picture.
  Combo(cls, "Video_Image", {{"Video", value::Int(1)}, {"Image", value::Int(2)}},
        [](B& self, const value::Value&) { self.SwitchVideo(); });
  return cls;
}

}  // namespace

// Only looks the class up; its description is supplied by RegisterFaceliftBehaviorFile.
const value::ClassPtr& FaceliftBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<FaceliftBehavior>();
}

void RegisterFaceliftBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  // `runtime` and `classes` are captured by reference in the two functions given here, so both
  // must live as long as the registrations may be used.
  classes.DescribeScriptClass<FaceliftBehavior>(
      [&runtime](value::ClassTable& described) { return MakeClass(runtime, described); });
  core::RegisterBehaviorFile(kFaceliftBehaviorPath, [&classes] {
    // Running the file lists its keys (the class itself was described when the library installed).
    for (const editor::EditorKey& key : editor::EditorKeys())
      core::LOG("KEYS id: " + std::to_string(key.index));
    // The class is itself a table, and it is handed out as one: this is the value that running the
    // behaviour file yields.
    return value::Value(std::static_pointer_cast<value::Table>(FaceliftBehavior::Class(classes)));
  });
}

}  // namespace glimmora::facelift
