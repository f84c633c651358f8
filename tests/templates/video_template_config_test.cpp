// The video template's cout_out section read as a package holds it: defaults, Location checks in
// their order, the choices the section leaves open refused by name, the configuration folder and
// package paths, and the material texts the template assembles.
#include <gtest/gtest.h>

#include <string>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "templates/material_assembly.h"
#include "templates/wemba/defined.h"
#include "templates/wemba/video_template_config.h"
#include "testing/temp_dir.h"

namespace glimmora::templates::wemba {
namespace {

// Each test writes a JSON text into a temporary package folder, reads it with
// ReadVideoTemplateConfig, then checks whether the load holds (loads), what was parsed (config,
// empty when the section is absent) and what was logged. GoogleTest builds a new fixture for each
// TEST_F, so the folder, counter and captured log are shared only by the Read calls within one
// test.
class VideoConfig : public ::testing::Test {
 protected:
  // Each text a file of its own (the JSON loader caches by path and time stamp).
  VideoTemplateRead Read(const std::string& json) {
    // Must come before the read: the table tests call Read once per case, and their log counts
    // would otherwise include lines from earlier cases.
    log.Clear();
    // The first text becomes pkg/config1.json, the next pkg/config2.json. The pkg folder matters
    // as well: relative paths in the JSON are expected to resolve against it, and the path test
    // needs a level above it to climb into.
    const std::string file = "pkg/config" + std::to_string(++files) + ".json";
    return ReadVideoTemplateConfig(runtime::Current(), dir.Write(file, json));
  }
  glimmora::testing::TempDir dir;
  int files = 0;
  corelib::LogCapture log;
};

TEST_F(VideoConfig, APackageWithoutTheSectionIsNothingToDo) {
  const VideoTemplateRead read = Read(R"({"version": 2, "sticker": {}})");
  EXPECT_TRUE(read.loads);
  // An absent section is a successful read with an empty config, so loads alone does not permit
  // dereferencing config.
  EXPECT_FALSE(read.config);
}

TEST_F(VideoConfig, EveryKeyHasItsDefault) {
  const VideoTemplateRead read =
      Read(R"({"cout_out": {"KeyPointFiles": [{"Path": "rects/720_1280_1.txt"}]}})");
  ASSERT_TRUE(read.loads);
  ASSERT_TRUE(read.config);
  const VideoTemplateConfig& config = *read.config;
  EXPECT_EQ(config.version, 1);
  EXPECT_FALSE(config.isChangeRange);
  EXPECT_EQ(config.rows, 1);
  EXPECT_EQ(config.cols, 1);
  // Without a Canvas object both sizes read 0. A Canvas that is present but lacks one key leaves
  // that size empty instead, as the next test shows for the height.
  EXPECT_EQ(config.canvasWidth, 0);
  EXPECT_EQ(config.canvasHeight, 0);
  EXPECT_FALSE(config.baseVideo);
  ASSERT_TRUE(config.keyPointFiles);
  ASSERT_EQ(config.keyPointFiles->size(), 1u);
  const KeyPointEntry& entry = config.keyPointFiles->front();
  // Positions count from 1, the same numbering the error texts use for their entries.
  EXPECT_EQ(entry.position, 1);
  EXPECT_FALSE(entry.channel);
  EXPECT_FALSE(entry.isText);
  EXPECT_EQ(entry.materialName, "Simple");
  EXPECT_EQ(entry.alphaMode, "Blend");
  EXPECT_FALSE(entry.customID);
  // The default is a grid of one row and one column with the entry in its only cell. Row and
  // column count from 1 here, so 0 is out of range.
  EXPECT_EQ(entry.split, (keypoints::SplitInfo{1, 1, 1, 1}));
  EXPECT_EQ(entry.kind, SequenceKind::Mask);
  // The path is kept in three forms: as written in the JSON, joined to the config's folder, and as
  // the accepted full path. The last is empty when the path is refused, so it is the one to test
  // before use.
  EXPECT_EQ(entry.path.written, "rects/720_1280_1.txt");
  EXPECT_EQ(entry.path.joined, dir / "pkg/rects/720_1280_1.txt");
  EXPECT_EQ(entry.path.fullPath, dir / "pkg/rects/720_1280_1.txt");
}

TEST_F(VideoConfig, TheEntriesKeysAreReadEachOnItsOwn) {
  // The three entries set different keys, so a value that leaked from one entry into the next
  // would show up as a wrong default.
  const VideoTemplateRead read = Read(R"({"version": 2, "cout_out": {
      "IsChangeRange": true, "SplitConfig": {"Rows": 2, "Cols": 3}, "Canvas": {"Width": 360},
      "KeyPointFiles": [
        {"Path": "a.txt", "Channel": "G", "IsText": true, "Material": {"AlphaMode": "Add"}, "CustomID": 4,
         "Location": [2, 3]},
        {"Path": "b.txt", "Material": {"Name": "GaussBlur"}, "Morph": {"DefaultMorphTime": 0.5,
         "DefaultShowTime": 2}, "LivePortrait": {"StartTime": 1}},
        {"Path": "c.txt", "LivePortrait": {"StartTime": 1, "LastTime": 3, "AnimationPath": "anim/a.json"}}]}})");
  ASSERT_TRUE(read.loads);
  const VideoTemplateConfig& config = *read.config;
  EXPECT_TRUE(config.isChangeRange);
  EXPECT_EQ(config.canvasWidth, 360);
  EXPECT_FALSE(config.canvasHeight) << "a key absent from Canvas reads nothing";
  const auto& entries = *config.keyPointFiles;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].channel, "G");
  EXPECT_TRUE(entries[0].isText);
  EXPECT_EQ(entries[0].materialName, "SimpleV2") << "version 2's default name beside the given mode";
  EXPECT_EQ(entries[0].alphaMode, "Add");
  EXPECT_EQ(entries[0].customID, 4);
  EXPECT_EQ(entries[0].split, (keypoints::SplitInfo{2, 3, 2, 3}));
  EXPECT_EQ(entries[1].materialName, "GaussBlur");
  // The reverse of the first entry: the name is given and the mode is not, so only the mode falls
  // back to its default.
  EXPECT_EQ(entries[1].alphaMode, "Blend");
  EXPECT_EQ(entries[1].kind, SequenceKind::Morph) << "Morph with LivePortrait is a morph";
  EXPECT_EQ(entries[1].morph->DefaultMorphTime, 0.5);
  EXPECT_EQ(entries[1].morph->DefaultShowTime, 2);
  // The kind follows from which objects an entry holds: LivePortrait alone gives this one, Morph
  // wins when both are present, and an entry with neither is a Mask.
  EXPECT_EQ(entries[2].kind, SequenceKind::LivePortrait);
  EXPECT_EQ(entries[2].livePortrait->LastTime, 3);
  // AnimationPath is resolved against the config's folder just as an entry's Path is.
  EXPECT_EQ(entries[2].livePortrait->animationFullPath, dir / "pkg/anim/a.json");
  EXPECT_EQ(entries[2].position, 3);
}

