// The stylish chain: the frame counter and its loop, the windows that switch materials on, keys
// stepped and interpolated, image indices and formatters keyed as values, SetupOnce values, show and
// hide, recording starts, release, and the errors that end a pass or skip one value.
#include "filter/stylish/stylish_filters.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gpu/image.h"
#include "stylish_fixture.h"
#include "testing/gpu_builders.h"

namespace glimmora::filter {
namespace {

using testing::BlendMaterial;

class StylishFiltersTest : public testing::StylishTest {
 protected:
  // One material with an "Amount" immediate parameter keyed over the given table, always on.
  bool LoadKeyed(const std::string& table, bool interpolate, const std::string& loop = "") {
    return Load(loop + R"("MainCameraEffects": {"Materials": [)" +
                BlendMaterial(R"({"Name": "Amount", "Type": "immediate"})") +
                R"(], "Tracks": [{"Start": 0, "Duration": 1000, "MaterialIndex": 1, "ParameterValues": [
                   {"ParameterIndex": 1, "Interpolate": )" +
                (interpolate ? "true" : "false") + R"(, "Table": )" + table + "}]}]}");
  }
};

TEST_F(StylishFiltersTest, KeysStepOrInterpolateAndTheLastHolds) {
  struct Case {
    bool interpolate;
    std::int64_t frame;
    double expected;
  };
  const Case cases[] = {{true, 5, 0.5}, {true, 15, 2},  {true, 25, 3},  {true, 10, 1},
                        {false, 5, 0},  {false, 15, 1}, {false, 25, 3}, {false, 20, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.interpolate << " frame " << c.frame);
    chain->Initialize(Layer("Stylish"));
    ASSERT_TRUE(LoadKeyed(R"([{"Time": 0, "Value": 0}, {"Time": 10, "Value": 1}, {"Time": 20, "Value": 3}])",
                          c.interpolate));
    RunTo(c.frame);
    EXPECT_EQ(Number(1, "Amount"), c.expected);
    chain->ReleaseResource();
  }
}

TEST_F(StylishFiltersTest, NothingIsSetBeforeTheFirstKeyAndOfTwoKeysAtOneTimeTheLaterApplies) {
  ASSERT_TRUE(LoadKeyed(R"([{"Time": 4, "Value": 1}, {"Time": 8, "Value": 2}, {"Time": 8, "Value": 7},
                            {"Time": 12, "Value": 9}])",
                        false));
  for (std::int64_t f = 0; f < 4; ++f) {
    RunTo(f);
    EXPECT_TRUE(Field(1, "Amount").isAbsent()) << f;
  }
  RunTo(4);
  EXPECT_EQ(Number(1, "Amount"), 1);
  RunTo(7);
  EXPECT_EQ(Number(1, "Amount"), 1);
  RunTo(8);
  EXPECT_EQ(Number(1, "Amount"), 7);
  RunTo(11);
  EXPECT_EQ(Number(1, "Amount"), 7);
}

TEST_F(StylishFiltersTest, AMaterialIsOnOnlyInTheWindowsOfTracksThatNameIt) {
  const std::string material = BlendMaterial("");
  ASSERT_TRUE(Load(R"("MainCameraEffects": {"Materials": [)" + material + "," + material + "," + material +
                   R"(], "Tracks": [{"Start": 3, "Duration": 0, "MaterialIndex": 1},
                                   {"Start": 10, "Duration": 5, "MaterialIndex": 2}]})"));
  for (std::int64_t f = 0; f < 20; ++f) {
    RunTo(f);
    EXPECT_FALSE(On(1)) << f;
    EXPECT_EQ(On(2), f >= 10 && f <= 14) << f;
    EXPECT_FALSE(On(3)) << f;
  }
}

TEST_F(StylishFiltersTest, EffectsAreMadeDisabledInQueueOrderAfterTheirFirstHundred) {
  const std::string material = BlendMaterial("");
  ASSERT_TRUE(Load(R"("MainCameraEffects": {"Materials": [)" + material + "," + material + "]}"));
  ASSERT_EQ(chain->Sequence()->Render()->PostEffects().size(), 2u);
  EXPECT_EQ(Effect(1).post->Queue(), 101);
  EXPECT_EQ(Effect(2).post->Queue(), 102);
  EXPECT_FALSE(On(1));
  EXPECT_NE(Effect(1).post->GetScriptPath().find("tamrixengine/posteffect/blendlayer"), std::string::npos);
}

