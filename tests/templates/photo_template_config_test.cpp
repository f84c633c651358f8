// The photo-to-video template's QuillMere section read as a package holds it: its defaults, the line
// sets, the slices' blending, the rectangles' crop cameras, the keys the section leaves undefined
// refused by name, package paths, and the template's fixed vocabulary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "templates/quillmere/defined.h"
#include "templates/quillmere/photo_template_config.h"
#include "testing/temp_dir.h"

namespace glimmora::templates::quillmere {
namespace {

// Writes small JSON packages into a temporary folder, reads each one through
// ReadPhotoTemplateConfig and compares the outcome with the values a template may rely on. Read is
// the way in for the fixture's tests: it empties the captured log, writes the text as a new file
// under pkg/ and passes the path on. The outcome has three parts, loads, fault and an optional
// config, and they are checked apart because a refused section can still carry a config. The
// PhotoDefaults tests at the end need no package and compare the fixed texts, tables and camera
// numbers in defined directly.
class PhotoConfig : public ::testing::Test {
 protected:
  // Each text a file of its own (the JSON loader caches by path and time stamp).
  PhotoTemplateRead Read(const std::string& json) {
    // Limits later log checks to this read; otherwise a case in a loop could pass on a message
    // that an earlier case left behind.
    log.Clear();
    // The file sits in pkg/, so that folder is the package root against which the section's
    // relative paths are resolved and outside which they may not lead.
    const std::string file = "pkg/config" + std::to_string(++files) + ".json";
    return ReadPhotoTemplateConfig(runtime::Current(), dir.Write(file, json));
  }
  glimmora::testing::TempDir dir;
  int files = 0;
  // Captures for as long as the fixture lives, so messages can be checked after Read has returned.
  corelib::LogCapture log;
};

// Has no outer braces, so a test can put it first in the section and append further keys, each
// with a leading comma. A section without it is refused, which would hide whatever else the test
// looks at.
constexpr const char* kCanvas = R"("Canvas": {"Width": 720, "Height": 1280})";

TEST_F(PhotoConfig, APackageWithoutTheSectionIsNothingToDo) {
  const PhotoTemplateRead read = Read(R"({"version": 2, "cout_out": {}})");
  // Success without a config is an outcome of its own: a caller that looks only at loads would
  // dereference an empty optional here.
  EXPECT_TRUE(read.loads);
  EXPECT_FALSE(read.config);
}

TEST_F(PhotoConfig, AMinimalSectionTakesEveryDefaultAndTheBuiltInLines) {
  const PhotoTemplateRead read = Read(std::string(R"({"QuillMere": {)") + kCanvas + "}}");
  ASSERT_TRUE(read.loads) << read.fault;
  ASSERT_TRUE(read.config);
  const PhotoTemplateConfig& config = *read.config;
  // The package gives no version at all, so 1 is the reader's own default.
  EXPECT_EQ(config.version, 1);
  EXPECT_EQ(config.canvas, maths::vector2(720, 1280));
  EXPECT_FALSE(config.fixedResolution);
  EXPECT_FALSE(config.baseVideo);
  EXPECT_FALSE(config.hasKeyPointFiles);
  EXPECT_TRUE(config.keyPointFiles.empty());
  EXPECT_FALSE(config.mainCameraEffects);
  // One, two and three lyric lines and three quotation lines, all built-in.
  const defined::LineConfig& lyric = defined::Lyric_Config_Default();
  // Comparing whole vectors checks the count and the content together: a missing line, an extra
  // one or a single changed field fails.
  EXPECT_EQ(config.lyric1, std::vector<defined::LineConfig>(1, lyric));
  EXPECT_EQ(config.lyric2, std::vector<defined::LineConfig>(2, lyric));
  EXPECT_EQ(config.lyric3, std::vector<defined::LineConfig>(3, lyric));
  EXPECT_EQ(config.quotation, std::vector<defined::LineConfig>(3, defined::Quotation_Config_Default()));
}

TEST_F(PhotoConfig, TheBuiltInLineFadesInAndOutOverAFifthWithABlackOutline) {
  // Goes over pointers, so the list refers to the two shared defaults themselves and copies
  // neither.
  for (const defined::LineConfig* line :
       {&defined::Lyric_Config_Default(), &defined::Quotation_Config_Default()}) {
    EXPECT_EQ(line->OutlineColor, maths::vector4(0, 0, 0, 1));
    EXPECT_EQ(line->OutlineOffset, maths::vector4(1, -1, 0, 0));
    // Both effects are optional, so this has to stop the test before they are dereferenced below.
    ASSERT_TRUE(line->InEffect && line->OutEffect);
    const defined::LineTween in{"Alpha", "Linear", {0.0}, {1.0}, std::nullopt, std::nullopt};
    const defined::LineTween out{"Alpha", "Linear", {1.0}, {0.0}, std::nullopt, std::nullopt};
    // The fifth is the single entry 20.0 in DurationPercent; alpha runs from 0 to 1 on the way in
    // and from 1 to 0 on the way out.
    EXPECT_EQ(*line->InEffect, (defined::LineEffect{{20.0}, {in}}));
    EXPECT_EQ(*line->OutEffect, (defined::LineEffect{{20.0}, {out}}));
  }
}

TEST_F(PhotoConfig, ALineSetHoldsTheLinesItsConfigurationsMake) {
  // Covers both spellings of DurationPercent, a list in InEffect and a bare number in OutEffect.
  // The empty Attributes list still counts as an OutEffect, so this text does make a line.
  constexpr const char* kLine =
      R"({"InEffect": {"DurationPercent": [0, 30], "Attributes": [{"Name": "Position", "Interpolation": "QuadIn",
          "StartV": [0, 0.1], "EndV": [0, 0], "CoverColor": [255, 0, 0, 50]}]},
          "OutEffect": {"DurationPercent": 10, "Attributes": []}})";
  constexpr const char* kNoOut = R"({"InEffect": {"DurationPercent": 10}})";
  // Lyric takes one object while the other three keys take lists. Lyric2 gets three entries on
  // purpose, which shows that the number in the key does not cap the set at two.
  const std::string json = std::string(R"({"QuillMere": {)") + kCanvas + R"(, "Lyric": )" + kNoOut +
                           R"(, "Lyric2": [)" + kLine + "," + kLine + "," + kLine + R"(], "Lyric3": [)" +
                           kLine + "," + kNoOut + "," + kLine + R"(], "Quotation": []}})";
  const PhotoTemplateRead read = Read(json);
  ASSERT_TRUE(read.loads) << read.fault;
  // Refers into read, so read has to outlive every use of config and line below.
  const PhotoTemplateConfig& config = *read.config;
  EXPECT_TRUE(config.lyric1.empty()) << "a Lyric without OutEffect makes no line";
  EXPECT_EQ(config.lyric2.size(), 3u) << "every entry of Lyric2 is a line";
  EXPECT_EQ(config.lyric3.size(), 2u) << "the entry without OutEffect makes none";
  EXPECT_TRUE(config.quotation.empty()) << "an empty list is no line, not the built-in three";
  const defined::LineConfig& line = config.lyric2.front();
  ASSERT_TRUE(line.InEffect && line.OutEffect);
  EXPECT_EQ(line.InEffect->DurationPercent, (std::vector<double>{0, 30}));
  // The bare number 10 arrives as a list of one, so users of DurationPercent handle a single form.
  EXPECT_EQ(line.OutEffect->DurationPercent, (std::vector<double>{10}));
  ASSERT_EQ(line.InEffect->Attributes.size(), 1u);
  const defined::LineTween& tween = line.InEffect->Attributes.front();
  EXPECT_EQ(tween.Name, "Position");
  EXPECT_EQ(tween.Interpolation, "QuadIn");
  EXPECT_EQ(tween.StartV, (std::vector<double>{0, 0.1}));
  // The four numbers come through as the package wrote them, with 255 and 50 not scaled.
  EXPECT_EQ(tween.CoverColor, maths::vector4(255, 0, 0, 50));
  EXPECT_FALSE(tween.CoverOutlineColor);
  EXPECT_FALSE(line.OutlineColor) << "no outline colour: no outline pass";
  EXPECT_FALSE(line.OutlineOffset);
}

