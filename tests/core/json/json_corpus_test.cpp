// The JSON reader's fuzz seeds, replayed through the fuzz harness: none may crash or leak.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/value_names.h"
#include "fuzz/json_harness.h"

namespace glimmora::core {
namespace {

TEST(JsonCorpus, EverySeedReadsWithoutHarm) {
  const std::filesystem::path corpus = std::filesystem::path(GLIMMORA_TEST_DATA) / "corpus" / "json";
  ASSERT_TRUE(std::filesystem::is_directory(corpus));
  std::size_t files = 0, read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    read += fuzz::ReadJson(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++files;
  }
  EXPECT_GT(files, 0u);
  EXPECT_LT(read, files);  // the seeds hold text that is not JSON as well
}

}  // namespace
}  // namespace glimmora::core