TEST_F(StylishFiltersTest, TheCounterWrapsAtTheLoopAndRestartsAtARecording) {
  struct Case {
    const char* loop;
    int updates;
    std::int64_t counter;
  };
  const Case cases[] = {{R"("Loop": 1,)", 5, 0},
                        {R"("Loop": "3",)", 7, 1},
                        {"", 7, 7},
                        {R"("Loop": 0,)", 4, 4},
                        {R"("Loop": "soon",)", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    chain->Initialize(Layer("Stylish"));
    ASSERT_TRUE(Load(c.loop + std::string(R"("Other": 1)")));
    EXPECT_TRUE(chain->Loaded());
    for (int u = 0; u < c.updates; ++u) chain->Update(0.5);
    EXPECT_EQ(chain->FrameIndex(), c.counter);
    chain->OnRecordStart();
    EXPECT_EQ(chain->FrameIndex(), 0);
    chain->ReleaseResource();
  }
}

TEST_F(StylishFiltersTest, ALoopOfOneAppliesFrameZeroOnEveryUpdate) {
  ASSERT_TRUE(LoadKeyed(R"([{"Time": 0, "Value": 5}, {"Time": 1, "Value": 6}])", false, R"("Loop": 1,)"));
  for (int u = 0; u < 4; ++u) {
    chain->Update(0.1);
    EXPECT_EQ(Number(1, "Amount"), 5) << u;
  }
}

TEST_F(StylishFiltersTest, ACounterBeyondANewLoopWrapsAtOnce) {
  ASSERT_TRUE(Load(R"("Other": 1)"));
  for (int u = 0; u < 9; ++u) chain->Update(0.1);
  chain->ReleaseResource();
  EXPECT_EQ(chain->FrameIndex(), 9);
  ASSERT_TRUE(Load(R"("Loop": 4)"));
  chain->Update(0.1);
  EXPECT_EQ(chain->FrameIndex(), 0);
}

TEST_F(StylishFiltersTest, HiddenTheChainIsOffAndShownAgainItResumesAtTheCounter) {
  ASSERT_TRUE(LoadKeyed(R"([{"Time": 0, "Value": 0}, {"Time": 100, "Value": 100}])", true));
  RunTo(3);
  EXPECT_TRUE(On(1));
  chain->SetShow(false);
  EXPECT_FALSE(On(1));
  for (int u = 0; u < 5; ++u) chain->Update(0.1);
  EXPECT_FALSE(On(1));
  EXPECT_EQ(Number(1, "Amount"), 3);
  chain->SetShow(true);
  chain->Update(0.1);
  EXPECT_TRUE(On(1));
  EXPECT_EQ(Number(1, "Amount"), 9);
  chain->OnRecordStart();
  chain->Update(0.1);
  EXPECT_EQ(Number(1, "Amount"), 0);
}

TEST_F(StylishFiltersTest, WithoutTheKeyNothingChangesAndWithoutEffectsTheCounterRuns) {
  EXPECT_TRUE(chain->LoadConfig(Config(R"({"filter": {}})")));
  EXPECT_FALSE(chain->Loaded());
  chain->Update(0.1);
  EXPECT_EQ(chain->FrameIndex(), 0);
  EXPECT_TRUE(chain->LoadConfig(package.path().string() + "/missing/config.json"));
  EXPECT_FALSE(chain->Loaded());
  ASSERT_TRUE(Load(R"("Loop": 10)"));
  EXPECT_TRUE(chain->Loaded());
  EXPECT_EQ(chain->Sequence(), nullptr);
  chain->Update(0.1);
  EXPECT_EQ(chain->FrameIndex(), 1);
  EXPECT_TRUE(Camera()->camera->PostEffects().empty());
}

TEST_F(StylishFiltersTest, ReleaseDeletesTheEffectsAndKeepsTheCounter) {
  ASSERT_TRUE(LoadKeyed(R"([{"Time": 0, "Value": 1}])", false));
  const std::size_t before = Camera()->camera->PostEffects().size();
  ASSERT_GE(before, 1u);
  chain->Update(0.1);
  chain->Update(0.1);
  EXPECT_TRUE(chain->ReleaseResource());
  EXPECT_FALSE(chain->Loaded());
  EXPECT_EQ(Camera()->camera->PostEffects().size(), before - 1);
  EXPECT_EQ(Logged("PostEffectRender:Release"), 1);
  chain->Update(0.1);
  EXPECT_EQ(chain->FrameIndex(), 2);
}

TEST_F(StylishFiltersTest, SetupOnceSetsValuesByKindAndEndsAtAWrongIndexWhileTracksStillPlay) {
  const std::string material = BlendMaterial(
      R"({"Name": "Amount", "Type": "immediate"}, {"Name": "Offset", "Type": "vector"},
         {"Name": "Spec", "Type": "json"}, {"Name": "Odd", "Type": "colour"}, {"Name": "Wide", "Type": "vector"})");
  struct Case {
    const char* setupOnce;
    const char* errorLogged;
    bool offsetSet;  // the second entry's value
  };
  const Case cases[] = {
      {R"([{"MaterialIndex": 1, "ParameterValues": [{"ParameterIndex": 1, "Value": 4},
            {"ParameterIndex": 5, "Value": [1, 2, 3, 4, 5]}, {"ParameterIndex": 4, "Value": 1},
            {"ParameterIndex": 3, "Value": {"a": [1, 2]}}]},
          {"MaterialIndex": 1, "ParameterValues": [{"ParameterIndex": 2, "Value": [0.5, 0.25]}]}])",
       nullptr, true},
      {R"([{"MaterialIndex": 1, "ParameterValues": [{"ParameterIndex": 1, "Value": 4}]},
          {"MaterialIndex": 3, "ParameterValues": []},
          {"MaterialIndex": 1, "ParameterValues": [{"ParameterIndex": 2, "Value": [0.5, 0.25]}]}])",
       "Incorrect material index", false},
      {R"([{"MaterialIndex": 1, "ParameterValues": [{"ParameterIndex": 1, "Value": 4},
            {"ParameterIndex": 9, "Value": 1}, {"ParameterIndex": 2, "Value": [0.5, 0.25]}]}])",
       "Incorrect parameter index", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setupOnce);
    chain->Initialize(Layer("Stylish"));
    log.Clear();
    ASSERT_TRUE(Load(R"("MainCameraEffects": {"Materials": [)" + material + R"(], "SetupOnce": )" +
                     c.setupOnce + R"(, "Tracks": [{"Start": 0, "Duration": 5, "MaterialIndex": 1}]})"));
    EXPECT_EQ(Number(1, "Amount"), 4);
    EXPECT_TRUE(Field(1, "Wide").isAbsent());
    EXPECT_TRUE(Field(1, "Odd").isAbsent());
    EXPECT_EQ(Field(1, "Offset").isAbsent(), !c.offsetSet);
    if (c.offsetSet) {
      ASSERT_NE(Field(1, "Offset").as<maths::vector2>(), nullptr);
      EXPECT_EQ(*Field(1, "Offset").as<maths::vector2>(), maths::vector2(0.5f, 0.25f));
      EXPECT_TRUE(Field(1, "Spec").isText(R"({"a":[1,2]})"));
    }
    EXPECT_EQ(Logged("failed to wrap value"), 0);
    if (c.errorLogged) {
      EXPECT_EQ(Logged(c.errorLogged), 1);
    }
    EXPECT_FALSE(On(1));
    chain->Update(0.1);
    EXPECT_TRUE(On(1));
    chain->ReleaseResource();
  }
}

