// BlueRtti: blueprint classes. Outside the editor nothing is kept: class types are made on demand and
// every value of a class type goes through the entry "BluePrintType". In the editor the registry
// keeps a class type, a registry entry and a counted declaration per class id.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "engine/content/generate_uuid.h"
#include "platform/tamrixcore/node.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

namespace {

// Key of the entry whose operations are copied into the entry of each blueprint class.
constexpr std::string_view kBlueprintTypeKey = "BluePrintType";

// Anything but a string becomes empty text, so a blueprint that gives no id and one whose id is
// empty look the same to the callers.
std::string TextOf(const value::Value& v) {
  return v.isString() ? *v.asString() : std::string();
}

std::string ClassIdOfBlueprint(const value::Value& blueprint) {
  return TextOf(core::types::CallIfAnswers(blueprint, "GetClassId"));
}

std::string ClassNameOfBlueprint(const value::Value& blueprint) {
  return TextOf(core::types::CallIfAnswers(blueprint, "GetClassName"));
}

// A host node is an engine node (its content path is its static id) or a script object.
value::Value ContentPathOf(const value::Value& node) {
  // The order matters: an engine node answers by its handle, a script object by its method, and
  // the plain field is read only when the method gives nothing. NameOf follows the same order.
  if (auto native = node.asHandleOf<tamrixcore::Node>()) return value::Value(native->GetStaticID());
  value::Value path = core::types::CallIfAnswers(node, "GetContentPath");
  if (!path.isAbsent()) return path;
  const value::Table* t = node.tablePointer();
  return t ? t->get("ContentPath") : value::Value();
}

value::Value NameOf(const value::Value& node) {
  if (auto native = node.asHandleOf<tamrixcore::Node>()) return value::Value(native->GetName());
  value::Value name = core::types::CallIfAnswers(node, "GetName");
  if (!name.isAbsent()) return name;
  const value::Table* t = node.tablePointer();
  return t ? t->get("Name") : value::Value();
}

}  // namespace

value::Value BlueRtti::SignatureClassIdEd(const value::Value& staticId) const {
  const std::string text = value::ToText(staticId);
  // The signature counts wherever it stands in the text, not only at the front. Signing an id a
  // second time thus gives an absent value instead of a doubled prefix.
  if (text.find(blueprint_defined::SIGNATURE) != std::string::npos) {
    core::ERROR("SignatureClassId twice:" + text);
    return {};
  }
  return value::Value(std::string(blueprint_defined::SIGNATURE) + text);
}

std::string BlueRtti::ClassIdForHost(const value::Value& hostNode) {
  const std::string path = value::ToText(ContentPathOf(hostNode));
  // An id is made once per content path and then reused, so a host that comes again with the same
  // path gets the same class.
  auto it = classPathEd_.find(path);
  if (it != classPathEd_.end()) return it->second;
  const std::string id = TextOf(SignatureClassIdEd(value::Value(engine::GenerateUUID())));
  classPathEd_.emplace(path, id);
  return id;
}

// Keeps one type object per class id. A kept type is renamed in place instead of being replaced,
// so holders of the pointer go on sharing it and see the new name.
value::ClassPtr BlueRtti::ClassTypeFor(const std::string& classId, const std::string& className,
                                       bool renameWhenKept) {
  auto it = blueprintTypes_.find(classId);
  if (it == blueprintTypes_.end()) {
    value::ClassPtr type = core::types::pins::MakeBlueprintClassType(core::types::ScriptTypes().BlueprintType,
                                                                     classId, className);
    blueprintTypes_.emplace(classId, type);
    return type;
  }
  if (renameWhenKept)
    core::CallMethod(value::Value(it->second), "UpdateDisplayName", {value::Value(className)});
  return it->second;
}

void BlueRtti::RegisterClassEntry(const std::string& classId, const value::ClassPtr& classType) {
  const RttiEntry* base = FindEntry(kBlueprintTypeKey);
  // The operations are copied into the argument before RegisterWithName appends to the entries,
  // which may move the one `base` points to. Without a base entry the class gets empty operations,
  // and its value operations then give absent values. The class type serves as its own type info.
  RegisterWithName(classId, value::Value(classType), base ? base->ops : RttiOperations{},
                   value::Value(classType));
}