TEST_F(VideoConfig, LocationsAreCheckedInTheirOrderAndARefusedCoordinateReadsOne) {
  struct Case {
    // Pasted in front of KeyPointFiles, so a non-empty text has to end with its own comma.
    const char* splitConfig;
    const char* location;
    bool loads;
    // The list is also the exact number of Location errors expected, not just a sample of them.
    std::vector<const char*> errors;
    // The values left after the read. With Rows 3 and no Cols the grid is 3 by 1, so [3, 2] keeps
    // row 3, refuses column 2 and ends as 3, 1. [5, 0] in a 3 by 3 grid fails both checks, logs
    // both lines and ends as 1, 1. 2.0 passes as the integer 2, while the string "2" is refused as
    // out of range.
    std::int64_t row, col;
  } cases[] = {
      {"", "[1, 1]", true, {}, 1, 1},
      {"", "[2, 1]", false, {"Split location config error: the row out of range"}, 1, 1},
      {"", "[1, 2]", false, {"Split location config error: the col out of range"}, 1, 1},
      {"", "[1, 1, 1]", false, {"Split location config error: should provide row and col two value"}, 1, 1},
      {"", "[1]", false, {"Split location config error: should provide row and col two value"}, 1, 1},
      {R"("SplitConfig": {"Rows": 3},)", "[3, 1]", true, {}, 3, 1},
      {R"("SplitConfig": {"Rows": 3},)",
       "[3, 2]",
       false,
       {"Split location config error: the col out of range"},
       3,
       1},
      {R"("SplitConfig": {"Rows": 3, "Cols": 3},)",
       "[5, 0]",
       false,
       {"Split location config error: the row out of range",
        "Split location config error: the col out of range"},
       1,
       1},
      {R"("SplitConfig": {"Rows": 3, "Cols": 3},)", "[2.0, 3]", true, {}, 2, 3},
      {R"("SplitConfig": {"Rows": 3, "Cols": 3},)",
       "[\"2\", 3]",
       false,
       {"Split location config error: the row out of range"},
       1,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.splitConfig) + " " + c.location);
    // The second entry has no Location and follows the one under test, which shows that a refused
    // Location does not stop the reading of the list.
    const VideoTemplateRead read = Read(std::string(R"({"cout_out": {)") + c.splitConfig +
                                        R"("KeyPointFiles": [{"Path": "a.txt", "Location": )" + c.location +
                                        R"(}, {"Path": "b.txt"}]}})");
    EXPECT_EQ(read.loads, c.loads);
    // Config is filled even when loads is false, so a caller has to check loads before building
    // anything from it.
    ASSERT_TRUE(read.config);
    ASSERT_EQ(read.config->keyPointFiles->size(), 2u) << "the whole section is read";
    const KeyPointEntry& entry = read.config->keyPointFiles->front();
    EXPECT_EQ(entry.split.row, c.row);
    EXPECT_EQ(entry.split.col, c.col);
    for (const char* error : c.errors) EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, error)) << error;
    // Counting the shared prefix catches surplus errors that Contains would miss: [5, 0] must give
    // exactly two lines, and a Location with the wrong number of values just one.
    EXPECT_EQ(log.Count("Split location config error"), c.errors.size());
  }
}

