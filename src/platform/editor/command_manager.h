#pragma once
// The effect editor's commands as the runtime's editor-only code paths use them: `command_manager`
// runs a command (DoIt) and keeps it for Undo and Redo, so that what a behaviour writes in the editor
// can be taken back. This is the stand-in for the editor's own command scripts; a service of the
// runtime.
//
//   auto& commands = runtime.Get<editor::command_manager>();
//   commands.DoIt(std::make_unique<editor::morphcomponent_setchannelpercents_command>(
//       engine, morpher->GetContentPath(), 0, 2, 0.5));
//   commands.Undo();   // the channel's earlier value again
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::editor {

class command_base {
 public:
  virtual ~command_base() = default;
  // Carries the command out; false when it could not (it is then not kept).
  virtual bool DoIt() = 0;
  virtual void Undo() = 0;
};

class command_manager {
 public:
  // The undo list keeps the last kHistory commands (behaviours may write every frame).
  static constexpr std::size_t kHistory = 1024;

  // Runs the command and keeps it on the undo list (clearing what could be redone, dropping the
  // oldest beyond kHistory); false, keeping nothing, when it fails.
  bool DoIt(std::unique_ptr<command_base> command);
  // Takes back the last command kept; false with none.
  bool Undo();
  // Carries out again the last command taken back; false with none.
  bool Redo();
  std::size_t UndoCount() const { return done_.size(); }
  std::size_t RedoCount() const { return undone_.size(); }

 private:
  std::deque<std::unique_ptr<command_base>> done_;  // oldest first
  std::vector<std::unique_ptr<command_base>> undone_;
};

// Sets one channel of a morph component, found by its content path among the engine's scenes.
class morphcomponent_setchannelpercents_command : public command_base {
 public:
  morphcomponent_setchannelpercents_command(tamrixcore::Engine& engine, std::string contentPath,
                                            std::int64_t group, std::int64_t channel, double value);
  // False for a content path no live morph component has, or a channel it does not have.
  bool DoIt() override;
  void Undo() override;

 private:
  std::shared_ptr<tamrixcore::MorpherComponent> Find() const;

  tamrixcore::Engine& engine_;
  std::string contentPath_;
  std::int64_t group_, channel_;
  double value_;
  std::optional<double> before_;
};

}  // namespace glimmora::editor
