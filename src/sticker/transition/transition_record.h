#pragma once
// The parsed form of a package's `transitions`: one record per named transition, with its conditions
// and targets as the package gives them.
#include <optional>
#include <string>
#include <vector>

namespace glimmora::sticker {

struct TransitionCondition {
  // "*" for an empty preState. Absent for a preState of one piece: the test then always passes.
  std::optional<std::string> preStateEntity, preStateState;
  // "*" for an empty triggers text; category "H" (head action), "A" (part event) or another, which
  // never fires. A text of one or two pieces leaves all three empty: the condition never fires.
  std::string triggerCategory, triggerEntity, triggerEvent;
};

// A target as read; numbers that are not numbers are absent.
struct TransitionTarget {
  std::optional<std::string> targetPart;
  std::optional<std::string> targetState;
  std::optional<double> delay;         // logic frames
  std::optional<double> lastingFrame;  // logic frames
  std::optional<double> fadingFrame;   // logic frames
  std::optional<double> loop;          // play count for the element's start
};

struct TransitionRecord {
  std::string name;
  std::vector<TransitionCondition> conditions;
  std::vector<TransitionTarget> targets;
  bool randomShow = false;
};

}  // namespace glimmora::sticker
