// The neural-network module: descriptions and weight files read or refused (one logged error naming
// the file), and forward passes against what the layers' sums give by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/nnmodule/net.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::nnmodule {
namespace {

// 2 inputs -> dense 3 -> ReLU, plus a second dense 3 of the input, added.
constexpr const char* kTwoBranches =
    "nnet 1\n"
    "# a comment\n"
    "Input in data 2\n"
    "\n"
    "InnerProduct fc1 data hidden 3   # trailing comment\n"
    "ReLU relu hidden positive\n"
    "InnerProduct fc2 data side 3\n"
    "Add add positive side out\n";

// Packs the values as raw 4-byte floats in memory order, with no header or count, so the 18
// weights become 72 bytes. The empty check keeps memcpy from being handed the pointer of an empty
// vector, which may be null.
std::string Floats(const std::vector<float>& values) {
  std::string bytes(values.size() * 4, '\0');
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// fc1: rows (1, 0), (0, 1), (1, -1), bias (0, 0, -10); fc2: rows (2, 0), (0, 2), (0, 0), bias (1, 1, 1).
const std::vector<float> kWeights = {1, 0, 0, 1, 1, -1, 0, 0, -10, 2, 0, 0, 2, 0, 0, 1, 1, 1};

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override { files.SetRoot("docs:", dir.path().string()); }
  // Writes the file into the test's own directory and answers its name under the root that SetUp
  // gave, so a call can stand directly inside LoadParam or LoadModel.
  std::string Put(const std::string& name, const std::string& contents) {
    dir.Write(name, contents);
    return "docs:" + name;
  }

  // Declared before files, because members are initialised in this order and files is fetched
  // through it.
  runtime::Runtime& runtime = runtime::Current();
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  ::glimmora::testing::TempDir dir;
};

TEST_F(NetTest, AForwardPassGivesTheLayersSums) {
  Net net(files);
  ASSERT_TRUE(net.LoadParam(Put("n.proto", kTwoBranches)));
  // The description has to come first, since it fixes how many floats the weight file must hold:
  // each dense layer takes 2 x 3 weights and 3 biases, so the two need 9 + 9 = 18, in the order
  // the layers are described.
  ASSERT_TRUE(net.LoadModel(Put("n.bin", Floats(kWeights))));
  struct Case {
    std::vector<double> in;
    std::vector<float> out;
  };
  // The added vector is fc2's sums: for (1, 2) they are 2*1+1 = 3, 2*2+1 = 5 and 0+1 = 1. Only the
  // last case lifts fc1's third sum above its bias of -10 (20-5-10 = 5), so ReLU is seen both
  // cutting and passing that value.
  const Case cases[] = {
      {{1, 2}, {1 + 3, 2 + 5, 0 + 1}},      // relu(1, 2, -11) + (3, 5, 1)
      {{-1, 3}, {0 - 1, 3 + 7, 0 + 1}},     // relu(-1, 3, -14) + (-1, 7, 1)
      {{20, 5}, {20 + 41, 5 + 11, 5 + 1}},  // relu(20, 5, 5) + (41, 11, 1)
  };
  // One extractor serves all the cases, so a new input must replace what was computed from the one
  // before.
  Extractor extractor = net.CreateExtractor();
  extractor.SetNumThreads(4);
  EXPECT_EQ(extractor.NumThreads(), 4);
  for (const Case& c : cases) {
    Mat in;
    in.Fill(c.in);
    ASSERT_TRUE(extractor.Input("data", in));
    Mat out;
    ASSERT_TRUE(extractor.Extract("out", out));
    EXPECT_EQ(out.Values(), c.out);
  }
  // The extractor still holds the last input, (20, 5). The blob is read before ReLU: 20, 5 and
  // 20-5-10 = 5.
  Mat hidden;
  ASSERT_TRUE(extractor.Extract("hidden", hidden)) << "any blob can be extracted";
  EXPECT_EQ(hidden.Values(), (std::vector<float>{20, 5, 5}));
}

// Descriptions that break the rules: each refused with one error naming the file, and a network
// that extracts nothing (the output emptied).
TEST_F(NetTest, BrokenDescriptionsAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"an unknown kind", "nnet 1\nInput in data 2\nConvolution c data out 3\n", "unknown kind Convolution"},
      {"no header", "Input in data 2\n", "does not begin"},
      {"an unknown bottom", "nnet 1\nInput in data 2\nReLU r nothing out\n", "which no layer above makes"},
      {"a blob made twice", "nnet 1\nInput in data 2\nReLU r data data\n", "which another layer makes"},
      {"a missing size", "nnet 1\nInput in data\n", "takes 3 fields"},
      {"a size of 0", "nnet 1\nInput in data 0\n", "no size of 1 or more"},
      {"adding different sizes", "nnet 1\nInput a x 2\nInput b y 3\nAdd s x y z\n", "different sizes"},
      {"no layer", "nnet 1\n# nothing\n", "describes no layer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    corelib::LogCapture log;
    Net net(files);
    const std::string path = Put("bad.proto", c.text);
    EXPECT_FALSE(net.LoadParam(path));
    // An assertion rather than an expectation, because the message of a later check reads the
    // first captured line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, path));
    EXPECT_TRUE(log.Contains(c.why)) << log.Lines().front().text;
    // These weights are the right length for kTwoBranches, so the refusal comes from the
    // description that failed to load. The call stands after the log checks, so nothing it logs
    // can upset the count of one.
    EXPECT_FALSE(net.LoadModel(Put("n.bin", Floats(kWeights))));
    // Filled beforehand, so that finding it empty shows Extract cleared it rather than left it
    // untouched.
    Mat out(std::vector<float>{1, 2, 3});
    EXPECT_FALSE(net.CreateExtractor().Extract("out", out));
    EXPECT_TRUE(out.empty());
  }
}

