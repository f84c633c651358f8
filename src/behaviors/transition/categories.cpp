/*
 * Turns stored text into category and condition kinds through two constant tables and one shared
 * lookup, then answers questions about those kinds with plain switches. Nothing here keeps state,
 * so each result depends on the arguments alone.
 */
#include "behaviors/transition/categories.h"

#include <array>
#include <utility>

namespace glimmora::behaviors::transition {
namespace {

template <class Kind, std::size_t N>
Kind Lookup(const std::array<std::pair<std::string_view, Kind>, N>& table, const value::Value& stored,
            Kind absent, Kind other) {
  // The comparison is exact and case-sensitive: "all" gives Category::All, while "All" matches no
  // entry and gives the fallback for other values. A value that is present but not a string gets
  // that fallback too.
  const std::string* text = stored.asString();
  if (!text) return stored.isAbsent() ? absent : other;
  for (const auto& [name, kind] : table)
    if (name == *text) return kind;
  return other;
}

constexpr std::array<std::pair<std::string_view, Category>, 6> kCategories{{
    {"all", Category::All},
    {"any", Category::Any},
    {"random", Category::Random},
    {"sequential", Category::Sequential},
    {"content", Category::Content},
    {"behavior", Category::Behavior},
}};

constexpr std::array<std::pair<std::string_view, Condition>, 6> kConditions{{
    {"off-on", Condition::OffOn},
    {"on-off", Condition::OnOff},
    {"on-on", Condition::OnOn},
    {"off-off", Condition::OffOff},
    {"on", Condition::On},
    {"off", Condition::Off},
}};

}  // namespace

Category ParseCategory(const value::Value& stored) {
  return Lookup(kCategories, stored, Category::None, Category::Other);
}

// Absent and unknown values both become None, for which Holds returns false, so such a condition
// is never met.
Condition ParseCondition(const value::Value& stored) {
  return Lookup(kConditions, stored, Condition::None, Condition::None);
}

bool Holds(Condition condition, bool p, bool c) {
  switch (condition) {
    case Condition::OffOn:
      return !p && c;
    case Condition::OnOff:
      return p && !c;
    case Condition::OnOn:
      return p && c;
    case Condition::OffOff:
      return !p && !c;
    // On and Off look at the current value only. With p and c both true, On and OnOn hold but
    // OffOn does not.
    case Condition::On:
      return c;
    case Condition::Off:
      return !c;
    case Condition::None:
      break;
  }
  return false;
}

bool ShallShowByCategory(Category category, std::string_view name) {
  if (name == "root") return false;
  if (name == "category") return true;
  switch (category) {
    case Category::All:
    case Category::Any:
    case Category::Random:
    case Category::Sequential:
      return name == "list" || name == "toMutexGroup";
    // Content and Behavior work by exclusion, so a name not listed here is shown. Under Content,
    // "content" is shown while "behavior" and "list" are hidden.
    case Category::Content:
      return name != "list" && name != "behavior" && name != "toMutexGroup";
    case Category::Behavior:
      return name != "list" && name != "content" && name != "toMutexGroup";
    case Category::None:
    case Category::Other:
      break;
  }
  return false;
}

}  // namespace glimmora::behaviors::transition