TEST_F(PhotoConfig, AnOutlineColourWithoutOffsetTakesTheHalfPixelOffset) {
  // The offset has a default but the colour has none: a colour alone gets (0.5, -0.5, 0, 0), a
  // colour with an offset keeps both, and an offset alone leaves the colour unset.
  const struct {
    const char* keys;
    std::optional<maths::vector4> colour, offset;
  } cases[] = {
      {R"("OutlineColor": [10, 20, 30, 40])", maths::vector4(10, 20, 30, 40),
       maths::vector4(0.5f, -0.5f, 0, 0)},
      {R"("OutlineColor": [10, 20, 30, 40], "OutlineOffset": [2, -2, 0, 0])", maths::vector4(10, 20, 30, 40),
       maths::vector4(2, -2, 0, 0)},
      {R"("OutlineOffset": [2, -2, 0, 0])", std::nullopt, maths::vector4(2, -2, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Empty InEffect and OutEffect objects are enough to make a line; what counts is that both
    // keys are there. The three closing braces end Lyric, QuillMere and the package.
    const PhotoTemplateRead read = Read(std::string(R"({"QuillMere": {)") + kCanvas +
                                        R"(, "Lyric": {"InEffect": {}, "OutEffect": {}, )" + c.keys + "}}}");
    // Guards the front() calls below, which are undefined on an empty vector.
    ASSERT_EQ(read.config->lyric1.size(), 1u);
    EXPECT_EQ(read.config->lyric1.front().OutlineColor, c.colour);
    EXPECT_EQ(read.config->lyric1.front().OutlineOffset, c.offset);
  }
}

TEST_F(PhotoConfig, TheVersionChoosesTheRectanglesShaderSection) {
  // Only the number 2 selects SimpleV2. The string "2" and the number 3 both fall back to Simple,
  // although the shader table also has a SimpleV3 row.
  const struct {
    const char* version;
    const char* section;
  } cases[] = {{"", "Simple"},
               {R"("version": 1,)", "Simple"},
               {R"("version": 2,)", "SimpleV2"},
               {R"("version": 3,)", "Simple"},
               {R"("version": "2",)", "Simple"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The version stands beside QuillMere, not inside it. Each version text brings its own
    // trailing comma, so the empty one still leaves valid JSON.
    const PhotoTemplateRead read = Read(std::string("{") + c.version + R"("QuillMere": {)" + kCanvas +
                                        R"(, "KeyPointFiles": [{"Path": "a.txt"}, {"Path": "b.txt"}]}})");
    ASSERT_TRUE(read.loads) << read.fault;
    for (const PictureRectangle& rectangle : read.config->keyPointFiles)
      EXPECT_EQ(rectangle.materialName, c.section);
  }
}

TEST_F(PhotoConfig, EachSliceTakesItsQueueAndBlending) {
  // Split is rows then columns and Location counts from zero, so [1, 2] is the last cell of the 2
  // x 3 grid.
  const PhotoTemplateRead read = Read(std::string(R"({"QuillMere": {)") + kCanvas + R"(, "BaseVideo": {
      "Split": [2, 3], "Slices": [
        {"Location": [0, 0], "BlendMode": "Add"}, {"Location": [0, 1]}, {"Location": [1, 0], "BlendMode": "Add"},
        {"Location": [1, 1], "BlendMode": "Screen"}, {"Location": [1, 2], "BlendMode": "Dissolve"}]}}})");
  ASSERT_TRUE(read.loads) << read.fault;
  ASSERT_TRUE(read.config->baseVideo);
  const PhotoBaseVideo& base = *read.config->baseVideo;
  EXPECT_EQ(base.split, maths::vector2(2, 3));
  const std::string_view off = defined::kAlphaOff, blend = *defined::AlphaMode("Blend"),
                         add = *defined::AlphaMode("Add");
  // A slice without BlendMode reads as Blend. Dissolve keeps its name in blendMode but gets the
  // queue and alpha of Blend, so the name alone does not tell how a slice is drawn.
  const struct {
    maths::vector2 location;
    std::string mode, queue;
    std::string_view alpha;
    bool byEffect;
  } expected[] = {
      {{0, 0}, "Add", "OPAQUE", off, false},  // the base is opaque whatever its mode
      {{0, 1}, "Blend", "OPAQUE + 10", blend, false},
      {{1, 0}, "Add", "OPAQUE + 10", add, false},
      {{1, 1}, "Screen", "OPAQUE", off, true},
      {{1, 2}, "Dissolve", "OPAQUE + 10", blend, false},  // said, and blended as Blend
  };
  // Has to be an assertion, since the loop indexes expected by the slice's position.
  ASSERT_EQ(base.slices.size(), std::size(expected));
  for (std::size_t i = 0; i < base.slices.size(); ++i) {
    SCOPED_TRACE(i);
    const PhotoSlice& slice = base.slices[i];
    EXPECT_EQ(slice.location, expected[i].location);
    EXPECT_EQ(slice.blendMode, expected[i].mode);
    EXPECT_EQ(slice.Queue(), expected[i].queue);
    EXPECT_EQ(slice.Alpha(), expected[i].alpha);
    EXPECT_EQ(slice.BlendsByEffect(), expected[i].byEffect);
  }
  // An unknown mode is logged as an error but is no fault of the section: loads was true above.
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "the blend mode Dissolve is neither Blend, Add nor a blend"));
}