// Weight files of the wrong length are refused, naming the file; the network then extracts nothing.
TEST_F(NetTest, WeightFilesOfTheWrongLengthAreRefused) {
  // Nothing at all, one float short (17) and one too many (19), around the 18 the description asks
  // for.
  for (std::size_t floats : {std::size_t{0}, kWeights.size() - 1, kWeights.size() + 1}) {
    SCOPED_TRACE(floats);
    Net net(files);
    ASSERT_TRUE(net.LoadParam(Put("n.proto", kTwoBranches)));
    std::vector<float> weights(floats, 1.0f);
    corelib::LogCapture log;
    const std::string path = Put("short.bin", Floats(weights));
    EXPECT_FALSE(net.LoadModel(path));
    EXPECT_EQ(log.Count(path), 1u);
    Extractor extractor = net.CreateExtractor();
    Mat in;
    in.Fill(std::vector<double>{1, 2});
    // Input depends on the description alone and is accepted without weights; the failure shows
    // only at Extract.
    EXPECT_TRUE(extractor.Input("data", in));
    Mat out(std::vector<float>{7});
    EXPECT_FALSE(extractor.Extract("out", out));
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(NetTest, MissingFilesAreNamed) {
  Net net(files);
  corelib::LogCapture log;
  EXPECT_FALSE(net.LoadParam("docs:none.proto"));
  EXPECT_EQ(log.Count("docs:none.proto"), 1u);
  // The same network takes a good description after the failed load, so the next refusal can only
  // come from the missing weight file.
  ASSERT_TRUE(net.LoadParam(Put("n.proto", kTwoBranches)));
  EXPECT_FALSE(net.LoadModel("docs:none.bin"));
  EXPECT_EQ(log.Count("docs:none.bin"), 1u);
}

// Inputs are checked by blob and size; an extraction whose input was never given answers nothing.
TEST_F(NetTest, InputsAreCheckedByBlobAndSize) {
  Net net(files);
  ASSERT_TRUE(net.LoadParam(Put("n.proto", kTwoBranches)));
  ASSERT_TRUE(net.LoadModel(Put("n.bin", Floats(kWeights))));
  Extractor extractor = net.CreateExtractor();
  Mat out;
  corelib::LogCapture log;
  EXPECT_FALSE(extractor.Extract("out", out)) << "no input yet";
  EXPECT_FALSE(extractor.Extract("nothing", out));
  // Three values are too many for data, which takes 2, but exactly the size of hidden. The refusal
  // for hidden therefore rests on its being a computed blob, not on its size.
  Mat three;
  three.Fill(std::vector<double>{1, 2, 3});
  EXPECT_FALSE(extractor.Input("data", three));
  EXPECT_FALSE(extractor.Input("hidden", three)) << "not an input";
  // One line for each of the four refused calls above.
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace glimmora::nnmodule
