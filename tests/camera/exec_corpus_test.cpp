// The Exec seeds replayed through the fuzz harness, then cut short and damaged: each parses and runs
// or is refused, and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "fuzz/exec_command_harness.h"
#include "testing/seed_corpus.h"

namespace glimmora::camera {
namespace {

// Runs stored command texts through the fuzz harness's ParseAndExec, first whole against a table
// of expected outcomes, then as prefixes and random edits of one seed. The damaged runs ignore the
// answer, so they fail only if the process does.
std::filesystem::path Corpus() {
  return testing::SeedCorpus("exec");
}

bool Runs(const std::string& text) {
  return fuzz::ParseAndExec(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(ExecCorpus, EverySeedRunsOrIsRefused) {
  // True means the command ran, false that it was refused.
  const std::map<std::string, bool> expected{
      {"filter_strength.txt", true}, {"facelift_level.txt", true}, {"makeup.txt", true},
      {"push_response.txt", true},   {"user_call.txt", true},      {"initialize.txt", true},
      {"exec_in_exec.txt", true},    {"unbalanced.txt", false},    {"trailing.txt", false},
      {"nested.txt", false},         {"nil_argument.txt", false},  {"not_a_call.txt", false}};
  testing::ExpectSeedOutcomes(Corpus(), expected, Runs);
}

TEST(ExecCorpus, CutShortAndDamagedCommandsRunOrAreRefused) {
  const std::string text = testing::ReadWholeFile(Corpus() / "facelift_level.txt");
  ASSERT_FALSE(text.empty());
  // Takes in the empty text and stops one character short of the whole seed.
  for (std::size_t length = 0; length < text.size(); ++length) Runs(text.substr(0, length));
  const std::string pieces[] = {"(", ")", ",", "\"", "'", "\\", "nil", "x", "1e400", "-", "true", "\n"};
  std::mt19937 random(20261231);
  for (int round = 0; round < 200; ++round) {
    std::string damaged = text;
    for (int edit = 0; edit < 2; ++edit) {
      // Each edit removes at most three characters and inserts at least one, so the string never
      // becomes empty and the modulus is never zero.
      const std::size_t at = random() % damaged.size();
      damaged.replace(at, random() % 4, pieces[random() % std::size(pieces)]);
    }
    Runs(damaged);
  }
}

}  // namespace
}  // namespace glimmora::camera