TEST_F(StylishFiltersTest, FrameErrorsEndThePassOrSkipOneValue) {
  const std::string material = BlendMaterial(
      R"({"Name": "Amount", "Type": "immediate"}, {"Name": "Wide", "Type": "vector"}, {"Name": "Last", "Type": "immediate"})");
  ASSERT_TRUE(Load(R"("MainCameraEffects": {"Materials": [)" + material + "," + material + R"(], "Tracks": [
      {"Start": 0, "Duration": 9, "MaterialIndex": 1, "ParameterValues": [
        {"ParameterIndex": 7, "Table": [{"Time": 0, "Value": 1}]},
        {"ParameterIndex": 2, "Table": [{"Time": 0, "Value": [1, 2, 3, 4, 5]}]},
        {"ParameterIndex": 3, "Table": [{"Time": 0, "Value": 8}]}]},
      {"Start": 0, "Duration": 9, "MaterialIndex": 4},
      {"Start": 0, "Duration": 9, "MaterialIndex": 2}]})"));
  chain->Update(0.1);
  chain->Update(0.1);
  EXPECT_EQ(Number(1, "Last"), 8);
  EXPECT_TRUE(On(1));
  EXPECT_FALSE(On(2));  // after the wrong material index
  EXPECT_EQ(Logged("incorrect parameter index"), 2);
  EXPECT_EQ(Logged("failed to wrap value"), 2);
  EXPECT_EQ(Logged("incorrect material index"), 2);
}