// What the section leaves open: a name no table holds, a base video without its keys, a slice without
// a place, an entry without a path: each an error naming the key and the entry, and the load fails.
TEST_F(VideoConfig, WhatCannotBeBuiltIsRefusedNamingTheKeyAndTheEntry) {
  struct Case {
    // Becomes the whole body of cout_out, so each case holds only the key it is about.
    const char* section;
    const char* error;
  } cases[] = {
      {R"("KeyPointFiles": [{"Path": "a.txt"}, {"Path": "b.txt", "Material": {"Name": "Fancy"}}])",
       "cout_out KeyPointFiles entry 2: Material Name Fancy is no shader section"},
      {R"("KeyPointFiles": [{"Path": "a.txt", "Material": {"AlphaMode": "Multiply"}}])",
       "cout_out KeyPointFiles entry 1: Material AlphaMode Multiply is no alpha mode"},
      {R"("KeyPointFiles": [{"Path": "a.txt"}, {"Channel": "R"}])",
       "cout_out KeyPointFiles entry 2: no Path"},
      {R"("BaseVideo": {"Slices": [{"Location": [0, 0]}]})",
       "cout_out BaseVideo: no Split of rows and columns"},
      {R"("BaseVideo": {"Split": [2, 2]})", "cout_out BaseVideo: no Slices"},
      {R"("BaseVideo": {"Split": [2, 2], "Slices": [{"Location": [0, 0]}, {"BlendMode": "Add"}]})",
       "cout_out BaseVideo slice 2: no Location"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    const VideoTemplateRead read = Read(std::string(R"({"cout_out": {)") + c.section + "}}");
    EXPECT_FALSE(read.loads);
    // Only the presence of the line is checked; a case may log other errors beside it.
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.error)) << c.error;
  }
}