TEST_F(PhotoConfig, EachRectangleHasItsNumberCropCamerasAndKeys) {
  const PhotoTemplateRead read =
      Read(std::string(R"({"QuillMere": {)") + kCanvas + R"(, "FixedResolution": true,
      "KeyPointFiles": [
        {"Path": "r/720_1280_1.txt", "Channel": "R", "CustomID": 2, "Materials": [], "Tracks": []},
        {"Path": "r/720_1280_2.txt", "Materials": []},
        {"Path": "r/720_1280_3.txt", "Channel": "B"}],
      "MainCameraEffects": {"Materials": [{"Name": "lut"}], "Tracks": []}}})");
  ASSERT_TRUE(read.loads) << read.fault;
  const PhotoTemplateConfig& config = *read.config;
  EXPECT_TRUE(config.fixedResolution);
  ASSERT_EQ(config.keyPointFiles.size(), 3u);
  // The two camera numbers follow from the rectangle's number n: blur is -3000 + 2(n - 1) and clip
  // is one more. For n = 3 that gives -2996 and -2995, so neighbouring rectangles never share a
  // value.
  const struct {
    int number;
    std::int64_t blur, clip;
    std::optional<std::string> channel;
    std::optional<std::int64_t> id;
    bool effects;
  } expected[] = {{1, -3000, -2999, "R", 2, true},
                  {2, -2998, -2997, std::nullopt, std::nullopt, false},
                  {3, -2996, -2995, "B", std::nullopt, false}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PictureRectangle& rectangle = config.keyPointFiles[i];
    EXPECT_EQ(rectangle.number, expected[i].number);
    EXPECT_EQ(rectangle.BlurSequence(), expected[i].blur);
    EXPECT_EQ(rectangle.ClipSequence(), expected[i].clip);
    EXPECT_EQ(rectangle.channel, expected[i].channel);
    EXPECT_EQ(rectangle.customID, expected[i].id);
    // Two empty lists still make a chain, as entry 1 shows, while entry 2 has Materials without
    // Tracks and gets none.
    EXPECT_EQ(rectangle.effects.has_value(), expected[i].effects) << "a chain only with both lists";
    // Relative paths are joined to the folder of the config file, here pkg/. None of these files
    // exists, so reading the section does not open them.
    EXPECT_EQ(rectangle.path.fullPath, dir / ("pkg/r/720_1280_" + std::to_string(i + 1) + ".txt"));
  }
  ASSERT_TRUE(config.mainCameraEffects);
  EXPECT_TRUE(config.mainCameraEffects->Materials.tablePointer());
}

