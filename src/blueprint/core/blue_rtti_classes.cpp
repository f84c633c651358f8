// BlueRtti: blueprint classes. Outside the editor nothing is kept: class types are made on demand and
// every value of a class type goes through the entry "BluePrintType". In the editor the registry
// keeps a class type, a registry entry and a counted declaration per class id.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/defined/bluedefined.h"
#include "core/logging.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "core/value/error.h"
#include "core/value/text_form.h"
#include "engine/content/generate_uuid.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::blueprint {

namespace {

constexpr std::string_view kBlueprintTypeKey = "BluePrintType";

std::string TextOf(const core::Value& v) {
  return v.isString() ? *v.asString() : std::string();
}

std::string ClassIdOfBlueprint(const core::Value& blueprint) {
  return TextOf(core::types::CallIfAnswers(blueprint, "GetClassId"));
}

std::string ClassNameOfBlueprint(const core::Value& blueprint) {
  return TextOf(core::types::CallIfAnswers(blueprint, "GetClassName"));
}

// A host node is an engine node (its content path is its static id) or a script object.
core::Value ContentPathOf(const core::Value& node) {
  if (auto native = node.asHandleOf<tamrixcore::Node>()) return core::Value(native->GetStaticID());
  core::Value path = core::types::CallIfAnswers(node, "GetContentPath");
  if (!path.isAbsent()) return path;
  const core::Table* t = node.tablePointer();
  return t ? t->get("ContentPath") : core::Value();
}

core::Value NameOf(const core::Value& node) {
  if (auto native = node.asHandleOf<tamrixcore::Node>()) return core::Value(native->GetName());
  core::Value name = core::types::CallIfAnswers(node, "GetName");
  if (!name.isAbsent()) return name;
  const core::Table* t = node.tablePointer();
  return t ? t->get("Name") : core::Value();
}

}  // namespace

core::Value BlueRtti::SignatureClassIdEd(const core::Value& staticId) const {
  const std::string text = core::ToText(staticId);
  if (text.find(defined::SIGNATURE) != std::string::npos) {
    core::ERROR("SignatureClassId twice:" + text);
    return {};
  }
  return core::Value(std::string(defined::SIGNATURE) + text);
}

std::string BlueRtti::ClassIdForHost(const core::Value& hostNode) {
  const std::string path = core::ToText(ContentPathOf(hostNode));
  auto it = classPathEd_.find(path);
  if (it != classPathEd_.end()) return it->second;
  const std::string id = TextOf(SignatureClassIdEd(core::Value(engine::GenerateUUID())));
  classPathEd_.emplace(path, id);
  return id;
}

core::ClassPtr BlueRtti::ClassTypeFor(const std::string& classId, const std::string& className,
                                      bool renameWhenKept) {
  auto it = blueprintTypes_.find(classId);
  if (it == blueprintTypes_.end()) {
    core::ClassPtr type = core::types::pins::MakeBlueprintClassType(core::types::ScriptTypes().BlueprintType,
                                                                    classId, className);
    blueprintTypes_.emplace(classId, type);
    return type;
  }
  if (renameWhenKept)
    core::CallMethod(core::Value(it->second), "UpdateDisplayName", {core::Value(className)});
  return it->second;
}

void BlueRtti::RegisterClassEntry(const std::string& classId, const core::ClassPtr& classType) {
  const RttiEntry* base = FindEntry(kBlueprintTypeKey);
  RegisterWithName(classId, core::Value(classType), base ? base->ops : RttiOperations{},
                   core::Value(classType));
}

