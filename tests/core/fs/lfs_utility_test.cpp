#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fs/lfs_utility.h"
#include "core/value_names.h"

namespace glimmora::core::lfs {
namespace {
namespace fs = std::filesystem;

TEST(Lfs, Dirname) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/c", "a/b/"}, {"a/b/", "a/"}, {"/a", "/"}, {"/", "/"}, {"a", "a"}, {"/x/y", "/x/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(dirname(in), out) << in;
}

class LfsDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("glimmora_lfs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    previous = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(root);
  }
  fs::path root, previous;
};

TEST_F(LfsDirs, TheListingHoldsEveryNameWithTheDotsAndTheStatusFollowsLinks) {
  fs::create_directories(root / "folder/inner");
  { std::ofstream(root / "folder/file.lua") << "x"; }
  fs::create_directory_symlink(root / "folder/inner", root / "folder/link");
  std::vector<std::string> names = dir((root / "folder").string()).value_or(std::vector<std::string>{});
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "file.lua", "inner", "link"}));
  EXPECT_FALSE(dir((root / "folder/file.lua").string())) << "a file is no folder";
  EXPECT_FALSE(dir((root / "missing").string()));

  const std::optional<Status> inner = status((root / "folder/inner").string());
  const std::optional<Status> link = status((root / "folder/link").string());
  const std::optional<Status> file = status((root / "folder/file.lua").string());
  ASSERT_TRUE(inner && link && file);
  EXPECT_EQ(inner->mode, "directory");
  EXPECT_EQ(link->mode, "directory");
  EXPECT_EQ(file->mode, "file");
  EXPECT_EQ(std::pair(link->device, link->file), std::pair(inner->device, inner->file)) << "one folder";
  EXPECT_NE(file->file, inner->file);
  EXPECT_FALSE(status((root / "missing").string()));
}

TEST_F(LfsDirs, MakesEveryMissingParent) {
  const std::string deep = (root / "x/y/z").string();
  EXPECT_TRUE(rmkdir(deep).ok);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(attributes(deep), "directory");
  EXPECT_TRUE(rmkdir(deep).ok);  // existing: true, nothing made
}

TEST_F(LfsDirs, RelativePathWithMissingFirstComponent) {
  // The parent of a single relative name is the current folder, so "a/b" can be made.
  MakeResult made = rmkdir("a/b");
  EXPECT_TRUE(made.ok) << made.message;
  EXPECT_TRUE(fs::is_directory(root / "a/b"));
  EXPECT_TRUE(exists("a/b"));
  EXPECT_FALSE(exists("a/c"));
}

TEST_F(LfsDirs, FailureUnderAFileCarriesTheChain) {
  std::FILE* f = std::fopen((root / "file").c_str(), "w");
  std::fclose(f);
  EXPECT_EQ(attributes((root / "file").string()), "file");
  MakeResult made = rmkdir((root / "file/sub").string());
  EXPECT_FALSE(made.ok);
  EXPECT_FALSE(made.message.empty());
}

}  // namespace
}  // namespace glimmora::core::lfs
