// The photo template's manager on the stage: what each kind of section builds and leaves (counted in
// the engine before and after), the camera video hidden and shown again, the lyric and quotation sets
// and the host's lists, the main-camera chain without rectangles, the platforms without sequences;
// the base slices (queues, captures, effects, Clear, pixels) and the cover (fit, objects, Clear).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "render/filter/filter_queue.h"
#include "render/queue/queue_records.h"
#include "template_stage.h"
#include "templates/quillmere/base_sequence_blend.h"
#include "templates/quillmere/cover.h"
#include "templates/quillmere/quillmeremanager.h"
#include "testing/temp_dir.h"

namespace glimmora::templates::quillmere {
namespace {

using testing::Platform;

// Loads small packages into a quillmeremanager on the TemplateStage and checks what appears in the
// engine and what remains after a release or a failed load. The PhotoManager tests go through Load
// or Package and compare Held counts taken before and after. The slice and cover tests leave the
// manager out and drive the objects themselves: a slice is constructed, then gets After, Update
// and Clear, and the cover gets Initialize, Update and Clear. List, Pair and Lists build the
// script tables that the host's calls take, with the items in the order given.
value::Value List(std::vector<value::Value> items) {
  value::TablePtr table = value::Table::Make();
  for (value::Value& item : items) table->push(std::move(item));
  return value::Value(table);
}

value::Value Pair(double a, double b) {
  return List({value::Num(a), value::Num(b)});
}

// The host's SetLyric lists for the texture ids, every line white, 2 s, at (0.1, 0.1) of (0.8, 0.1).
feature::TemplateTextLists Lists(const std::vector<std::int64_t>& ids) {
  std::vector<value::Value> textures, colours, durations, sizes, positions, news;
  for (std::int64_t id : ids) {
    textures.push_back(value::Int(id));
    colours.push_back(List({value::Int(255), value::Int(255), value::Int(255)}));
    // In milliseconds; the lines report it as a showtime of 2 seconds.
    durations.push_back(value::Int(2000));
    sizes.push_back(Pair(0.8, 0.1));
    positions.push_back(Pair(0.1, 0.1));
    news.push_back(value::Bool(true));
  }
  // All six are plain script values, so the compiler would not notice two of them swapped; the
  // order has to follow the fields of TemplateTextLists.
  return {List(textures), List(colours), List(durations), List(sizes), List(positions), List(news)};
}

// Enough for a section that loads, with the built-in lines. Tests append further keys after it,
// each starting with a comma.
constexpr const char* kCanvas = R"("Canvas": {"Width": 720, "Height": 1280})";

class PhotoManager : public testing::TemplateStage {
 protected:
  void SetUp() override {
    TemplateStage::SetUp();
    // A stage that skipped the test may have set up no camera, so nothing may touch main_ after
    // that.
    if (IsSkipped()) return;
    // Android is the starting platform for each test; those about another one call RunAs again
    // before they load.
    testing::RunAs(Platform::Android);
    manager.Initialize({.camera = main_, .layer = "", .resourceType = feature::ResourceType::None});
  }
  void TearDown() override {
    // Has to come before the stage's own TearDown, because what the manager built lives in that
    // stage. For tests that released already, this is a second release.
    if (!IsSkipped()) manager.ReleaseResource();
    TemplateStage::TearDown();
  }
  // The package's config.json, each text a file of its own (the JSON loader caches by path).
  std::string Package(const std::string& json) {
    return dir.Write("pkg/config" + std::to_string(++configs) + ".json", json);
  }
  bool Load(const std::string& section) {
    // Takes the inside of the QuillMere object without its braces and returns the manager's own
    // verdict on the load.
    return manager.LoadConfig(Package(R"({"version": 1, "QuillMere": {)" + section + "}}"));
  }
  std::size_t FiledInOutput() {
    std::size_t n = 0;
    // An entry counts while either of its weak pointers is alive, so entries whose objects are
    // already gone do not look like leftovers.
    for (const auto& [id, entry] : queue().GetLayer(render::RenderLayer::Output).nodes)
      if (!entry.wrapper.expired() || !entry.bare.expired()) ++n;
    return n;
  }
  // Nodes, effects on the output and live entries in the Output layer, compared as one value:
  // equal counts before and after mean that a load left nothing of these behind.
  struct Held {
    std::size_t nodes, effects, filed;
    bool operator==(const Held&) const = default;
  };
  Held Count() { return {Nodes(), OutputEffects().size(), FiledInOutput()}; }
  static std::vector<bool> Shown(const std::vector<std::shared_ptr<LyricSequenceBase>>& lines) {
    std::vector<bool> shown;
    for (const auto& line : lines) shown.push_back(line->enabled);
    return shown;
  }