TEST_F(PhotoConfig, WhatTheSectionLeavesUndefinedIsRefusedByName) {
  // Messages count slices and entries from 1, so the second KeyPointFiles entry is "entry 2". The
  // first case lacks Canvas and Split alike, and its fault names only Canvas.
  const struct {
    const char* section;
    const char* error;
  } cases[] = {
      {R"("BaseVideo": {"Slices": []})", "QuillMere: no Canvas of Width and Height"},
      {R"("Canvas": {"Width": 720}, "BaseVideo": {"Split": [1, 1], "Slices": []})",
       "QuillMere: no Canvas of Width and Height"},
      {R"("Canvas": {"Width": 720, "Height": 1280}, "BaseVideo": {"Slices": []})",
       "QuillMere BaseVideo: no Split of rows and columns"},
      {R"("Canvas": {"Width": 720, "Height": 1280}, "BaseVideo": {"Split": [1, 2]})",
       "QuillMere BaseVideo: no Slices"},
      {R"("Canvas": {"Width": 720, "Height": 1280}, "BaseVideo": {"Split": [1, 2], "Slices": [{"BlendMode": "Add"}]})",
       "QuillMere BaseVideo slice 1: no Location"},
      {R"("Canvas": {"Width": 720, "Height": 1280}, "KeyPointFiles": [{"Path": "a.txt"}, {"Channel": "G"}])",
       "QuillMere KeyPointFiles entry 2: no Path"},
      {R"("Canvas": {"Width": 720, "Height": 1280}, "MainCameraEffects": {"Materials": []})",
       "QuillMere MainCameraEffects: no Materials and Tracks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const PhotoTemplateRead read = Read(std::string(R"({"QuillMere": {)") + c.section + "}}");
    EXPECT_FALSE(read.loads);
    // The returned fault and the logged error carry the same text, so a change of wording has to
    // reach both.
    EXPECT_EQ(read.fault, c.error);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.error));
    // A config is therefore no proof of success; callers have to test loads before they build from
    // it.
    EXPECT_TRUE(read.config) << "the rest of the section is still read";
  }
}