TEST_F(StylishFiltersTest, AnInterpolatedImageIndexShowsEachImageForTwoFramesThenHoldsTheLast) {
  std::filesystem::create_directories(package.path() / "seq");
  for (int i = 0; i <= 10; ++i)
    ASSERT_TRUE(gpu::WritePng(package.path().string() + "/seq/img_" + std::to_string(100 + i) + ".png",
                              glimmora::testing::Solid(2, 2, static_cast<std::uint8_t>(i * 20), 0, 0)));
  ASSERT_TRUE(Load(R"("MainCameraEffects": {
      "ImageSequences": [{"PathFormat": "ress:seq/img_%d.png", "StartNumber": 100, "Count": 11}],
      "Materials": [)" +
                   BlendMaterial(R"({"Name": "BlendTex", "Type": "imageIndex"})") + R"(],
      "Tracks": [{"Start": 0, "Duration": 40, "MaterialIndex": 1, "ParameterValues": [
        {"ParameterIndex": 1, "Interpolate": true, "ImageSequenceIndex": 1,
         "Table": [{"Time": 0, "Value": 0}, {"Time": 20, "Value": 10}]}]}]})"));
  for (std::int64_t f = 0; f < 24; ++f) {
    RunTo(f);
    const auto texture = Field(1, "BlendTex").asHandleOf<tamrixcore::TextureEntity>();
    ASSERT_NE(texture, nullptr) << f;
    const std::int64_t image = std::min<std::int64_t>(f / 2, 10);
    EXPECT_NE(texture->GetPath().find("img_" + std::to_string(100 + image) + ".png"), std::string::npos)
        << f << " " << texture->GetPath();
  }
}

TEST_F(StylishFiltersTest, FormattersWriteTheValueAndTheClocksDateAndARefusedOneKeepsItsPlace) {
  ASSERT_TRUE(Load(
      R"("MainCameraEffects": {
      "FormatStrings": [{"Format": "%d %d", "FormatData": "value"},
                        {"Format": "%04d/%02d/%02d", "FormatData": "year, month, day"},
                        {"Format": "v=%s", "FormatData": "value"}],
      "Materials": [)" +
      BlendMaterial(R"({"Name": "Date", "Type": "formatString"}, {"Name": "Label", "Type": "formatString"},
                                          {"Name": "Broken", "Type": "formatString"})") +
      R"(],
      "Tracks": [{"Start": 0, "Duration": 40, "MaterialIndex": 1, "ParameterValues": [
        {"ParameterIndex": 1, "FormatStringIndex": 2, "Table": [{"Time": 0, "Value": 0}]},
        {"ParameterIndex": 2, "FormatStringIndex": 3, "Interpolate": true,
         "Table": [{"Time": 0, "Value": 3}, {"Time": 2, "Value": 4}]},
        {"ParameterIndex": 3, "FormatStringIndex": 1, "Table": [{"Time": 0, "Value": 1}]}]}]})"));
  EXPECT_EQ(Logged("failed to compile string format script"), 1);
  RunTo(0);
  EXPECT_TRUE(Field(1, "Date").isText("2026/03/09"));
  EXPECT_TRUE(Field(1, "Label").isText("v=3"));
  EXPECT_TRUE(Field(1, "Broken").isAbsent());
  RunTo(1);
  EXPECT_TRUE(Field(1, "Label").isText("v=3.5"));
}