  glimmora::testing::TempDir dir;
  int configs = 0;
  // Gets only the runtime here; the camera follows with Initialize in SetUp, once the stage is up.
  quillmeremanager manager{rt_};
  // Stands in for the host: tests read its error reports and set the frame index that the effect
  // tracks follow.
  std::shared_ptr<host::RecordingDovrapp> bridge_ = testing::RegisterBridge(rt_);
  corelib::LogCapture log_;
};

TEST_F(PhotoManager, APackageWithoutTheSectionBuildsNothingAndTheUnloadStillShowsTheVideo) {
  corelib::IFileSystem& files = rt_.Get<corelib::IFileSystem>();
  // A marker value, so the check after the load can tell an untouched resource path from one that
  // was set again.
  files.SetResourcePath("/before/");
  const Held before = Count();
  EXPECT_TRUE(manager.LoadConfig(Package(R"({"version": 2, "cout_out": {}})")));
  EXPECT_EQ(files.GetResourcePath(), "/before/");
  EXPECT_TRUE(manager.lyricsequence.empty());
  EXPECT_TRUE(manager.quotation.empty());
  EXPECT_EQ(Count(), before);
  EXPECT_TRUE(source_->shows.empty());
  manager.ReleaseResource();
  // The release shows the video even though this load never hid it, so unloading does not depend
  // on what was loaded.
  EXPECT_EQ(source_->shows, std::vector<bool>{true});
  manager.SetMaskVideoTexture(value::Int(5), Pair(720, 1280));  // reaches no sequence
}

TEST_F(PhotoManager, ASectionSetsTheResourcePathToItsFolderAndEmptySlicesOnlyHideTheVideo) {
  const Held before = Count();
  // Switches off every line set, so BaseVideo with its empty Slices is the only thing left that
  // could have an effect.
  ASSERT_TRUE(Load(std::string(kCanvas) + R"(, "BaseVideo": {"Split": [1, 2], "Slices": []}, "Lyric": {},
      "Lyric2": [], "Lyric3": [], "Quotation": [])"));
  EXPECT_EQ(rt_.Get<corelib::IFileSystem>().GetResourcePath(), (dir.path() / "pkg").string() + "/");
  EXPECT_EQ(source_->shows, std::vector<bool>{false});
  EXPECT_TRUE(manager.basevideosequences.empty());
  EXPECT_TRUE(manager.lyricsequence.empty()) << "configurations without effects make no line";
  EXPECT_EQ(Count(), before);
  manager.ReleaseResource();
  // One hide from the load and one show from the release, with no repeats in between.
  EXPECT_EQ(source_->shows, (std::vector<bool>{false, true}));
}

TEST_F(PhotoManager, WithoutLineKeysSixLyricLinesAndThreeQuotationLinesAreMade) {
  ASSERT_TRUE(Load(kCanvas));
  EXPECT_EQ(manager.lyric1.size(), 1u);
  EXPECT_EQ(manager.lyric2.size(), 2u);
  EXPECT_EQ(manager.lyric3.size(), 3u);
  // The sets are joined in order, 1 + 2 + 3 lines, and share their objects with lyric1 to lyric3.
  // Index 5 is past the 1 + 2 lines of the first two sets and so is lyric3[2].
  ASSERT_EQ(manager.lyricsequence.size(), 6u);
  EXPECT_EQ(manager.lyricsequence[0], manager.lyric1[0]);
  EXPECT_EQ(manager.lyricsequence[1], manager.lyric2[0]);
  EXPECT_EQ(manager.lyricsequence[5], manager.lyric3[2]);
  EXPECT_EQ(manager.quotation.size(), 3u);
  manager.ShowLyric(false);
  EXPECT_EQ(Shown(manager.lyricsequence), std::vector<bool>(6, false));
  EXPECT_EQ(Shown(manager.quotation), std::vector<bool>(3, true)) << "the quotations are not lyrics";
  manager.ShowQuotation(false);
  EXPECT_EQ(Shown(manager.quotation), std::vector<bool>(3, false));
}

// The host's lists by their count: one, two or three ids pick that set, line i its i-th values; other
// counts change nothing; the quotations take as many lines as they hold.
TEST_F(PhotoManager, TheNumberOfTextureIdsPicksTheLyricSetAndLinesBeyondItAreSkipped) {
  // Spells out a line that fades in and out over 20 percent, because giving Lyric2 at all replaces
  // its built-in lines.
  const std::string builtIn = R"({"InEffect": {"DurationPercent": 20, "Attributes": [{"Name": "Alpha",
      "Interpolation": "Linear", "StartV": [0], "EndV": [1]}]}, "OutEffect": {"DurationPercent": 20,
      "Attributes": [{"Name": "Alpha", "Interpolation": "Linear", "StartV": [1], "EndV": [0]}]}})";
  const std::string noOut = R"({"InEffect": {"DurationPercent": 20, "Attributes": []}})";
  // Leaves set 2 with a single line, so two texture ids can address more lines than the set holds.
  ASSERT_TRUE(Load(std::string(kCanvas) + R"(, "Lyric2": [)" + builtIn + ", " + noOut + "]"));
  ASSERT_EQ(manager.lyric2.size(), 1u) << "the entry without OutEffect makes no line";
  // Puts the showtimes of all eight lines in one row, lyrics first and quotations after, so each
  // check also shows which lines stayed as they were.
  const auto times = [this] {
    std::vector<double> shown;
    for (const auto& line : manager.lyricsequence) shown.push_back(line->showtime);
    for (const auto& line : manager.quotation) shown.push_back(line->showtime);
    return shown;
  };
  const std::vector<double> none = times();
  for (const std::vector<std::int64_t>& ids : {std::vector<std::int64_t>{}, {1, 2, 3, 4}}) {
    manager.SetLyric(Lists(ids));
    EXPECT_EQ(times(), none) << ids.size() << " ids change nothing";
  }
  // Two ids pick set 2. Id 11 goes to its only line and id 12 has no line to go to, so it is
  // dropped.
  manager.SetLyric(Lists({11, 12}));
  // lyric1 (1), lyric2 (1), lyric3 (3), then the quotations (3).
  EXPECT_EQ(times(), (std::vector<double>{0, 2, 0, 0, 0, 0, 0, 0})) << "the first line of set 2 alone";
  // One id picks set 1, and the 2 seconds set earlier on set 2 stay: choosing a set does not clear
  // the others.
  manager.SetLyric(Lists({13}));
  manager.SetQuotation(Lists({21, 22}));
  EXPECT_EQ(times(), (std::vector<double>{2, 2, 0, 0, 0, 2, 2, 0})) << "quotation 3 left as it was";
  // Resets every lyric set, not just the one filled last, and leaves the quotations to
  // ClearQuotation.
  manager.ClearLyric();
  EXPECT_EQ(times(), (std::vector<double>{0, 0, 0, 0, 0, 2, 2, 0}));
  manager.ClearQuotation();
  EXPECT_EQ(times(), std::vector<double>(8, 0.0));
}