TEST_F(PhotoConfig, APathThatLeavesThePackageHasNoFile) {
  // Tries a path that climbs out, an absolute path, and one that steps into a folder and back. The
  // folder "in" is never created, so the third resolves without it.
  const PhotoTemplateRead read = Read(std::string(R"({"QuillMere": {)") + kCanvas +
                                      R"(, "KeyPointFiles": [{"Path": "../outside/720_1280_1.txt"},
                                          {"Path": "/etc/passwd"}, {"Path": "in/../720_1280_3.txt"}]}})");
  ASSERT_TRUE(read.loads) << "refused where the file is read, as a missing file";
  const std::vector<PictureRectangle>& entries = read.config->keyPointFiles;
  ASSERT_EQ(entries.size(), 3u);
  // A refused path leaves its entry in the list with fullPath unset, so the later entries keep
  // their places.
  EXPECT_FALSE(entries[0].path.fullPath);
  EXPECT_FALSE(entries[1].path.fullPath);
  EXPECT_EQ(entries[2].path.fullPath, dir / "pkg/720_1280_3.txt") << "a path that stays inside is kept";
}

TEST(PhotoDefaults, TheMaterialTextsNameTheirFilesInOrder) {
  const std::string& head = defined::material_begin();
  std::size_t at = 0;
  for (std::string_view file : defined::kMaskShaders) {
    // Searches on from the previous match, so a file named before its predecessor is not found and
    // the order is checked along with the presence.
    const std::size_t found = head.find("#include \"" + std::string(file) + "\"\n", at);
    ASSERT_NE(found, std::string::npos) << file;
    at = found + 1;
  }
  // These parts are only looked for anywhere in the text; their order is not checked.
  for (std::string_view expected :
       {"#LIGHTING_AMBIENT_FORWARD_SINGLE QuillMereMaterial",
        "#LIGHTING_DIRECTION_FORWARD_SINGLE QuillMereMaterial",
        "#LIGHTING_POINT_FORWARD_SINGLE QuillMereMaterial", "#LIGHTING_SPOT_FORWARD_SINGLE QuillMereMaterial",
        "#MATERIAL_DEFINE QuillMereMaterial", "COLOR_MASK = COLOR_RGBA",
        "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }",
        "STENCIL_MODE = { STENCIL_OFF }"})
    EXPECT_NE(head.find(expected), std::string::npos) << expected;
  // Position 0 means that the text opens with this include, not merely that it contains it.
  EXPECT_EQ(
      defined::base_material_begin().find("#include \"docs:quillmere/material/shaders/base_video.shader\"\n"),
      0u);
  EXPECT_NE(defined::base_material_begin().find("#MATERIAL_DEFINE BaseVideoMaterial"), std::string::npos);
  EXPECT_EQ(defined::material_end(), "#END_DEFINE\n");
}

