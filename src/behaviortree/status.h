#pragma once
// Status codes of the behaviour-tree runtime and the runtime's constant names.
//
// The codes are ordered integers, SUCCESS < FAILURE < RUNNING < ERROR, so that a node folding the
// answers of several runs into one may compare them. None is the absent status: what a node that
// gives no status of its own answers (BaseNode, Selector). Composites and decorators pass it up like
// any status that is neither SUCCESS nor FAILURE; a tree's tick drops whatever its root answers.
#include <cstdint>
#include <ostream>
#include <string_view>

namespace glimmora::behaviortree {

enum class Status : std::uint8_t { None = 0, SUCCESS = 1, FAILURE = 2, RUNNING = 3, ERROR = 4 };

inline constexpr std::string_view VERSION = "0.2.0";
inline constexpr std::string_view COMPOSITE = "composite";
inline constexpr std::string_view DECORATOR = "decorator";
inline constexpr std::string_view ACTION = "action";
inline constexpr std::string_view CONDITION = "condition";

// "SUCCESS", "FAILURE", "RUNNING", "ERROR", or "none".
std::string_view StatusName(Status status);
std::ostream& operator<<(std::ostream& out, Status status);

}  // namespace glimmora::behaviortree