TEST_F(PhotoManager, AMissingKeypointFileFailsTheLoadLeavesNothingAndIsReportedOnAndroid) {
  // The load fails on both platforms, but only Android passes the error on to the host.
  const struct {
    Platform platform;
    std::vector<std::int64_t> reports;
  } cases[] = {{Platform::Android, {1}}, {Platform::IOS, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::FlagOf(c.platform));
    testing::RunAs(c.platform);
    // The bridge serves both cases, so the report from Android would otherwise still be there when
    // iOS is checked.
    bridge_->ai.errorReports.clear();
    const Held before = Count();
    // Everything but the keypoint file is valid, a captured slice and effect chains included, so
    // the failure has to undo more than the rectangle. No line keys are given, so the built-in
    // lines must be gone as well.
    EXPECT_FALSE(
        Load(std::string(kCanvas) + R"(, "BaseVideo": {"Split": [1, 2], "Slices": [{"Location": [0, 0]},
        {"Location": [0, 1], "BlendMode": "Screen"}]}, "MainCameraEffects": {"Materials": [{"Name": "hsladj",
        "Parameters": []}], "Tracks": [{"MaterialIndex": 1, "Track": [0, 10]}]},
        "KeyPointFiles": [{"Path": "rects/720_1280_9.txt", "Channel": "R", "Materials": [{"Name": "invert",
        "Parameters": []}], "Tracks": [{"MaterialIndex": 1, "Track": [0, 10]}]}])"));
    EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "720_1280_9.txt do not exist!"));
    EXPECT_EQ(bridge_->ai.errorReports, c.reports);
    EXPECT_TRUE(manager.photosequences.empty() && manager.basevideosequences.empty() &&
                manager.lyricsequence.empty() && manager.quotation.empty() && !manager.m_sequence);
    EXPECT_TRUE(main_->camera->PostEffects().empty()) << "the main camera's chain went too";
    EXPECT_TRUE(render::filterqueue(rt_).cameras.empty());
    EXPECT_EQ(Count(), before);
    // Looks at the last call only, since the list grows over both cases; a failed load must not
    // leave the video hidden.
    EXPECT_EQ(source_->shows.back(), true);
  }
}

