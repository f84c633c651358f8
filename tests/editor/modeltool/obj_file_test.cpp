// The OBJ geometry text and file: the vertex and triangle lines, the number form, and a path that
// cannot be opened.
#include "editor/modeltool/obj_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::editor::modeltool {
namespace {

using Indices = std::optional<std::vector<std::uint32_t>>;

TEST(ObjFile, VerticesAndTrianglesAreWrittenAsLines) {
  struct Case {
    const char* what;
    std::vector<maths::vector3> positions;
    Indices indices;
    const char* text;
  };
  // With the indices 2, 1, 0, 0 the first three make "f 3 2 1" and the fourth is dropped. That
  // case has a single vertex, so indices are not checked against the number of positions.
  const Case cases[] = {
      {"one triangle",
       {{0.5f, 1, -2}, {0, 0, 0}, {3, 4, 5}},
       std::vector<std::uint32_t>{0, 1, 2},
       "v 0.5 1 -2\nv 0 0 0\nv 3 4 5\nf 1 2 3\n"},
      {"no index data", {{1, 2, 3}}, std::nullopt, "v 1 2 3\n"},
      {"an incomplete group left out",
       {{0, 0, 0}},
       std::vector<std::uint32_t>{2, 1, 0, 0},
       "v 0 0 0\nf 3 2 1\n"},
      {"single-precision values",
       {{0.1f, 0.25f, 65536.5f}},
       std::nullopt,
       "v 0.10000000149012 0.25 65536.5\n"},
      {"nothing", {}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendObj(out, c.positions, c.indices);
    EXPECT_EQ(out, c.text) << c.what;
  }
}

// 1e13 has fourteen digits and is written out; 1e14 has fifteen and takes an exponent, as do
// numbers below 0.0001. 0.1f widened to double is 0.100000001490116..., which rounds to
// 0.10000000149012.
TEST(ObjFile, NumbersTakeTheShortestFormOfFourteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.00001, "1e-05"}, {0.0001, "0.0001"},         {static_cast<double>(0.1f), "0.10000000149012"},
      {-2, "-2"},         {1e13, "10000000000000"},   {1e14, "1e+14"},
      {0.5, "0.5"},       {123456.789, "123456.789"}, {0, "0"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(NumberForm(number), text) << number;
}

TEST(ObjFile, AFileIsReplacedAndAnUnopenablePathIsLogged) {
  // "testing" means glimmora::testing here. Including the model tool's fixture would bring in a
  // nearer namespace of that name and hide it.
  testing::TempDir folder;
  // The longer old text would leave a tail behind if the file were overwritten without being
  // truncated.
  const std::string path = folder.Write("m.obj", "old contents that are longer than the new ones\n");
  ASSERT_TRUE(SaveObj(path, {{1, 2, 3}}, std::nullopt));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "v 1 2 3\n");

  corelib::LogCapture log;
  // SaveObj does not create parent folders, so the open fails and the system's reason ends up in
  // the log line.
  const std::string missing = folder / "no/such/folder/m.obj";
  EXPECT_FALSE(SaveObj(missing, {{1, 2, 3}}, std::nullopt));
  EXPECT_TRUE(log.Contains("open file " + missing + " failed as No such file or directory"));
}

}  // namespace
}  // namespace glimmora::editor::modeltool
