// What a hostile host or package hands the camera entry and is refused with its reason: entry files
// (a package's config, a makeup config) that link out of their folder, makeup configs that are no
// object or whose parts are of the wrong kinds or too many, and face-lift levels that are no numbers
// (taken at the ends of their range when they are numbers past it).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "entries_fixture.h"
#include "platform/gpu/image.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

namespace fs = std::filesystem;
using entry_testing::StartedEntryTest;

// A makeup config of `parts` parts, each an overlay of the same small picture.
std::string MakeupConfig(int parts, const std::string& extra = "") {
  // `extra` lands at the end of each part, after the regular keys. A test can therefore pass a key
  // that is already there, such as imageScale, and count on the later value replacing the good
  // one.
  std::string list;
  for (int i = 0; i < parts; ++i)
    list += std::string(i ? "," : "") + R"({"enable": true, "name": "part)" + std::to_string(i) +
            R"(", "tag": "NORMAL", "imagePath": "dot.png", "position": [0, 0], "imageScale": 2,
               "original_image_size": [8.0, 8.0], "zPosition": 0)" +
            extra + "}";
  return R"({"version": "3.0", "faceMorph": {"makeups": [)" + list + "]}}";
}

class HostileEntries : public StartedEntryTest {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "makeup");
    // The parts name their picture as plain "dot.png", so it has to lie beside the configs in the
    // makeup folder. Without it the config at the bound of 256 parts could fail for a reason that
    // has nothing to do with its size.
    ASSERT_TRUE(gpu::WritePng(dir / "makeup/dot.png", gpu::MakeImage(8, 8, 4, 200)));
  }
  value::Value Makeup(const std::string& path) {
    return Call("SetMakeupForType", {value::Int(2), value::Value(path)});
  }
  // The test framework builds a new fixture for each test, so each one starts with an empty
  // folder.
  testing::TempDir dir;
};

TEST_F(HostileEntries, EntryFilesThatLinkOutOfTheirFolderAreRefusedBeforeTheyAreRead) {
  Start();
  // Both targets are well-formed files, so a refusal can come only from where the links lead, not
  // from what the files hold.
  dir.Write("outside/config.json", R"({"version": 1})");
  dir.Write("outside/makeup.json", MakeupConfig(1));
  fs::create_directories(dir.path() / "package");
  fs::create_symlink(dir / "outside/config.json", dir / "package/config.json");
  fs::create_symlink(dir / "outside/makeup.json", dir / "makeup/linked.json");
  const std::string config = dir / "package/config.json";
  EXPECT_EQ(Call("GlimmoraLoadResource", {value::Value(config)}), value::Bool(false));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "GlimmoraLoadResource " + config + " not exist (it leads out of its folder)"));
  EXPECT_EQ(Makeup(dir / "makeup/linked.json"), value::Bool(false));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the makeup config " + (dir / "makeup/linked.json") +
                                                         " is refused: it leads out"));

  // A link that stays inside its folder is followed.
  dir.Write("inside/real.json", R"({"version": 1})");
  fs::create_symlink(dir / "inside/real.json", dir / "inside/config.json");
  // The refusals above logged the same phrases that are now expected to be absent.
  log.Clear();
  // The answer is left unchecked, as this tiny config says nothing about a complete package; what
  // counts is that neither refusal text appears.
  Call("GlimmoraLoadResource", {value::Value(dir / "inside/config.json")});
  EXPECT_FALSE(log.Contains("leads out"));
  EXPECT_FALSE(log.Contains(" not exist"));
}

TEST_F(HostileEntries, MakeupConfigsOfTheWrongShapeOrTooManyPartsAreRefusedWithTheirReasons) {
  Start();
  struct Case {
    const char* name;
    std::string json;
    const char* reason;
  };
  // Each case has one fault and the text its log line must contain. Parts are counted from 1 in
  // these messages, so the first entry of [1, 2] is reported as part 1.
  const Case cases[] = {
      {"a list", "[1, 2, 3]", "is a JSON array, not an object of makeup keys"},
      {"parts that are numbers", R"({"faceMorph": {"makeups": [1, 2]}})",
       "part 1 is an integer, not a record"},
      {"a scale that is a text", MakeupConfig(1, R"(, "imageScale": "large")"),
       "part 1: imageScale is a string, not a number"},
      {"a position of texts", MakeupConfig(1, R"(, "position": ["left", 0])"),
       "part 1: position is not a list of numbers"},
      {"257 parts", MakeupConfig(257), "holds 257 makeup parts, more than the 256 a makeup config takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The cases all reuse one path, so the entry has to read the file again on each call; an
    // answer remembered by path would give the wrong reason.
    EXPECT_EQ(Makeup(dir.Write("makeup/config.json", c.json)), value::Bool(false));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.reason)) << c.reason;
  }
  log.Clear();
  // The limit is inclusive: 256 parts load, and 257 are refused in the case above.
  EXPECT_EQ(Makeup(dir.Write("makeup/config.json", MakeupConfig(256))), value::Bool(true)) << "at the bound";
  EXPECT_FALSE(log.Contains("more than the 256"));
}

TEST_F(HostileEntries, FaceLiftLevelsThatAreNoNumbersAreRefusedAndHugeOnesAreTakenAtTheirEnds) {
  Start();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    value::Values args;
    const char* reason;
  };
  // The reason names the first argument at fault, counting from 1: with a single level that is the
  // missing second one, and with three texts it is the first. NaN has the type of a number and so
  // needs the separate check for finite values.
  const Case cases[] = {
      {"one level", {value::Int(80)}, "SetFaceliftLevel: argument 2 is missing, a level is a number"},
      {"texts",
       {value::Value("eye"), value::Value("face"), value::Value("chin")},
       "SetFaceliftLevel: argument 1 is a string, a level is a number"},
      {"not a number", {value::Num(nan), value::Int(0), value::Int(0)}, "argument 1 is not a finite number"},
      {"a nose of text",
       {value::Int(1), value::Int(1), value::Int(1), value::Value("n"), value::Int(0), value::Bool(true)},
       "argument 4 is a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_EQ(Call("SetFaceliftLevel", c.args), value::Bool(false));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.reason)) << c.reason;
    // A refused call must stop before either face-lift path is taken, so that no part of the
    // levels is applied.
    EXPECT_FALSE(log.Contains("hit new facelift") || log.Contains("hit old facelift"));
  }
  log.Clear();
  // Huge but finite numbers are clamped instead of refused, and the log shows each range: 1e308
  // becomes 100, -1e308 in the second place becomes 0, and -1e300 in the fifth becomes -100, since
  // that level may be negative. The 5 lies within its range and passes unchanged.
  EXPECT_EQ(Call("SetFaceliftLevel", {value::Num(1e308), value::Num(-1e308), value::Int(5), value::Num(1e300),
                                      value::Num(-1e300), value::Bool(true)}),
            value::Bool(true));
  EXPECT_TRUE(log.Contains("SetFaceliftLevel 100.000000 0.000000 5.000000 100.000000 -100.000000"));
  // The entry for a single type makes the same check under its own name; here the level is the
  // second argument, after the type.
  EXPECT_EQ(Call("SetFaceliftLevelforType", {value::Int(1), value::Value("much"), value::Int(0)}),
            value::Bool(false));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SetFaceliftLevelforType: argument 2 is a string"));
}

}  // namespace
}  // namespace glimmora::camera