TEST_F(PhotoManager, APathThatLeavesThePackageCountsAsAMissingFile) {
  // The reader accepts such a section and merely leaves the path without a file, so it is the
  // manager that has to fail the load.
  EXPECT_FALSE(Load(std::string(kCanvas) + R"(, "KeyPointFiles": [{"Path": "../../720_1280_1.txt"}])"));
  EXPECT_TRUE(manager.photosequences.empty());
}

// The main camera's chain does not wait for a section with rectangles to hand the queue its camera.
TEST_F(PhotoManager, MainCameraEffectsWithoutRectanglesShowOnTheFirstLoad) {
  ASSERT_TRUE(Load(std::string(kCanvas) + R"(, "MainCameraEffects": {"Materials": [{"Name": "hsladj",
      "Parameters": []}], "Tracks": [{"MaterialIndex": 1, "Track": [0, 10]}]})"));
  // Guards the dereference of m_sequence on the next line.
  ASSERT_TRUE(manager.m_sequence);
  EXPECT_EQ(manager.m_sequence->render->effects.size(), 1u);
  EXPECT_EQ(main_->camera->PostEffects().size(), 1u);
  EXPECT_EQ(log_.Count("can't get maincamera"), 0u);
  // Set before Update because the track covers frames 0 to 10: frame 3 lies inside it, so the
  // effect has to be on afterwards.
  bridge_->ai.frameIndex = 3;
  manager.Update(0.05);
  EXPECT_TRUE(main_->camera->PostEffects()[0]->isEnabled());
  manager.ReleaseResource();
  EXPECT_TRUE(main_->camera->PostEffects().empty());
}