TEST(PhotoDefaults, TheTablesHoldTheirRowsAndNothingElse) {
  EXPECT_EQ(defined::AlphaMode("Blend"), "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }");
  EXPECT_EQ(defined::AlphaMode("Add"), "{ ALPAH_BLEND, ONE, ONE, ONE, ONE }");
  // Alpha rows and effect paths are separate tables: Screen is blended by effect and has no alpha
  // row, while Add has an alpha row and no effect path.
  EXPECT_FALSE(defined::AlphaMode("Screen"));
  EXPECT_EQ(defined::BlendMode("SoftLight"), "comm:script/tamrixengine/posteffect/blend_softlight");
  EXPECT_FALSE(defined::BlendMode("Normal")) << "the photo template blends three modes by effect";
  EXPECT_FALSE(defined::BlendMode("Add"));
  // The rows for the rectangles share one vertex shader and differ in the fragment shader alone.
  const struct {
    const char* name;
    const char* vertex;
    const char* fragment;
  } shaders[] = {{"Simple", "MaskVideoVertex", "MaskVideoFragment"},
                 {"SimpleV2", "MaskVideoVertex", "MaskVideoFragment_Version2"},
                 {"SimpleV3", "MaskVideoVertex", "MaskVideoFragment_Version3"},
                 {"BaseVideo", "BaseVideoVertex", "BaseVideoFragment"}};
  for (const auto& s : shaders)
    EXPECT_EQ(defined::Shaders(s.name), std::string("VERTEX_SHADER = { \"") + s.vertex +
                                            "\" }\nFRAGMENT_SHADER = { \"" + s.fragment + "\" }\n");
  EXPECT_FALSE(defined::Shaders("GaussBlur"));
  // Pins the count, so adding or removing a filter name has to be repeated here.
  EXPECT_EQ(std::size(defined::kFilterNames), 12u);
  for (std::string_view name : defined::kFilterNames)
    EXPECT_EQ(defined::FilterName_to_Path(name), "comm:script/tamrixengine/posteffect/" + std::string(name));
  EXPECT_FALSE(defined::FilterName_to_Path("bloom"));
  // Names are looked up, not simply joined to the folder, so a text with a path in it yields
  // nothing.
  EXPECT_FALSE(defined::FilterName_to_Path("../lut"));
  EXPECT_EQ(defined::BlurSequence(1), -3000);
  EXPECT_EQ(defined::CoverSequence(), -3001);
  // Rectangle 50 has its blur camera at -3000 + 2 x 49 = -2902 and its clip camera at -2901.
  // Rectangle 51 would start at -2900, the number the blend cameras use.
  EXPECT_LT(defined::BlurSequence(50) + 1, defined::quillmere_base_blend_camera_sequence)
      << "rectangles 1 to 50 keep their crop cameras below the blend cameras";
}

}  // namespace
}  // namespace glimmora::templates::quillmere
