/*
 * Keeps a process-wide map from a class record and a step to the replacement installed for it.
 * InEffect resolves a step by asking Own for the class and then for each base in turn, and callers
 * get copies of the stored operations.
 */
#include "platform/engine/component_operations.h"

#include <map>
#include <utility>

#include "platform/engine/component.h"

namespace glimmora::engine {
namespace {

using Key = std::pair<const corelib::NativeTypeRecord*, ComponentStep>;

std::map<Key, ComponentOperation>& Table() {
  static std::map<Key, ComponentOperation> table;
  return table;
}

}  // namespace

void ComponentOperations::Install(const corelib::NativeTypeRecord& cls, ComponentStep step, ComponentOperation operation) {
  Table()[{&cls, step}] = std::move(operation);
}

ComponentOperation ComponentOperations::Own(const corelib::NativeTypeRecord& cls, ComponentStep step) {
  auto it = Table().find({&cls, step});
  return it == Table().end() ? ComponentOperation() : it->second;
}

ComponentOperation ComponentOperations::InEffect(const corelib::NativeTypeRecord& cls, ComponentStep step) {
  // An empty operation installed for a class counts as no replacement here, so the walk goes on to
  // its base.
  for (const corelib::NativeTypeRecord* t = &cls; t; t = t->base())
    if (auto op = Own(*t, step)) return op;
  if (step == ComponentStep::Awake) return [](IComponent& c) { c.EngineAwake(); };
  return [](IComponent& c) { c.EngineDestroy(); };
}

}  // namespace glimmora::engine
