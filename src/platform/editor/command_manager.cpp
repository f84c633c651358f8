/*
 * Runs editor commands and moves their ownership between an undo list and a redo list. A command
 * sits on one list at a time: DoIt and Redo append it to done_, Undo moves it to undone_. The
 * morph command keeps a content path instead of a component pointer and searches the scenes anew
 * on each DoIt and Undo.
 */
#include "platform/editor/command_manager.h"

#include <utility>

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::editor {

bool command_manager::DoIt(std::unique_ptr<command_base> command) {
  if (!command || !command->DoIt()) return false;
  if (done_.size() == kHistory) done_.pop_front();
  done_.push_back(std::move(command));
  undone_.clear();
  return true;
}

bool command_manager::Undo() {
  if (done_.empty()) return false;
  done_.back()->Undo();
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return true;
}

bool command_manager::Redo() {
  if (undone_.empty()) return false;
  // No trimming is needed here: DoIt caps done_ and empties undone_, and Undo only moves commands
  // across, so both lists together hold at most kHistory.
  if (undone_.back()->DoIt()) done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

morphcomponent_setchannelpercents_command::morphcomponent_setchannelpercents_command(
    tamrixcore::Engine& engine, std::string contentPath, std::int64_t group, std::int64_t channel,
    double value)
    : engine_(engine),
      contentPath_(std::move(contentPath)),
      group_(group),
      channel_(channel),
      value_(value) {}

std::shared_ptr<tamrixcore::MorpherComponent> morphcomponent_setchannelpercents_command::Find() const {
  for (const tamrixcore::ScenePtr& scene : engine_.GetSceneManager().GetAllScenes()) {
    if (!scene || scene->isReleased()) continue;
    for (const tamrixcore::NodePtr& node : scene->AllNodes())
      if (auto morph = node->GetComponentAs<tamrixcore::MorpherComponent>(tamrixcore::CT_MORPH))
        if (!morph->isReleased() && morph->GetContentPath() == contentPath_) return morph;
  }
  return nullptr;
}

bool morphcomponent_setchannelpercents_command::DoIt() {
  auto morph = Find();
  if (!morph) return false;
  // Read on each run, so a Redo records the value it is about to replace. An empty answer fails
  // the command before anything is written.
  before_ = morph->GetChannelPercents(group_, channel_);
  return before_ && morph->SetChannelPercents(group_, channel_, value_);
}

void morphcomponent_setchannelpercents_command::Undo() {
  if (!before_) return;
  if (auto morph = Find()) morph->SetChannelPercents(group_, channel_, *before_);
}

}  // namespace glimmora::editor
