#pragma once
// What one script host lets its scripts spend.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace glimmora::script {

// The kinds of call from the runtime, each with a deadline of its own: running a chunk (a package's
// main script, the modules it requires), a script object's `Initialize`, its per-frame `Update`, and
// every other call (host entries, events, `Exit`, functions the script handed over).
enum class CallKind : std::uint8_t { Load, Initialize, Update, Host };

// How long one call from the runtime may run, by kind: CPU time of the thread that makes the call,
// spent in script code (time inside the runtime's own functions counts an eighth, as their work was
// never the script's instructions). The defaults are what the default instruction budget of
// 2·10^8 instructions took with a count hook on the cheapest instructions (0.75 s for an empty loop,
// up to 6 s for code that allocates), rounded up for loading and `Initialize`.
struct CallDeadlines {
  std::chrono::milliseconds load{2000};
  std::chrono::milliseconds initialize{2000};
  std::chrono::milliseconds update{1000};
  std::chrono::milliseconds host{1000};

  static constexpr std::int64_t kDefaultBudget = 200'000'000;
  static constexpr std::chrono::milliseconds kLeast{250};

  // The defaults scaled to an instruction budget (a host that gives half the instructions gets half
  // the time), none below 250 ms: a small budget still lets a script reach its memory cap or finish
  // a short burst of work on a loaded machine.
  static constexpr CallDeadlines ForBudget(std::int64_t instructions) {
    const CallDeadlines full;
    auto scaled = [instructions](std::chrono::milliseconds d) {
      const double share = static_cast<double>(instructions) / static_cast<double>(kDefaultBudget);
      const auto ms = static_cast<std::int64_t>(static_cast<double>(d.count()) * share);
      return std::max(kLeast, std::chrono::milliseconds(ms));
    };
    return {scaled(full.load), scaled(full.initialize), scaled(full.update), scaled(full.host)};
  }

  constexpr std::chrono::milliseconds Of(CallKind kind) const {
    switch (kind) {
      case CallKind::Load:
        return load;
      case CallKind::Initialize:
        return initialize;
      case CallKind::Update:
        return update;
      case CallKind::Host:
        break;
    }
    return host;
  }
};

struct ScriptLimits {
  // The budget of counted work one call from the runtime may do: the matching steps of the pattern
  // functions and the collections a script asks for are charged in instructions (the script's calls
  // back into the runtime and the script functions those call count against the same call). It also
  // scales the deadlines below, and names the budget in the error of a call that passes either.
  std::int64_t instructions = CallDeadlines::kDefaultBudget;
  // Bytes the host's scripts may hold together.
  std::size_t memory = std::size_t{512} << 20;
  // How long each kind of call may run.
  CallDeadlines deadlines = CallDeadlines::ForBudget(instructions);
};

}  // namespace glimmora::script
