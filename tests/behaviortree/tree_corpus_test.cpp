#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "fuzz/behavior_tree_harness.h"

namespace glimmora::behaviortree {
namespace {

const std::filesystem::path& Corpus() {
  static const std::filesystem::path corpus =
      std::filesystem::path(GLIMMORA_TEST_DATA) / "corpus" / "behaviortree";
  return corpus;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool Runs(const std::string& text) {
  return fuzz::LoadAndRunTree(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(TreeCorpus, EverySeedLoadsAndRunsOrIsRefused) {
  const std::map<std::string, bool> expected{
      {"self_check.json", true},      {"every_node.json", true},   {"unbounded_repeat.json", true},
      {"shared_subtrees.json", true}, {"loop.json", false},        {"truncated.json", false},
      {"wrong_kinds.json", false},    {"unknown_name.json", false}};
  size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Corpus())) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const bool ran = Runs(Read(entry.path()));
    if (auto found = expected.find(name); found != expected.end()) {
      EXPECT_EQ(ran, found->second);
      ++seen;
    }
  }
  EXPECT_EQ(seen, expected.size());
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
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = text;
    for (int edit = 0; edit < 3; ++edit) {
      const size_t at = random() % damaged.size();
      const size_t cut = random() % 6;
      damaged.replace(at, cut, pieces[random() % std::size(pieces)]);
    }
    Runs(damaged);
  }
}

}  // namespace
}  // namespace glimmora::behaviortree