TEST_F(VideoConfig, TheBaseVideoIsReadWithItsSlicesInOrder) {
  // Slice locations are kept as written: [1, 2] reads back as row 1 and column 2, and [2, 3] loads
  // under a Split of 2 by 3. The range check on KeyPointFiles locations, which refuses 0, is not
  // applied to them.
  const VideoTemplateRead read = Read(R"({"cout_out": {"BaseVideo": {"Split": [2, 3], "Slices": [
      {"Location": [0, 0], "BlendMode": "Overlay"}, {"Location": [1, 2], "BlendMode": "Screen"}, {"Location": [2, 3]}]}}})");
  ASSERT_TRUE(read.loads);
  ASSERT_TRUE(read.config->baseVideo);
  const BaseVideoConfig& base = *read.config->baseVideo;
  EXPECT_EQ(base.rows, 2);
  EXPECT_EQ(base.cols, 3);
  ASSERT_EQ(base.slices.size(), 3u);
  EXPECT_EQ(base.slices[1].row, 1);
  EXPECT_EQ(base.slices[1].col, 2);
  EXPECT_EQ(base.slices[1].blendMode, "Screen");
  // An absent BlendMode stays empty rather than taking a default name. The manager relies on that
  // difference: a slice without a mode becomes a Normalbase, one with a mode a BlendBase.
  EXPECT_FALSE(base.slices[2].blendMode);
  EXPECT_FALSE(read.config->keyPointFiles) << "no KeyPointFiles: none";
}

TEST_F(VideoConfig, APathThatLeavesThePackageIsRefusedAndCountsAsMissing) {
  // The file really exists, so an empty full path can only come from the path leaving the package,
  // not from a file that is not there.
  dir.Write("outside/720_1280_1.txt", "0 0 720 0 0 1280 720 1280\n");
  const VideoTemplateRead read = Read(
      R"({"cout_out": {"KeyPointFiles": [{"Path": "../outside/720_1280_1.txt"}, {"Path": "/etc/passwd"}]}})");
  ASSERT_TRUE(read.config);
  // Covers both ways out, climbing with ".." and an absolute path. The written text survives the
  // refusal and can still name the entry.
  for (const KeyPointEntry& entry : *read.config->keyPointFiles) {
    SCOPED_TRACE(entry.path.written);
    EXPECT_FALSE(entry.path.fullPath);
  }
}

TEST(VideoConfigFolder, IsThePathUpToItsLastSlashWhenItEndsInAFileName) {
  // The result ends in a slash, so a relative path can be appended to it directly.
  EXPECT_EQ(ConfigFolder("/p/pkg/config.json"), "/p/pkg/");
  // No slash means no folder to keep; the empty result leaves an appended path relative.
  EXPECT_EQ(ConfigFolder("config.json"), "");
  // The last part has no dot, so it is taken for a folder and gains the slash that the next case
  // already has.
  EXPECT_EQ(ConfigFolder("/p/pkg"), "/p/pkg/");
  EXPECT_EQ(ConfigFolder("/p/pkg/"), "/p/pkg/");
  EXPECT_EQ(ConfigFolder("/p/v1.2/pkg"), "/p/v1.2/pkg/") << "a dot in a folder name is no extension";
}

