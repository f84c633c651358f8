// Every example of the demo (scripts/demo) rendered by `glimmora render` twice, drawing only the
// passes that change the picture and with every pass drawn as the layers and effects hand it
// (--all-passes), the camera picture at the host's size: the frames agree within 1 in every channel.
// An example whose frames differ from one run to the next whatever the passes (it follows the wall
// clock) is run once more each way to tell.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = GLIMMORA_EXAMPLES_DIR;
const fs::path kProject = kExamples.parent_path();

struct Example {
  std::string name;
  std::vector<std::string> args;  // of glimmora render, but the output folder
};

// The words of a shell line: blanks part them, double and single quotes group them; $PWD is the
// project folder.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (quote == '"' && line.compare(i, 4, "$PWD") == 0) {
        word += kProject.string();
        i += 3;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// The demo's `render NAME PACKAGE RECORDING [HOST ARGS...]` lines, as its render function runs them.
std::vector<Example> DemoExamples() {
  std::ifstream demo(kProject / "scripts/demo");
  std::vector<Example> examples;
  std::string line, joined;
  while (std::getline(demo, line)) {
    joined += line;
    if (!joined.empty() && joined.back() == '\\') {
      joined.pop_back();
      continue;
    }
    std::vector<std::string> words = Words(joined);
    joined.clear();
    if (words.size() < 4 || words[0] != "render") continue;
    Example example{words[1], {}};
    const fs::path recording = kExamples / "recordings" / words[3];
    if (words[2] != "-") example.args = {"--package", (kExamples / words[2]).string()};
    for (const std::string& arg :
         {std::string("--frames"), (recording / "frames").string(), std::string("--points"),
          (recording / "point.txt").string(), std::string("--size"), std::string("180x320"),
          std::string("--debug-points")})
      example.args.push_back(arg);
    if (fs::is_directory(recording / "masks")) {
      example.args.push_back("--hair-masks");
      example.args.push_back((recording / "masks").string());
    }
    // The demo runs from the checkout: its relative paths (a host file) name files there.
    for (size_t i = 4; i < words.size(); ++i)
      example.args.push_back(words[i].rfind("examples/", 0) == 0 ? (kProject / words[i]).string() : words[i]);
    examples.push_back(std::move(example));
  }
  return examples;
}

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Renders into `out`; true when the host succeeded.
bool Render(const Example& example, const fs::path& out, bool all_passes) {
  std::string command = std::string("'") + GLIMMORA_HOST + "' render";
  for (const std::string& arg : example.args) command += " " + Quoted(arg);
  command += " --out " + Quoted(out.string());
  if (all_passes) command += " --all-passes";
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The largest difference of a channel over the frames of two folders, or -1 when their frames do not
// pair up.
int LargestDifference(const fs::path& a, const fs::path& b) {
  int largest = 0;
  int frames = 0;
  for (const auto& entry : fs::directory_iterator(a)) {
    if (entry.path().extension() != ".png") continue;
    const std::optional<gpu::Image> one = gpu::LoadImageFile(entry.path().string());
    const std::optional<gpu::Image> two = gpu::LoadImageFile((b / entry.path().filename()).string());
    if (!one || !two || one->width != two->width || one->height != two->height ||
        one->pixels.size() != two->pixels.size())
      return -1;
    for (size_t i = 0; i < one->pixels.size(); ++i)
      largest = std::max(largest, std::abs(int{one->pixels[i]} - int{two->pixels[i]}));
    ++frames;
  }
  return frames > 0 ? largest : -1;
}

struct Outcome {
  std::string name;
  bool rendered = false;
  int difference = -1;
  // An example that follows the wall clock: two runs of the same kind differ.
  bool unsteady = false;
};

Outcome Compare(const Example& example, const fs::path& folder) {
  Outcome outcome{example.name};
  const fs::path economy = folder / (example.name + "-economy"), every = folder / (example.name + "-every");
  outcome.rendered = Render(example, economy, false) && Render(example, every, true);
  if (!outcome.rendered) return outcome;
  outcome.difference = LargestDifference(economy, every);
  if (outcome.difference <= 1) return outcome;
  // Once more each way: any pairing within 1 passes; runs of one kind that differ tell a clock.
  const fs::path economy2 = folder / (example.name + "-economy2"),
                 every2 = folder / (example.name + "-every2");
  if (!Render(example, economy2, false) || !Render(example, every2, true)) return outcome;
  for (const auto& [a, b] :
       {std::pair{economy, every2}, std::pair{economy2, every}, std::pair{economy2, every2}})
    outcome.difference = std::min(outcome.difference, LargestDifference(a, b));
  outcome.unsteady = LargestDifference(economy, economy2) > 1 || LargestDifference(every, every2) > 1;
  return outcome;
}

// The examples are compared in shards, each a test of its own (its own time limit, and the shards
// run side by side under ctest): example i is in shard i mod kShards.
constexpr size_t kShards = 4;

TEST(PassEconomyExamples, TheDemoRenderLinesAreFound) {
  EXPECT_GT(DemoExamples().size(), 30u) << "the demo's render lines were not found";
}

class PassEconomyShard : public ::testing::TestWithParam<size_t> {};

TEST_P(PassEconomyShard, EveryDemoExampleDrawsTheSamePicturesWithEveryPassDrawn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the examples' frames");
  const std::vector<Example> all = DemoExamples();
  ASSERT_FALSE(all.empty()) << "the demo's render lines were not found";
  std::vector<Example> examples;
  for (size_t i = GetParam(); i < all.size(); i += kShards) examples.push_back(all[i]);
  testing::TempDir folder;
  std::vector<Outcome> outcomes;
  // Two hosts at a time in each shard: each draws on a context of its own.
  constexpr size_t kAtOnce = 2;
  for (size_t first = 0; first < examples.size(); first += kAtOnce) {
    std::vector<std::future<Outcome>> running;
    for (size_t i = first; i < std::min(first + kAtOnce, examples.size()); ++i)
      running.push_back(std::async(std::launch::async, Compare, std::cref(examples[i]), folder.path()));
    for (auto& run : running) outcomes.push_back(run.get());
  }
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.name);
    EXPECT_TRUE(outcome.rendered);
    if (outcome.difference > 1 && outcome.unsteady) {
      std::printf("%s: its frames differ from one run to the next whatever the passes; not compared\n",
                  outcome.name.c_str());
      continue;
    }
    EXPECT_GE(outcome.difference, 0) << "the two renders' frames do not pair up";
    EXPECT_LE(outcome.difference, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, PassEconomyShard, ::testing::Range(size_t{0}, kShards));

}  // namespace
}  // namespace glimmora::host
