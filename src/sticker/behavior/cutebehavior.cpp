/*
 * Loads the trigger tree, then runs it on one element at a time. Initialize takes the file through
 * reading, a size check, decoding and building; a step that fails logs its reason and returns
 * false. Whether the tree has a root serves as the loaded flag, which tick tests first.
 */
#include "sticker/behavior/cutebehavior.h"

#include <string>

#include "behaviortree/tree_text.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/behavior/behavior.h"
#include "sticker/behavior/behdefined.h"
#include "value/error.h"

namespace glimmora::sticker {
namespace {

constexpr std::string_view kTreeFailure = "cutebehavior: the trigger tree cannot be loaded: ";

}  // namespace

cutebehavior::cutebehavior(runtime::Runtime& runtime) : runtime_(runtime), nodes_(BehaviorNodes()) {}

bool cutebehavior::Initialize() {
  // Starting from an empty tree means that each early return below leaves isLoaded false, even
  // after an earlier successful load.
  tree_ = std::make_unique<behaviortree::BehaviorTree>();
  const std::string_view path = behdefined::behaviorPath[0];
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::optional<std::string> resolved = files.PathAssembly(path);
  const std::optional<std::string> text = resolved ? files.ReadFile(*resolved) : std::nullopt;
  if (!text) {
    corelib::LogError(std::string(kTreeFailure) + std::string(path) + " cannot be read");
    return false;
  }
  // Checked before decoding, so text over the bounds never reaches the JSON reader.
  if (!behaviortree::WithinTreeBounds(*text)) {
    corelib::LogError(std::string(kTreeFailure) + std::string(path) + " is too large");
    return false;
  }
  const value::Value decoded = runtime_.Get<core::OrvelJson>().LoadJsonString(std::string_view(*text));
  if (!decoded.isTable()) {
    corelib::LogError(std::string(kTreeFailure) + std::string(path) + " is no JSON record");
    return false;
  }
  try {
    tree_->load(decoded, &nodes_);
  } catch (const value::Error& error) {
    corelib::LogError(std::string(kTreeFailure) + error.what());
    // A load that throws may have built part of the tree; replacing it keeps tick idle.
    tree_ = std::make_unique<behaviortree::BehaviorTree>();
    return false;
  }
  return isLoaded();
}

void cutebehavior::tick(TriggerElement& target) {
  if (!isLoaded()) return;
  // The tree takes its target as a shared value; the lock also keeps the element alive during the
  // tick.
  const value::TablePtr element = target.weak_from_this().lock();
  if (!element) {
    corelib::LogError("cutebehavior: an element that no shared pointer owns cannot be ticked");
    return;
  }
  tree_->tick(value::Value(element), &board_);
}

}  // namespace glimmora::sticker