void BlueRtti::RegisterClassAddRef(const value::Value& blueprint, const value::Value& hostNode) {
  if (!IsEditorMode()) return;
  core::ERROR("RegisterClassAddRef ... " + ClassNameOfBlueprint(blueprint));
  std::string classId = ClassIdOfBlueprint(blueprint);
  if (classId.empty()) {
    if (hostNode.isNil()) {
      core::ERROR("RegisterClassAddRef: a blueprint without class id needs its host node");
      return;
    }
    classId = ClassIdForHost(hostNode);
    const std::string name = std::string(blueprint_defined::BPCLASS_PREFIX) + value::ToText(NameOf(hostNode));
    // The blueprint must have its id and name before the steps below, which read the class name
    // back and hand the blueprint to its declaration.
    core::CallMethod(blueprint, "SetClassID", {value::Value(classId), value::Value(name)});
  }
  const std::string className = ClassNameOfBlueprint(blueprint);
  // For an unknown id this puts an empty pointer into the map, which is how a new class is told
  // from a known one. The reference stays valid below, as nothing removes this element.
  std::shared_ptr<ClassInfo>& declaration = classDeclared_[classId];
  const bool isNew = !declaration;
  if (isNew) {
    declaration = std::make_shared<ClassInfo>();
    declaration->RegisterBlueprint(blueprint);
  } else {
    core::WARNING("RegisterBluePrintClass, class declared before");
  }
  // A kept type is renamed only when the declaration is new, as after ClearPrefabClassEd, which
  // drops the declaration but leaves the type. Further blueprints of a declared class do not
  // rename it.
  value::ClassPtr type = ClassTypeFor(classId, className, isNew);
  // A second blueprint of the same class finds the entry in place; registering it again would
  // raise the duplicate error.
  if (!FindEntry(classId)) RegisterClassEntry(classId, type);
  // Reached for repeated registrations as well as the first, so two blueprints of one class add
  // two references, and each needs its own UnRefBluePrintClass.
  declaration->AddRef();
  core::WARNING(">>   RegisterBluePrintClass: " + className + "," + classId +
                ", refCnt=" + std::to_string(declaration->GetRef()));
}

void BlueRtti::UnRefBluePrintClass(const value::Value& blueprint) {
  const std::string classId = ClassIdOfBlueprint(blueprint);
  if (classId.empty()) {
    core::WARNING("UnRefBluePrintClass, not blueprintClass");
    return;
  }
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) {
    // The declaration went with ClearClassEd or ClearPrefabClassEd: nothing is left to count.
    if (IsEditorMode()) core::WARNING("UnRefBluePrintClass, class " + classId + " is not declared");
    return;
  }
  // The declaration stays in the map whatever its count; taking it out is left to
  // DeleteClassByClsIdEd and the Clear methods.
  it->second->UnRef();
}

// Raises for an undeclared class instead of giving null, so the Append methods below use the
// result without a test. The blueprint must be registered before anything is appended.
std::shared_ptr<ClassInfo> BlueRtti::DeclarationOf(const value::Value& blueprint) const {
  const std::string classId = ClassIdOfBlueprint(blueprint);
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) throw value::Error(std::string("blueprintClass not found ") + classId);
  return it->second;
}

void BlueRtti::AppendCustomEventToClassInfoEd(const value::Value& blueprint, const value::Value& node) {
  DeclarationOf(blueprint)->AppendCustomEvent(node);
}
void BlueRtti::AppendEventDispatcherToClassInfo(const value::Value& blueprint,
                                                const value::Value& dispatcher) {
  DeclarationOf(blueprint)->AppendEventDispatcher(dispatcher);
}
void BlueRtti::AppendBlueFunctionToClassInfo(const value::Value& blueprint, const value::Value& function) {
  DeclarationOf(blueprint)->AppendBlueFunction(function);
}

