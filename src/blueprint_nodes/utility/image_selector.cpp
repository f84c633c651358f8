/*
 * Picks one image number per run and turns it into a path. Update handles the reset, _OnUpdate
 * gathers the inputs into Settings, and Step moves position along sequence, which Build lays out.
 * The position counts from 1 and persists between runs, 0 meaning that a cycle is about to begin.
 */
#include "blueprint_nodes/utility/image_selector.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// The number of the "reset" pin, the second ExecIn in the node's declaration.
constexpr std::int64_t kReset = 2;

bool FlagOr(const value::Value& value, bool fallback) {
  const std::optional<bool> flag = value.asBoolean();
  return flag.value_or(fallback);
}

}  // namespace

void ImageSelector::Build(const Settings& s) {
  sequence.clear();
  position = 0;
  // With 4 images and a start index of 3 the shift is 2 and the order is 3, 4, 1, 2; zero or a
  // negative index starts at 1.
  const std::int64_t shift = s.startIndex > 0 ? s.startIndex - 1 : 0;
  for (std::int64_t i = 0; i < s.count; ++i) sequence.push_back((i + shift) % s.count + 1);
}

std::int64_t ImageSelector::Step(const Settings& s, core::SharedRandom& random) {
  const std::int64_t n = s.count;
  if (n <= 0) return current = 0;
  // Only the length is compared, so a new start index alone does not rebuild the order.
  if (static_cast<std::int64_t>(sequence.size()) != n) Build(s);
  if (s.loop) {
    if (position == 0) {
      if (s.random) random.PartialShuffle(sequence);
      position = 1;
    }
    current = sequence[static_cast<std::size_t>(position - 1)];
    // After the last entry the position falls to 0, which makes the next step open a new cycle
    // and, with random on, shuffle again.
    position = position == n ? 0 : position + 1;
    return current;
  }
  if (s.random) {
    current = random.UniformInt(1, n);
    position = 1;
    return current;
  }
  // A new cycle (0) starts at entry 1, and the position then stops at n: three images give entries
  // 1, 2, 3, 3.
  position = std::max<std::int64_t>(position, 1);
  current = sequence[static_cast<std::size_t>(position - 1)];
  position = std::min(position + 1, n);
  return current;
}

BlueNode::Branch ImageSelector::Update(std::optional<std::int64_t> execIdx) {
  if (execIdx == kReset) position = 0;
  return BlueNode::Update(execIdx);
}

value::Values ImageSelector::_OnUpdate(const value::Values& args) {
  const value::TablePtr images = InputAt(args, 1).asTable();
  Settings s;
  s.count = images ? images->length() : 0;
  s.random = FlagOr(InputAt(args, 2), true);
  s.loop = FlagOr(InputAt(args, 3), false);
  s.startIndex = InputAt(args, 4).asInteger().value_or(-1);
  const std::int64_t chosen = Step(s, OwnRuntime().Get<core::SharedRandom>());
  // A missing list has count 0 and so gives 0 here, which keeps the line below from using a null
  // table.
  if (chosen == 0) return {value::Value(), value::Int(0), value::Value()};
  return {images->rawget(chosen), value::Int(s.count), value::Int(chosen)};
}

}  // namespace glimmora::blueprint
