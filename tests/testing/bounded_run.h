#pragma once
// Bounds for the tests of hostile inputs: such a test fails on a hang, never on speed, and checks
// that nothing it fed held more memory than a host can spare.
//
//   testing::FinishWithin(std::chrono::seconds(120), [&] { ... });  // fails the run if it hangs
//   EXPECT_LT(testing::PeakResidentBytes(), testing::kMostHostileBytes);
#include <chrono>
#include <cstddef>
#include <functional>

namespace glimmora::testing {

// Runs `work` on this thread; should it still run after `limit`, the test executable says so on
// stderr and ends with a failure (a hang cannot be undone from inside the process).
void FinishWithin(std::chrono::seconds limit, const std::function<void()>& work);

// The most memory any hostile input may make the process hold.
inline constexpr std::size_t kMostHostileBytes = std::size_t{512} << 20;

// The largest resident size the process has had so far, or 0 where it is not measured: under the
// address sanitizer, whose shadow memory and quarantine say nothing about what the code holds.
std::size_t PeakResidentBytes();

// The largest resident size of the child processes waited for so far, measured as above.
std::size_t PeakChildResidentBytes();

// The largest resident size since the last ResetPeakResident (or the start), measured as above: for
// a bound on what one piece of work held, in a process whose earlier tests held more.
void ResetPeakResident();
std::size_t PeakResidentSinceReset();
// The resident size now, measured as above.
std::size_t ResidentBytes();

}  // namespace glimmora::testing
