/*
 * Builds the script class whose object owns an ordered list of contour elements, and forwards the
 * object's life-cycle calls to them. Scripts reach the list through a descriptor whose getter and
 * setter copy it, while the C++ side reads the stored list directly through Elements. Awake, start
 * and update pass on the node found by Host, and update also threads a running render order from
 * one element to the next. The elements' class is described first, since building this class asks
 * the class table for it.
 */
#include "filter/contour/contour_behaviors.h"

#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "filter/contour/contour_members.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

namespace m = contour_members;
using C = ContourBehaviors;
constexpr const char* kList = "contourBehaviors";

// Copies the entries 1, 2, 3 and so on up to the first nil, so keys 1, 2 and 4 yield a list of
// two, and named fields are left behind. A null list gives an empty table, never null. Only the
// list is new: entries that are tables are still the same objects.
value::TablePtr Copy(const value::TablePtr& list) {
  value::TablePtr copy = value::Table::Make();
  if (!list) return copy;
  for (std::int64_t i = 1;; ++i) {
    const value::Value entry = list->rawget(value::Int(i));
    if (entry.isNil()) break;
    copy->rawset(value::Int(i), entry);
  }
  return copy;
}

// Both directions copy, so a script that edits a list it got or gave changes nothing here until it
// sets the list again. A value that is no table is refused and the stored list stays.
m::Access ListAccess() {
  return {[](const value::Table& self) -> value::Value {
            return value::Value(Copy(self.rawget(kList).asTable()));
          },
          [](value::Table& self, const value::Value& v) {
            const value::TablePtr list = v.asTable();
            if (!list) return false;
            self.rawset(kList, value::Value(Copy(list)));
            return true;
          }};
}

// Answers nil for an object that is not a ContourBehaviors. The element is only returned; putting
// it into the list is left to the caller.
value::Value NewItemMaker() {
  return value::Value(core::BindFunction("newItem", [](const value::Value& object) {
    auto self = std::dynamic_pointer_cast<C>(object.asTable());
    return self ? value::Value(std::static_pointer_cast<value::Table>(self->NewElement())) : value::Value();
  }));
}

value::Value ElementsList() {
  value::ClassPtr array = core::types::ScriptTypes().ArrayType;
  value::Value getter = value::Value(core::BindFunction("get", [](const value::Value& object) {
    const value::TablePtr self = object.asTable();
    return self ? ListAccess().get(*self) : value::Value();
  }));
  value::Value setter = value::Value(
      core::BindFunction("set", [](const value::Value& object, const value::Value& given) -> value::Values {
        const value::TablePtr self = object.asTable();
        // A refused write answers false, a successful one answers no value at all.
        if (!self || !ListAccess().set(*self, given)) return {value::Bool(false)};
        return {};
      }));
  return value::Value(core::Construct(array, {NewItemMaker(), getter, setter}));
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  ContourBehavior::Class(classes);  // the elements' class, which stored elements are made by
  value::ClassPtr cls = core::DefineBehavior<C>(classes, "ContourBehaviors");
  core::MemberRegister(cls, "contour_num", m::Plain(m::Field(&C::contour_num)));
  value::TablePtr tag = value::Table::Make();
  tag->rawset("type", value::Value("defaultClosed"));
  core::MemberRegister(cls, kList, ElementsList(), value::Value(tag));
  return cls;
}

value::ClassPtr MakeEmptyClass(value::ClassTable& classes) {
  return core::DefineBehavior<core::OrvelBehavior>(classes, "ContourBehavior1");
}

}  // namespace

namespace {

// Both classes are defined in one step, but only the returned one becomes the record of
// ContourBehaviors.
value::ClassPtr MakeContourBehaviorsRecord(value::ClassTable& classes) {
  MakeEmptyClass(classes);
  return MakeClass(classes);
}

}  // namespace

void DescribeContourBehaviorsClass(runtime::Runtime& runtime) {
  DescribeContourBehaviorClass(runtime);  // the elements' class
  runtime.Get<value::ClassTable>().DescribeScriptClass<ContourBehaviors>(&MakeContourBehaviorsRecord);
}

const value::ClassPtr& ContourBehaviors::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<ContourBehaviors>();
}

void RegisterContourBehaviorFile(runtime::Runtime& runtime) {
  DescribeContourBehaviorsClass(runtime);
  core::RegisterBehaviorClassFile<ContourBehaviors>(kContourBehaviorPath, runtime.Get<value::ClassTable>());
}

// Looked up anew on each call and not cached, as the node can be released in between; a released
// node counts as none.
tamrixcore::NodePtr ContourBehaviors::Host() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

// The result is a snapshot that shares ownership, so an element's callback may change the list
// without disturbing the loop that runs over it. Entries of another type are skipped and the rest
// keep their order.
std::vector<std::shared_ptr<ContourBehavior>> ContourBehaviors::Elements() const {
  std::vector<std::shared_ptr<ContourBehavior>> elements;
  const value::TablePtr list = rawget(kList).asTable();
  if (!list) return elements;
  for (std::int64_t i = 1;; ++i) {
    const value::Value entry = list->rawget(value::Int(i));
    if (entry.isNil()) break;
    if (auto element = std::dynamic_pointer_cast<ContourBehavior>(entry.asTable()))
      elements.push_back(std::move(element));
  }
  return elements;
}

std::shared_ptr<ContourBehavior> ContourBehaviors::NewElement() {
  // Counted up first, so the first element of a fresh object gets number 1.
  contour_num += 1;
  auto element = core::ConstructAs<ContourBehavior>(ContourBehavior::Class(value::ClassTableOf(*this)));
  if (element) element->OnCreateRender(Host(), static_cast<std::int64_t>(contour_num));
  return element;
}

void ContourBehaviors::_OnAwake() {
  const tamrixcore::NodePtr host = Host();
  for (const auto& element : Elements()) element->OnAwake(host);
}

void ContourBehaviors::_OnStart() {
  const tamrixcore::NodePtr host = Host();
  for (const auto& element : Elements()) element->OnStart(host);
}

void ContourBehaviors::_OnUpdate(double def) {
  const tamrixcore::NodePtr host = Host();
  auto camera = host ? host->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  // Leaving here skips all elements, and lastOrder_ keeps the value of the last frame that had a
  // camera.
  if (!camera || camera->isReleased()) return;
  const tamrixcore::LayerMask maskLayer = camera->GetLayerMask();
  // render_order itself is not advanced, so the next frame begins from the same value. With 0
  // there, a first element that returns 2 makes the second start at 2.
  std::int64_t order = render_order;
  for (const auto& element : Elements()) order = element->OnUpdate(host, maskLayer, order, def);
  lastOrder_ = order;
}

void ContourBehaviors::_OnDestroy() {
  for (const auto& element : Elements()) element->OnDestroy();
}

}  // namespace glimmora::filter