// The mask material of the third entry, whole: the head's blanks filled with its queue and alpha row,
// then its shader section and the end marker.
TEST(VideoTemplateMaterials, AreTheHeadTheSectionAndTheEnd) {
  // The lookups return an empty result for a name they do not know, so dereferencing them directly
  // is valid only for names known to be in the tables.
  const std::string text =
      AssembleMaterial(defined::material_begin(), "OPAQUE + 3", *defined::AlphaMode("Blend"),
                       *defined::Shaders("Simple"), defined::material_end());
  // Compared to the letter, spellings such as ALPAH_MODE included, so a change to the head, the
  // alpha row or the shader section has to be matched here.
  EXPECT_EQ(text,
            "#include \"docs:wemba/material/shaders/mask_video.shader\"\n"
            "#LIGHTING_AMBIENT_FORWARD_SINGLE PravoMaterial\n"
            "#LIGHTING_DIRECTION_FORWARD_SINGLE PravoMaterial\n"
            "#LIGHTING_POINT_FORWARD_SINGLE PravoMaterial\n"
            "#LIGHTING_SPOT_FORWARD_SINGLE PravoMaterial\n"
            "#MATERIAL_DEFINE PravoMaterial\n"
            "RENDER_QUEUE = OPAQUE + 3\n"
            "COLOR_MASK = COLOR_RGBA\n"
            "ALPAH_MODE = { ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }\n"
            "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }\n"
            "STENCIL_MODE = { STENCIL_OFF }\n"
            "VERTEX_SHADER = { \"MaskVideoVertex_Pravo\" }\n"
            "FRAGMENT_SHADER = { \"MaskVideoFragment_Pravo\" }\n"
            "#END_DEFINE\n");
  // The end marker is not passed here, yet the text is expected to close with #END_DEFINE, so that
  // parameter has a default.
  const std::string base = AssembleMaterial(defined::base_material_begin(), "OPAQUE", defined::kAlphaOff,
                                            *defined::Shaders("BaseVideo"));
  EXPECT_NE(base.find("#include \"docs:wemba/material/shaders/base_video.shader\"\n"), std::string::npos);
  EXPECT_NE(base.find("#MATERIAL_DEFINE BaseVideoMaterial\nRENDER_QUEUE = OPAQUE\n"), std::string::npos);
  EXPECT_NE(base.find("ALPAH_MODE = { ALPAH_OFF }\n"), std::string::npos);
  EXPECT_NE(base.find("VERTEX_SHADER = { \"BaseVideoVertex\" }\nFRAGMENT_SHADER = { \"BaseVideoFragment\" "
                      "}\n#END_DEFINE\n"),
            std::string::npos);
  EXPECT_EQ(*defined::AlphaMode("Add"), "{ ALPAH_BLEND, SRC_ALPHA, ONE, SRC_ALPHA, ONE }");
  EXPECT_EQ(*defined::Shaders("SimpleV2"),
            "VERTEX_SHADER = { \"MaskVideoVertex_Pravo\" }\nFRAGMENT_SHADER = { "
            "\"MaskVideoFragment_Version2_Pravo\" }\n");
  // A name with empty shaders is still a known section, unlike Fancy below, for which the lookup
  // returns nothing. That is why the reader accepts GaussBlur as a Material Name and refuses
  // Fancy.
  EXPECT_EQ(*defined::Shaders("GaussBlur"), "VERTEX_SHADER = { }\nFRAGMENT_SHADER = { }\n");
  EXPECT_FALSE(defined::Shaders("Fancy"));
  EXPECT_EQ(*defined::BlendMode("SoftLight"), "comm:script/tamrixengine/posteffect/blend_softlight");
  EXPECT_EQ(defined::quillmere_base_blend_camera_sequence, -2900);
}

}  // namespace
}  // namespace glimmora::templates::wemba

namespace glimmora::templates::wemba {
namespace {

// Where each fault stands, so that the manager fails the load from there on: the entries and the
// BaseVideo section say whether their own checks held, and the read keeps the first fault's line.
TEST_F(VideoConfig, EachEntryAndTheBaseVideoSayWhetherTheirChecksHeld) {
  // Without SplitConfig the grid is 1 by 1, so column 2 of the second entry is out of range. The
  // third entry and BaseVideo fail for reasons of their own, which gives several faults in one
  // read.
  const VideoTemplateRead read = Read(R"({"cout_out": {"KeyPointFiles": [{"Path": "a/720_1280_1.txt"},
      {"Path": "a/720_1280_2.txt", "Location": [1, 2]}, {"Material": {"Name": "Nothing"}}],
      "BaseVideo": {"Slices": []}}})");
  EXPECT_FALSE(read.loads);
  ASSERT_TRUE(read.config && read.config->keyPointFiles);
  const std::vector<KeyPointEntry>& entries = *read.config->keyPointFiles;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].holds);
  EXPECT_FALSE(entries[1].holds);
  EXPECT_FALSE(entries[2].holds) << "no Path and no such shader section";
  ASSERT_TRUE(read.config->baseVideo);
  EXPECT_FALSE(read.config->baseVideo->holds) << "no Split";
  // The manager repeats this line in its own load error, so later faults must not overwrite it.
  EXPECT_EQ(read.fault, "Split location config error: the col out of range") << "the first fault";
  const VideoTemplateRead good = Read(R"({"cout_out": {"KeyPointFiles": [{"Path": "a/720_1280_1.txt"}]}})");
  EXPECT_TRUE(good.loads);
  // A read that holds leaves the fault empty, so the text never contradicts loads.
  EXPECT_EQ(good.fault, "");
}

}  // namespace
}  // namespace glimmora::templates::wemba