void BlueRtti::RegisterClassAddRef(const core::Value& blueprint, const core::Value& hostNode) {
  if (!IsEditorMode()) return;
  core::ERROR("RegisterClassAddRef ... " + ClassNameOfBlueprint(blueprint));
  std::string classId = ClassIdOfBlueprint(blueprint);
  if (classId.empty()) {
    if (hostNode.isNil()) {
      core::ERROR("RegisterClassAddRef: a blueprint without class id needs its host node");
      return;
    }
    classId = ClassIdForHost(hostNode);
    const std::string name = std::string(defined::BPCLASS_PREFIX) + core::ToText(NameOf(hostNode));
    core::CallMethod(blueprint, "SetClassID", {core::Value(classId), core::Value(name)});
  }
  const std::string className = ClassNameOfBlueprint(blueprint);
  std::shared_ptr<ClassInfo>& declaration = classDeclared_[classId];
  const bool isNew = !declaration;
  if (isNew) {
    declaration = std::make_shared<ClassInfo>();
    declaration->RegisterBlueprint(blueprint);
  } else {
    core::WARNING("RegisterBluePrintClass, class declared before");
  }
  core::ClassPtr type = ClassTypeFor(classId, className, isNew);
  if (!FindEntry(classId)) RegisterClassEntry(classId, type);
  declaration->AddRef();
  core::WARNING(">>   RegisterBluePrintClass: " + className + "," + classId +
                ", refCnt=" + std::to_string(declaration->GetRef()));
}

void BlueRtti::UnRefBluePrintClass(const core::Value& blueprint) {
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
  it->second->UnRef();
}

std::shared_ptr<ClassInfo> BlueRtti::DeclarationOf(const core::Value& blueprint) const {
  const std::string classId = ClassIdOfBlueprint(blueprint);
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) throw core::Error(std::string("blueprintClass not found ") + classId);
  return it->second;
}

void BlueRtti::AppendCustomEventToClassInfoEd(const core::Value& blueprint, const core::Value& node) {
  DeclarationOf(blueprint)->AppendCustomEvent(node);
}
void BlueRtti::AppendEventDispatcherToClassInfo(const core::Value& blueprint, const core::Value& dispatcher) {
  DeclarationOf(blueprint)->AppendEventDispatcher(dispatcher);
}
void BlueRtti::AppendBlueFunctionToClassInfo(const core::Value& blueprint, const core::Value& function) {
  DeclarationOf(blueprint)->AppendBlueFunction(function);
}

void BlueRtti::RegisterBluePrintClassInfoEd(const std::shared_ptr<ClassInfo>& declaration) {
  if (!declaration) return;
  const std::string& classId = declaration->GetClassId();
  if (classDeclared_.contains(classId)) throw core::Error("classInfo register twice");
  core::ClassPtr type = ClassTypeFor(classId, declaration->GetClassName(), true);
  RegisterClassEntry(classId, type);
  classDeclared_.emplace(classId, declaration);
}

void BlueRtti::ClearClassEd() {
  core::WARNING("----------------------------------");
  core::WARNING("------       ClearClassEd     ------");
  core::WARNING("----------------------------------");
  if (!IsEditorMode()) {
    for (const auto& [id, type] : blueprintTypes_) core::ERROR("ClearClass _BlueprintTypeMap : " + id);
    for (const auto& [id, info] : classDeclared_)
      core::ERROR("ClearClass  _ClassDeclaredMap " + info->GetClassName() + "," + id);
    return;
  }
  for (const auto& [id, type] : blueprintTypes_) {
    const RttiEntry* entry = FindEntry(id);
    core::WARNING("ClearClass clsId: " + id + " " + (entry ? core::ToText(entry->rtti) : std::string("nil")));
    if (!entry) continue;
    core::WARNING("ClearClass _BlueRttiMap[clsId]: " +
                  core::ToText(core::types::CallIfAnswers(entry->rtti, "GetClassId")));
    EraseEntry(id);
  }
  blueprintTypes_.clear();
  classDeclared_.clear();
}

core::Value BlueRtti::ClearPrefabClassEd(const core::Value& blueprint) {
  const std::string classId = ClassIdOfBlueprint(blueprint);
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) throw core::Error("blueprintClass not found " + classId);
  const std::string path = it->second->ClearPrefabClass();
  classDeclared_.erase(it);
  EraseEntry(classId);
  return path.empty() ? core::Value() : core::Value(path);
}

void BlueRtti::DeleteClassByClsIdEd(const std::string& classId) {
  auto it = classDeclared_.find(classId);
  if (it == classDeclared_.end()) {
    core::WARNING("DeleteClassByInfoEd ClassInfo deleted before yet");
  } else {
    if (it->second->GetRef() > 0) throw core::Error("delete ClassInfo with reference? prefab check pass?");
    it->second->DeleteClassInfoEd();
    classDeclared_.erase(it);
  }
  blueprintTypes_.erase(classId);
  EraseEntry(classId);
}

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