TEST_F(StylishFiltersTest, TextValuesWithAKnownPrefixReachTheEffectAsFullPaths) {
  ASSERT_TRUE(Load(
      R"("MainCameraEffects": {"Materials": [)" +
      BlendMaterial(R"({"Name": "Picture", "Type": "immediate"}, {"Name": "Caption", "Type": "immediate"})") +
      R"(], "SetupOnce": [{"MaterialIndex": 1, "ParameterValues": [
                        {"ParameterIndex": 1, "Value": "ress:pictures/a.png"},
                        {"ParameterIndex": 2, "Value": "at 12:30"}]}]})"));
  EXPECT_TRUE(Field(1, "Picture").isText(*Files().PathAssembly("ress:pictures/a.png")));
  EXPECT_TRUE(Field(1, "Caption").isText("at 12:30"));
}

TEST_F(StylishFiltersTest, MaterialPathsOutsideTheLibraryAndThePackageAreRefused) {
  for (const char* path : {"/etc/blendlayer", "comm:script/tamrixengine/posteffect/../../x",
                           "comm:script/tamrixengine/posteffect/sub/blendlayer", "docs:filter/blendlayer",
                           "ress:../other/effect"}) {
    SCOPED_TRACE(path);
    chain->Initialize(Layer("Stylish"));
    log.Clear();
    ASSERT_TRUE(Load(R"("MainCameraEffects": {"Materials": [{"Path": ")" + std::string(path) + R"("}, )" +
                     BlendMaterial("") + "]}"));
    EXPECT_EQ(chain->Sequence()->Render()->PostEffects().size(), 2u);
    EXPECT_TRUE(Effect(1).post->GetScriptPath().empty());
    EXPECT_FALSE(Effect(2).post->GetScriptPath().empty());
    EXPECT_EQ(Effect(2).post->Queue(), 102);
    chain->ReleaseResource();
  }
}

}  // namespace
}  // namespace glimmora::filter

namespace glimmora::filter {
namespace {

class StylishFilterIndicesTest : public testing::StylishTest {};

TEST_F(StylishFilterIndicesTest, AnIndexThatNamesNoSequenceOrFormatterGivesNoValue) {
  struct Case {
    const char* type;
    const char* reference;
  };
  const Case cases[] = {{"imageIndex", R"("ImageSequenceIndex": 2)"},
                        {"imageIndex", R"("FormatStringIndex": 1)"},
                        {"formatString", R"("FormatStringIndex": 0)"},
                        {"formatString", R"("FormatStringIndex": 3)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.reference);
    chain->Initialize(Layer("Stylish"));
    log.Clear();
    ASSERT_TRUE(Load(
        R"("MainCameraEffects": {"FormatStrings": [{"Format": "%s", "FormatData": "value"}],
        "Materials": [)" +
        testing::BlendMaterial(R"({"Name": "Slot", "Type": ")" + std::string(c.type) + R"("})") +
        R"(], "SetupOnce": [{"MaterialIndex": 1, "ParameterValues": [{"ParameterIndex": 1, "Value": 1, )" +
        c.reference + R"(}]}],
        "Tracks": [{"Start": 0, "Duration": 5, "MaterialIndex": 1, "ParameterValues": [
          {"ParameterIndex": 1, )" +
        c.reference + R"(, "Table": [{"Time": 0, "Value": 1}]}]}]})"));
    EXPECT_EQ(Logged("failed to wrap value"), 0) << "SetupOnce skips it silently";
    chain->Update(0.1);
    EXPECT_TRUE(Field(1, "Slot").isAbsent());
    EXPECT_EQ(Logged("failed to wrap value"), 1);
    chain->ReleaseResource();
  }
}

}  // namespace
}  // namespace glimmora::filter