TEST_F(PhotoManager, APlatformWithoutSequencesRefusesTheSectionNamingIt) {
  // Switched after Initialize has run for Android, so the refusal has to go by the platform at the
  // time of the load.
  testing::RunAs(Platform::MacOS);
  const Held before = Count();
  EXPECT_FALSE(Load(kCanvas));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "no mask or line sequences on macOS"));
  EXPECT_TRUE(manager.lyricsequence.empty());
  EXPECT_EQ(Count(), before);
}

TEST_F(PhotoManager, ASectionTheReaderRefusesFailsTheLoadAndBuildsNothing) {
  const Held before = Count();
  // BaseVideo is valid and only Canvas is missing. The reader still returns a config for such a
  // section, so the manager must go by loads.
  EXPECT_FALSE(Load(R"("BaseVideo": {"Split": [1, 2], "Slices": [{"Location": [0, 0]}]})"));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "QuillMere: no Canvas of Width and Height"));
  // No call at all, neither hide nor show: the section is refused before the video is touched.
  EXPECT_TRUE(source_->shows.empty());
  EXPECT_EQ(Count(), before);
}

// ---- The base slices ----

class PhotoSlices : public testing::TemplateStage {
 protected:
  // Cell (0, 0) becomes the base and any other cell a blend slice, whatever the mode says. The
  // blend slice gets no camera here, and a captured one still puts its effect among OutputEffects.
  std::unique_ptr<BaseSequence> Make(float row, float col, std::optional<std::string> mode) {
    const maths::vector2 split(2.0f, 2.0f), location(row, col);
    std::unique_ptr<BaseSequence> slice;
    if (row == 0 && col == 0)
      slice = std::make_unique<BaseSequence>(rt_, split, location, std::move(mode));
    else
      slice = std::make_unique<BaseSequenceBlend>(rt_, split, location, std::move(mode), nullptr);
    // The second step after construction; the tests look at material, queue and capture only once
    // it has run.
    slice->After();
    return slice;
  }
  static const std::string& MaterialText(const BaseSequence& slice) {
    return slice.quadnode->render->GetMaterial(1)->GetText();
  }
};

TEST_F(PhotoSlices, EachKindTakesItsQueueItsAlphaRowAndItsCapture) {
  const struct {
    float row, col;
    std::optional<std::string> mode;
    // The line break belongs to the search text: without it "OPAQUE" would also match "OPAQUE +
    // 10" and the two queues could not be told apart.
    const char* queue;
    const char* alpha;
    const char* effect;  // null: no capture
  } cases[] = {
      {0, 0, "Overlay", "OPAQUE\n", "{ ALPAH_OFF }", nullptr},
      {1, 0, "Add", "OPAQUE + 10\n", "{ ALPAH_BLEND, ONE, ONE, ONE, ONE }", nullptr},
      {1, 1, std::nullopt, "OPAQUE + 10\n", "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }",
       nullptr},
      {1, 1, "Blend", "OPAQUE + 10\n", "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }", nullptr},
      {0, 1, "Screen", "OPAQUE\n", "{ ALPAH_OFF }", "blend_screen"},
      {0, 1, "Overlay", "OPAQUE\n", "{ ALPAH_OFF }", "blend_overlay"},
      {0, 1, "SoftLight", "OPAQUE\n", "{ ALPAH_OFF }", "blend_softlight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.col) + " " + c.mode.value_or("none"));
    // Counted afresh for each case, so a node left by an earlier case does not shift the
    // comparison.
    const std::size_t nodes = Nodes();
    auto slice = Make(c.row, c.col, c.mode);
    const std::string& text = MaterialText(*slice);
    EXPECT_NE(text.find(std::string("RENDER_QUEUE = ") + c.queue), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("ALPAH_MODE = ") + c.alpha), std::string::npos) << text;
    EXPECT_FALSE(slice->quadnode->isshow) << "hidden until its first update";
    auto* blend = dynamic_cast<BaseSequenceBlend*>(slice.get());
    // Exactly the slice at (0, 0) must not be a BaseSequenceBlend; the cast gives null for it.
    EXPECT_EQ(c.row == 0 && c.col == 0, blend == nullptr);
    if (!c.effect) {
      EXPECT_TRUE(OutputEffects().empty());
      EXPECT_EQ(slice->quadnode->GetSequence(), Output()->GetSequence()) << "filed in Output";
      EXPECT_EQ(Nodes(), nodes + 1) << "the quad alone";
    } else {
      // The capture's camera and texture are dereferenced or compared below, so the case stops
      // here without them.
      ASSERT_TRUE(blend && blend->isblend && blend->blend_camera && blend->blend_texture);
      EXPECT_EQ(blend->blend_camera->GetSequence(), -2900);
      EXPECT_EQ(slice->quadnode->GetSequence(), -2900);
      // The host moves the base picture by sequence, but a captured slice has to stay with the
      // camera that films it.
      slice->SetSequence(-100);
      EXPECT_EQ(slice->quadnode->GetSequence(), -2900) << "a blend slice stays at -2900";
      ASSERT_EQ(OutputEffects().size(), 1u);
      EXPECT_EQ(OutputEffects()[0]->GetName(), c.effect);
      // Ties the two halves together: the effect reads the very texture that the slice's camera
      // fills.
      EXPECT_EQ(OutputEffects()[0]->GetParameter("blendtex").asHandle(), blend->blend_texture);
      EXPECT_FALSE(OutputEffects()[0]->isEnabled()) << "until the first update";
      slice->Update();
      EXPECT_TRUE(OutputEffects()[0]->isEnabled());
      // Hiding the slice does not switch its effect off; of the calls made here, only Clear takes
      // the effect away.
      slice->SetShow(false);
      EXPECT_TRUE(OutputEffects()[0]->isEnabled()) << "enabled for good";
    }
    slice->Clear();
    EXPECT_TRUE(OutputEffects().empty());
    EXPECT_EQ(Nodes(), nodes) << "quad, and a blend slice's camera, destroyed";
    // Runs on a slice whose quad and camera are already gone, as happens when an owner clears
    // twice.
    slice->Clear();  // twice: nothing left
  }
}

