/*
 * Translates between action names, ids, codes and trigger texts by scanning the actionBase table
 * from the top, with a small second table for the event words of element states. The codes are
 * computed from the ids on each call, so a row's id decides its code and both of its trigger
 * values. Names must match exactly, case included, and a miss comes back as nullopt or an empty
 * text.
 */
#include "sticker/vocabulary/transitiondefine.h"

namespace glimmora::sticker::transitiondefine {
namespace {

constexpr std::string_view kAppear = ".appear";
constexpr std::string_view kDisappear = ".disappear";
constexpr std::string_view kHead = "H.";

// The actions that detection reports: those with a triggerType name.
const Action* CodedAction(std::string_view name) {
  for (const Action& a : actionBase)
    if (a.name == name && !a.triggerType.empty()) return &a;
  return nullptr;
}

// Ids start at 1, which leaves the lowest bit of a code free for the disappear mark. Rows with an
// empty triggerType must not get here: their ids start at 100, and shifting a 64-bit value that
// far is undefined.
constexpr std::int64_t CodeOf(const Action& a) {
  return std::int64_t{1} << a.id;
}

struct StateWord {
  std::string_view state;
  std::string_view word;
};
constexpr std::array<StateWord, 6> kTargetStates = {{{"first_frame", "begin"},
                                                     {"playing", "play"},
                                                     {"paused", "pause"},
                                                     {"last_frame", "end"},
                                                     {"invisible", "hide"},
                                                     {"middle_frame", "middle"}}};

}  // namespace

std::optional<std::int64_t> ActionId(std::string_view name) {
  for (const Action& a : actionBase)
    if (a.name == name) return a.id;
  return std::nullopt;
}

std::string_view ActionName(std::int64_t id) {
  for (const Action& a : actionBase)
    if (a.id == id) return a.name;
  return {};
}

std::optional<std::int64_t> TriggerTypeCode(std::string_view name) {
  if (name == "NULL") return NULL_TRIGGER;
  // Without the empty check an empty name would match "background" and shift by 100.
  for (const Action& a : actionBase)
    if (!a.triggerType.empty() && a.triggerType == name) return CodeOf(a);
  return std::nullopt;
}

std::optional<std::int64_t> TriggerTypeList(std::string_view text) {
  if (!text.starts_with(kHead)) return std::nullopt;
  text.remove_prefix(kHead.size());
  // The leading dot keeps the endings apart: "H.mouth_ah.disappear" ends in "appear" but not in
  // ".appear".
  const bool appear = text.ends_with(kAppear);
  const bool disappear = text.ends_with(kDisappear);
  if (!appear && !disappear) return std::nullopt;
  text.remove_suffix(appear ? kAppear.size() : kDisappear.size());
  const Action* action = CodedAction(text);
  if (!action) return std::nullopt;
  return CodeOf(*action) + (appear ? 0 : 1);
}

std::string TriggerList(std::int64_t code) {
  for (const Action& a : actionBase) {
    if (a.triggerType.empty()) continue;
    const std::int64_t appear = CodeOf(a);
    // The pairs never overlap: id 1 owns 2 and 3, id 2 owns 4 and 5, id 3 owns 8 and 9. Code 6
    // therefore matches no row, and neither does 0.
    if (code == appear || code == appear + 1)
      return std::string(kHead) + std::string(a.name) + std::string(code == appear ? kAppear : kDisappear);
  }
  return {};
}

std::string_view TargetStateList(std::string_view state) {
  for (const StateWord& s : kTargetStates)
    if (s.state == state) return s.word;
  return {};
}

}  // namespace glimmora::sticker::transitiondefine
