/*
 * Puts tree files through the fuzz harness's load and run, first as stored, then cut short and
 * then with random damage. The stored seeds have a fixed outcome each; the results for cut and
 * damaged text are ignored, so there the run has only to come through.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "fuzz/behavior_tree_harness.h"
#include "testing/seed_corpus.h"

namespace glimmora::behaviortree {
namespace {

std::filesystem::path Corpus() {
  return testing::SeedCorpus("behaviortree");
}

std::string Read(const std::filesystem::path& path) {
  return testing::ReadWholeFile(path);
}

bool Runs(const std::string& text) {
  return fuzz::LoadAndRunTree(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(TreeCorpus, EverySeedLoadsAndRunsOrIsRefused) {
  const std::map<std::string, bool> expected{
      {"self_check.json", true},      {"every_node.json", true},   {"unbounded_repeat.json", true},
      {"shared_subtrees.json", true}, {"loop.json", false},        {"truncated.json", false},
      {"wrong_kinds.json", false},    {"unknown_name.json", false}};
  testing::ExpectSeedOutcomes(Corpus(), expected, Runs);
}

TEST(TreeCorpus, EveryTruncationLoadsAndRunsOrIsRefused) {
  const std::string text = Read(Corpus() / "every_node.json");
  ASSERT_FALSE(text.empty());
  for (size_t length = 0; length < text.size(); length += 3) Runs(text.substr(0, length));
}

TEST(TreeCorpus, DamagedFilesLoadAndRunOrAreRefused) {
  const std::string text = Read(Corpus() / "every_node.json");
  ASSERT_FALSE(text.empty());
  // The mutations that reshape a tree: keys renamed, references redirected, kinds changed.
  const std::string pieces[] = {"\"a\"", "\"top\"", "\"inv\"", "[]", "{}", "1", "-1", "\"", ",", "null"};
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = text;
    for (int edit = 0; edit < 3; ++edit) {
      // The size is not zero here: the text starts non-empty and each piece puts in at least one
      // character. A cut of 0 only inserts, and a cut past the end is shortened by replace.
      const size_t at = random() % damaged.size();
      const size_t cut = random() % 6;
      damaged.replace(at, cut, pieces[random() % std::size(pieces)]);
    }
    Runs(damaged);
  }
}

}  // namespace
}  // namespace glimmora::behaviortree