// The base is the left cell of a 1 x 2 split, the screen slice the right one, captured and screened
// over the composed picture: 1 - (1 - a)(1 - b) per channel, from the video frame's blocks.
TEST_F(PhotoSlices, AScreenSliceIsScreenedOverTheBase) {
  // One row and two columns, so each slice takes half of the video and stretches it over the whole
  // picture.
  const maths::vector2 split(1.0f, 2.0f);
  BaseSequence base(rt_, split, {0.0f, 0.0f}, std::nullopt);
  BaseSequenceBlend screen(rt_, split, {0.0f, 1.0f}, "Screen", main_);
  // Each slice needs After before its first Update, and both need that Update before the frame is
  // taken, since they are hidden until then.
  base.After();
  screen.After();
  base.Update();
  screen.Update();
  const gpu::Image image = Frame();
  const auto at = [](int bx, int by) { return testing::BlockColour(bx, by); };
  // A half is two blocks wide and fills the picture, so the block centres lie at x = 0.25 and
  // 0.75.
  for (int column : {0, 1})
    for (int by = 0; by < testing::kVideoBlocks; ++by) {
      // Both colours meet in one pixel: a from the left half and b from the same place in the
      // right half, two blocks further on.
      const testing::Rgb a = at(column, by), b = at(column + 2, by);
      // Two channels of 0.5 give 1 - 0.5 x 0.5 = 0.75; black on either side leaves the other
      // unchanged.
      const auto s = [](double x, double y) { return 1.0 - (1.0 - x) * (1.0 - y); };
      testing::ExpectRgb(image, (column + 0.5) / 2.0, (by + 0.5) / testing::kVideoBlocks,
                         {s(a.r, b.r), s(a.g, b.g), s(a.b, b.b)}, 3, "1 - (1 - a)(1 - b)");
    }
  screen.Clear();
  base.Clear();
}

// ---- The cover ----

