#pragma once
// Replaying a fuzz target's seed corpus in a plain test: every seed runs through the harness, and
// the seeds named in `expected` must give the outcome listed (each of them must be present).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace glimmora::testing {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The corpus folder of that name below the test data.
inline std::filesystem::path SeedCorpus(const std::string& name) {
  return std::filesystem::path(GLIMMORA_TEST_DATA) / "corpus" / name;
}

inline void ExpectSeedOutcomes(const std::filesystem::path& folder,
                               const std::map<std::string, bool>& expected,
                               const std::function<bool(const std::string&)>& run) {
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const bool outcome = run(ReadWholeFile(entry.path()));
    if (auto found = expected.find(name); found != expected.end()) {
      EXPECT_EQ(outcome, found->second);
      ++seen;
    }
  }
  EXPECT_EQ(seen, expected.size());
}

}  // namespace glimmora::testing
