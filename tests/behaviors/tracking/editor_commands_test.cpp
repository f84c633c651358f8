// The editor stand-in's command manager as the behaviours' editor writes use it: failed commands are
// not kept, undo and redo walk the history, a new command clears what could be redone, and the
// history keeps the last kHistory commands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/editor/command_manager.h"

namespace glimmora::editor {
namespace {

// Sets a slot of a shared list to a value and back.
class SetSlot : public command_base {
 public:
  SetSlot(std::vector<int>& list, std::size_t slot, int value, bool works = true)
      : list_(list), slot_(slot), value_(value), works_(works) {}
  bool DoIt() override {
    if (!works_) return false;
    before_ = list_[slot_];
    list_[slot_] = value_;
    return true;
  }
  void Undo() override { list_[slot_] = before_; }

 private:
  std::vector<int>& list_;
  std::size_t slot_;
  int value_, before_ = 0;
  bool works_;
};

TEST(EditorCommands, UndoRedoAndABoundedHistory) {
  command_manager commands;
  std::vector<int> list(2, 0);
  EXPECT_FALSE(commands.DoIt(std::make_unique<SetSlot>(list, 0, 5, false)));
  EXPECT_FALSE(commands.DoIt(nullptr));
  EXPECT_EQ(commands.UndoCount(), 0u);
  EXPECT_FALSE(commands.Undo());

  EXPECT_TRUE(commands.DoIt(std::make_unique<SetSlot>(list, 0, 1)));
  EXPECT_TRUE(commands.DoIt(std::make_unique<SetSlot>(list, 0, 2)));
  EXPECT_TRUE(commands.Undo());
  EXPECT_EQ(list[0], 1);
  EXPECT_TRUE(commands.Redo());
  EXPECT_EQ(list[0], 2);
  EXPECT_TRUE(commands.Undo());
  EXPECT_TRUE(commands.DoIt(std::make_unique<SetSlot>(list, 1, 7)));
  EXPECT_EQ(commands.RedoCount(), 0u) << "a new command clears what could be redone";
  EXPECT_FALSE(commands.Redo());

  for (int i = 0; i < static_cast<int>(command_manager::kHistory) + 10; ++i)
    commands.DoIt(std::make_unique<SetSlot>(list, 0, 100 + i));
  EXPECT_EQ(commands.UndoCount(), command_manager::kHistory);
  while (commands.Undo()) {
  }
  EXPECT_EQ(list[0], 100 + 9) << "the oldest writes beyond the history are kept as done";
  EXPECT_EQ(list[1], 7);
}

}  // namespace
}  // namespace glimmora::editor