TEST(CoverFit, FitsThePictureAspectIntoTheCanvas) {
  // The longer side relative to the canvas stays 1 and the other shrinks. A 1000 x 500 picture has
  // aspect 2 against 720 / 1280 = 0.5625, so y is 0.5625 / 2 = 0.28125. A 500 x 1000 one on a 1000
  // x 500 canvas has 0.5 against 2, so x is 0.25. Without a picture size the fit is (1, 1).
  const struct {
    std::optional<maths::vector2> picture;
    maths::vector2 canvas, fit;
  } cases[] = {
      {maths::vector2(1000, 500), {720, 1280}, {1.0f, 0.28125f}},
      {maths::vector2(500, 1000), {1000, 500}, {0.25f, 1.0f}},
      {maths::vector2(720, 1280), {720, 1280}, {1.0f, 1.0f}},
      {std::nullopt, {720, 1280}, {1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    const maths::vector2 fit = CoverFit(c.picture, c.canvas);
    EXPECT_FLOAT_EQ(fit.x, c.fit.x);
    EXPECT_FLOAT_EQ(fit.y, c.fit.y);
  }
}

using CoverLayer = testing::TemplateStage;

TEST_F(CoverLayer, InitializeMakesItsCameraTargetAndHiddenQuadsAndASecondClearIsHarmless) {
  // Taken before the cover exists, so the count after Clear shows whether its camera and quads are
  // gone.
  const std::size_t nodes = Nodes();
  Cover cover(rt_);
  cover.Initialize(*main_, 72, 128);
  ASSERT_TRUE(cover.cover_camera && cover.cover_rt && cover.cover_texture);
  // The number CoverSequence gives, one below the blur camera of rectangle 1.
  EXPECT_EQ(cover.cover_camera->GetSequence(), -3001);
  EXPECT_EQ(cover.cover_rt->GetSize(), maths::vector2(72, 128));
  EXPECT_EQ(cover.cover_camera->GetAttachedRenderTarget(), cover.cover_rt);
  for (const auto& quad : {cover.background_quad, cover.clip_quad, cover.cover_quad}) {
    ASSERT_TRUE(quad);
    EXPECT_FALSE(quad->isshow);
  }
  // The background and clip quads share the cover camera's number, which puts them in the picture
  // it draws into cover_rt.
  EXPECT_EQ(cover.background_quad->GetSequence(), -3001);
  EXPECT_EQ(cover.clip_quad->GetSequence(), -3001);
  // Moves the quad that shows the finished cover, the one whose place the caller chooses.
  cover.SetSequence(5);
  EXPECT_EQ(cover.cover_quad->GetSequence(), 5);
  cover.SetShow(true);
  EXPECT_TRUE(cover.clip_quad->isshow && cover.background_quad->isshow && cover.cover_quad->isshow);
  cover.Update(maths::vector2(1000, 500));
  // r = 72 / 128 = 0.5625 and t = 2: (1, r / t).
  const int scaler = rt_.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("VERTEX_SCALER");
  const value::Value clip = cover.clip_quad->render->GetParameter(scaler);
  // The parameter is an untyped value, so its type is checked before the y component is read.
  ASSERT_TRUE(clip.as<maths::vector2>());
  EXPECT_FLOAT_EQ(clip.as<maths::vector2>()->y, 0.28125f);
  // The background keeps scale 1 on both axes whatever the picture's aspect; only the clip quad is
  // fitted.
  EXPECT_EQ(*cover.background_quad->render->GetParameter(scaler).as<maths::vector2>(), maths::vector2(1.0f));
  // Draws once with all three quads shown, so Clear has to take down objects that were really in
  // use.
  Frame();
  cover.Clear();
  EXPECT_FALSE(cover.cover_camera || cover.cover_quad);
  EXPECT_EQ(Nodes(), nodes);
  cover.Clear();
  // A frame after both clears must still draw, which it could not if the stage kept using
  // something the cover destroyed.
  Frame();
}

}  // namespace
}  // namespace glimmora::templates::quillmere