void BlueRtti::RegisterBluePrintClassInfoEd(const std::shared_ptr<ClassInfo>& declaration) {
  if (!declaration) return;
  const std::string& classId = declaration->GetClassId();
  // Tested first, so a class declared twice raises before its kept type is renamed.
  if (classDeclared_.contains(classId)) throw value::Error("classInfo register twice");
  value::ClassPtr type = ClassTypeFor(classId, declaration->GetClassName(), true);
  RegisterClassEntry(classId, type);
  // No reference is added here, unlike in RegisterClassAddRef: the declaration keeps the count it
  // came with.
  classDeclared_.emplace(classId, declaration);
}

void BlueRtti::ClearClassEd() {
  core::WARNING("----------------------------------");
  core::WARNING("------       ClearClassEd     ------");
  core::WARNING("----------------------------------");
  // Outside the editor the maps are only reported, not emptied. RegisterClassAddRef puts nothing
  // into them there, so whatever is listed came in another way and is logged as an error.
  if (!IsEditorMode()) {
    for (const auto& [id, type] : blueprintTypes_) core::ERROR("ClearClass _BlueprintTypeMap : " + id);
    for (const auto& [id, info] : classDeclared_)
      core::ERROR("ClearClass  _ClassDeclaredMap " + info->GetClassName() + "," + id);
    return;
  }
  // Goes by the kept class types, not by the entries, so the entries of the built-in types stay.
  for (const auto& [id, type] : blueprintTypes_) {
    const RttiEntry* entry = FindEntry(id);
    core::WARNING("ClearClass clsId: " + id + " " +
                  (entry ? value::ToText(entry->rtti) : std::string("nil")));
    // A kept type can be without an entry: ClearPrefabClassEd erases the entry and leaves the
    // type.
    if (!entry) continue;
    core::WARNING("ClearClass _BlueRttiMap[clsId]: " +
                  value::ToText(core::types::CallIfAnswers(entry->rtti, "GetClassId")));
    // Comes after the log lines because `entry` points into the vector that this call changes.
    EraseEntry(id);
  }
  // classPathEd_ is not emptied, so a host without a class id gets its former id again when it is
  // registered after the clear.
  blueprintTypes_.clear();
  classDeclared_.clear();
}

value::Value BlueRtti::ClearPrefabClassEd(const value::Value& blueprint) {
  const std::string classId = ClassIdOfBlueprint(blueprint);
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) throw value::Error("blueprintClass not found " + classId);
  // Must run before the erase, which gives up the registry's hold on the declaration. The path is
  // kept as a copy and returned at the end, or an absent value if it is empty.
  const std::string path = it->second->ClearPrefabClass();
  classDeclared_.erase(it);
  // The class type stays in blueprintTypes_, so registering the same id later takes up the same
  // type object. DeleteClassByClsIdEd drops that too.
  EraseEntry(classId);
  return path.empty() ? value::Value() : value::Value(path);
}

void BlueRtti::DeleteClassByClsIdEd(const std::string& classId) {
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) {
    core::WARNING("DeleteClassByInfoEd ClassInfo deleted before yet");
  } else {
    // Refused before anything is changed: with a count of 1 the declaration, the type and the
    // entry all stay.
    if (it->second->GetRef() > 0) throw value::Error("delete ClassInfo with reference? prefab check pass?");
    it->second->DeleteClassInfoEd();
    classDeclared_.erase(it);
  }
  // Also done when the declaration is already gone, as after ClearPrefabClassEd, which leaves the
  // type behind. Both erasures do nothing for an unknown id.
  blueprintTypes_.erase(classId);
  EraseEntry(classId);
}

// Gives null for an unknown id, where DeclarationOf raises, so callers must test the result.
std::shared_ptr<ClassInfo> BlueRtti::GetClassesByIdEd(const std::string& classId) const {
  auto it = classDeclared_.find(classId);
  return it == classDeclared_.end() ? nullptr : it->second;
}

void BlueRtti::DumpClassDeclaredMapEd() const {
  core::ERROR("---------------- DumpClassDeclaredMap -------------- ");
  for (const auto& [id, info] : classDeclared_) {
    core::ERROR("----- Class: " + id + " ---- , reference: " + std::to_string(info->GetRef()));
    info->Dump();
  }
}

}  // namespace glimmora::blueprint
