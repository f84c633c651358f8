/*
 * Sorts module specs into the orders that start-up, package loads, unloads and frames follow, and
 * tells why a further spec cannot join them. The schedule keeps the caller's pointers, so the
 * specs must outlive it. ScheduleOf does not test for clashes itself: WhyNotScheduled finds them
 * for a single spec, and the declared modules are checked at compile time.
 */
#include "feature/module_schedule.h"

#include <algorithm>
#include <cctype>

namespace glimmora::feature {
namespace {

static_assert(DeclaredModulesFit(), "two declared feature modules share a slot or a place in an order");

std::vector<const ModuleSpec*> Sorted(std::vector<const ModuleSpec*> specs, int ModuleSpec::*place) {
  std::stable_sort(specs.begin(), specs.end(),
                   [place](const ModuleSpec* a, const ModuleSpec* b) { return a->*place < b->*place; });
  return specs;
}

template <class Keep>
std::vector<const ModuleSpec*> Where(const std::vector<const ModuleSpec*>& specs, Keep keep) {
  std::vector<const ModuleSpec*> kept;
  std::copy_if(specs.begin(), specs.end(), std::back_inserter(kept), keep);
  return kept;
}

// The casts are needed because tolower is undefined for a negative char, which a byte above 127
// can be.
bool SameLetter(char x, char y) {
  return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
}

// The two names differ at most in case and in one letter left out, added or changed, or in two
// neighbouring letters swapped.
bool NearlyTheSame(std::string_view a, std::string_view b) {
  // From here a is the shorter name, so a surplus letter can only be in b.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && SameLetter(a[i], b[i])) ++i;
  // All of a matches, so b is equal but for case or has one letter more at its end, as "filter"
  // and "filters".
  if (i == a.size()) return true;
  // Skips the surplus letter of b: "filter" and "fillter" part at i = 3, and "ter" then matches
  // "ter".
  if (a.size() < b.size()) return std::equal(a.begin() + i, a.end(), b.begin() + i + 1, b.end(), SameLetter);
  // One letter changed, or two neighbours swapped.
  if (std::equal(a.begin() + i + 1, a.end(), b.begin() + i + 1, b.end(), SameLetter)) return true;
  // For "filter" and "fitler" i is 2: l and t match crosswise, and the rest, "er", is equal. The
  // size test comes first because i may be the last letter.
  return i + 1 < a.size() && SameLetter(a[i], b[i + 1]) && SameLetter(a[i + 1], b[i]) &&
         std::equal(a.begin() + i + 2, a.end(), b.begin() + i + 2, b.end(), SameLetter);
}

std::string Quoted(std::string_view slot) {
  return "'" + std::string(slot) + "'";
}

}  // namespace

ModuleSchedule ScheduleOf(const std::vector<const ModuleSpec*>& specs) {
  ModuleSchedule schedule;
  schedule.start = Sorted(specs, &ModuleSpec::startPlace);
  const auto loading = [&](LoadStep step) {
    return Sorted(Where(specs, [step](const ModuleSpec* spec) { return spec->load == step; }),
                  &ModuleSpec::loadPlace);
  };
  schedule.loadChain = loading(LoadStep::Chain);
  schedule.afterChain = loading(LoadStep::AfterChain);
  schedule.release = Sorted(Where(specs, [](const ModuleSpec* spec) { return spec->releasePlace != 0; }),
                            &ModuleSpec::releasePlace);
  // Phase 0 is None, so its list stays empty and modules that do not update are in no phase.
  for (std::size_t phase = 1; phase < kUpdatePhaseCount; ++phase)
    schedule.phases[phase] = Sorted(
        Where(specs,
              [phase](const ModuleSpec* spec) { return static_cast<std::size_t>(spec->phase) == phase; }),
        &ModuleSpec::updatePlace);
  return schedule;
}

std::string WhyNotScheduled(const ModuleSpec& spec, const std::vector<const ModuleSpec*>& others) {
  if (spec.slot.empty()) return "a feature module needs a slot name";
  for (const ModuleSpec* other : others) {
    // Must precede the near match, which is also true for equal names and would call a taken slot
    // misspelt.
    if (other->slot == spec.slot) return "the slot " + Quoted(spec.slot) + " is taken";
    if (NearlyTheSame(other->slot, spec.slot))
      return "the slot " + Quoted(spec.slot) + " is no slot: is it " + Quoted(other->slot) + " misspelt?";
  }
  // Runs after all the slot tests, so a name clash is reported before a place clash. Places clash
  // only within one order: kSticker and kVideoEffects both have loadPlace 10, but in different
  // load steps. Start-up has no exemption for 0, so two specs that leave startPlace unset clash.
  for (const ModuleSpec* other : others)
    if (const std::string_view order = SharedPlace(spec, *other); !order.empty())
      return "the module " + Quoted(spec.slot) + " takes the place of " + Quoted(other->slot) + " in the " +
             std::string(order) + " order: each place in an order is one module's";
  return "";
}

}  // namespace glimmora::feature
