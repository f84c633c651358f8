// The template error codes and their one reporting function: the numbers the host receives, the error
// line written first on every platform, and the three reporting rules by platform flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "template_host_fixture.h"
#include "templates/errno_codes.h"
#include "templates/error_report.h"
#include "templates/host_calls.h"
#include "testing/runtime_per_test.h"

namespace glimmora::templates {
namespace {

using testing::Platform;

// Pins the numbers of the error codes, then checks what ReportError and TemplateHost do against a
// bridge registered with the runtime. A test registers its bridge, selects the platform, makes the
// calls, and reads back what the bridge recorded. ReportError has two effects checked apart: an
// error line in the log, and a call to OnErrorReport that depends on the platform and the caller's
// rule. TemplateHost's queries are tried with operations offered, withdrawn and in editor mode.
// Platform, editor flag and bridge have to be in place before the call, because no call takes them
// as arguments.
TEST(TemplateErrors, TheCodesAreOneToFiveAsTheHostReceivesThem) {
  EXPECT_EQ(errno_codes::HALVINE_FILE_NO_EXIT, 1);
  EXPECT_EQ(errno_codes::HALVINE_FRAME_IDX_NIL, 2);
  EXPECT_EQ(errno_codes::HALVINE_KEY_POINT_FILE_NAME_ERROR, 3);
  EXPECT_EQ(errno_codes::HALVINE_MASK_ID_NIL, 4);
  EXPECT_EQ(errno_codes::JUST_FOR_DEBUG_TEST, 5);
  EXPECT_EQ(host::HALVINE_MASK_ID_NIL, errno_codes::HALVINE_MASK_ID_NIL) << "the host's names are the same";
}

// A bridge that notes, at each report, whether the fault's line was already in the log.
class OrderedAI : public host::RecordingAI {
 public:
  // Keeps a reference to the log, not a copy, so the capture has to be alive whenever a report can
  // arrive.
  explicit OrderedAI(const corelib::LogCapture& log) : log_(log) {}
  void OnErrorReport(std::int64_t code) override {
    // Looked up before the base class records the code, so the entry describes the log at the
    // moment the host is called. The text has to match the line the test passes to ReportError.
    lineFirst.push_back(log_.Contains(corelib::LogLevel::Error, "the fault's line"));
    RecordingAI::OnErrorReport(code);
  }
  std::vector<bool> lineFirst;

 private:
  const corelib::LogCapture& log_;
};

class OrderedBridge : public host::Dovrapp {
 public:
  explicit OrderedBridge(const corelib::LogCapture& log) : ai(log) {}
  // Hands out the address of a member, so the pointer is good only as long as the bridge itself
  // lives.
  host::AI* GetAI() override { return &ai; }
  OrderedAI ai;
};

TEST(TemplateErrors, TheLineComesFirstAndTheRuleOfTheCallerDecidesTheReport) {
  struct Case {
    Platform platform;
    ReportOn rule;
    bool reported;
  };
  // Three rules on four platforms, twelve rows. The row of iOS under the Android rule, for
  // example, expects the line in the log but no code and no order entry on the bridge.
  const Case cases[] = {
      {Platform::Android, ReportOn::Android, true},       {Platform::IOS, ReportOn::Android, false},
      {Platform::Windows, ReportOn::Android, false},      {Platform::MacOS, ReportOn::Android, false},
      {Platform::Android, ReportOn::Phones, true},        {Platform::IOS, ReportOn::Phones, true},
      {Platform::Windows, ReportOn::Phones, false},       {Platform::MacOS, ReportOn::Phones, false},
      {Platform::Android, ReportOn::EveryPlatform, true}, {Platform::IOS, ReportOn::EveryPlatform, true},
      {Platform::Windows, ReportOn::EveryPlatform, true}, {Platform::MacOS, ReportOn::EveryPlatform, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(testing::FlagOf(c.platform)) + " rule " +
                 std::to_string(static_cast<int>(c.rule)));
    // A new runtime, log and bridge for each row: codes or lines left from an earlier row would
    // otherwise satisfy or spoil the next row's checks.
    runtime::OwnedRuntime owned;
    glimmora::testing::InstallTestRuntime(*owned);
    corelib::LogCapture log;
    // The test keeps its own shared pointer, so it can read the recordings after handing the
    // bridge to the module.
    auto bridge = std::make_shared<OrderedBridge>(log);
    owned->Get<host::BridgeModule>().Register(bridge);
    testing::RunAs(c.platform);
    ReportError(*owned, "the fault's line", errno_codes::HALVINE_FILE_NO_EXIT, c.rule);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the fault's line")) << "written on every platform";
    // HALVINE_FILE_NO_EXIT is 1, so a row that reports expects exactly one entry, 1; a second call
    // would fail here too.
    EXPECT_EQ(bridge->ai.errorReports,
              c.reported ? std::vector<std::int64_t>{1} : std::vector<std::int64_t>{});
    // One true entry means a single report with the line already logged. A report sent ahead of
    // its line would give false, and a report that was not due would give an entry where none is
    // expected.
    EXPECT_EQ(bridge->ai.lineFirst, c.reported ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

TEST(TemplateErrors, EveryReportReachesTheHostNothingDebounced) {
  auto bridge = testing::RegisterBridge(runtime::Current());
  testing::RunAs(Platform::IOS);
  for (int frame = 0; frame < 3; ++frame)
    ReportError(runtime::Current(), "Mask id is nil! Maybe the rect file load failed!",
                errno_codes::HALVINE_MASK_ID_NIL, ReportOn::Phones);
  // Three identical reports give three entries, so dropping repeats would fail here. The extra
  // parentheses keep the macro from splitting its arguments at the commas of the list.
  EXPECT_EQ(bridge->ai.errorReports, (std::vector<std::int64_t>{4, 4, 4}));
}

// A host that offers none of the template operations: nothing is asked, the callers get nothing, and a
// report still goes to OnErrorReport (asked of no Offers), which such a host leaves as it is.
TEST(TemplateErrors, AHostWithoutTheOperationsAnswersNothingAndAReportRaisesNothing) {
  auto bridge = testing::RegisterBridge(runtime::Current());
  for (host::AIOperation operation :
       {host::AIOperation::GetFrameIndex, host::AIOperation::GetCustomTexture,
        host::AIOperation::IsCustomTextureChanged, host::AIOperation::CustomTextureIsGLResource,
        host::AIOperation::GetCustomTextureGLResource, host::AIOperation::GetPhotoNumOfPhotoVideo,
        host::AIOperation::OnErrorReport})
    bridge->ai.Withdraw(operation);
  // Real answers are stored for the withdrawn operations, so the empty results below come from the
  // withdrawal and not from a host with nothing to give.
  bridge->ai.frameIndex = 7;
  bridge->ai.photoCount = 3;
  bridge->ai.changedPictures = {1};
  bridge->ai.glPictures[1] = {5, 64, 64};
  const TemplateHost host(runtime::Current());
  EXPECT_FALSE(host.GetFrameIndex());
  EXPECT_EQ(host.GetCustomTexture(1), nullptr);
  EXPECT_FALSE(host.IsCustomTextureChanged(1));
  EXPECT_FALSE(host.CustomTextureIsGLResource(1));
  EXPECT_FALSE(host.GetCustomTextureGLResource(1));
  EXPECT_FALSE(host.GetPhotoNumOfPhotoVideo());
  // An empty answer alone could also come from a host that was asked; the zero counts show that
  // these queries stopped before the bridge.
  for (host::AIOperation operation :
       {host::AIOperation::GetFrameIndex, host::AIOperation::GetCustomTexture,
        host::AIOperation::IsCustomTextureChanged, host::AIOperation::GetPhotoNumOfPhotoVideo})
    EXPECT_EQ(bridge->ai.Calls(operation), 0);
  testing::RunAs(Platform::Android);
  // EveryPlatform takes the platform rule out of play, which leaves the withdrawn OnErrorReport as
  // the one thing that could hold the report back.
  ReportError(runtime::Current(), "a line", errno_codes::HALVINE_FILE_NO_EXIT, ReportOn::EveryPlatform);
  EXPECT_EQ(bridge->ai.errorReports, std::vector<std::int64_t>{1}) << "OnErrorReport is called unasked";

  // The bare bridge of the public header: every default answers nothing and does nothing.
  class BareAI : public host::AI {
   public:
    // Only this is overridden, so whatever else is called on the object runs the base class's
    // defaults.
    bool Offers(host::AIOperation) const override { return false; }
  };
  class BareBridge : public host::Dovrapp {
   public:
    host::AI* GetAI() override { return &ai; }
    BareAI ai;
  };
  runtime::Current().Get<host::BridgeModule>().Register(std::make_shared<BareBridge>());
  EXPECT_NO_THROW(
      ReportError(runtime::Current(), "a line", errno_codes::HALVINE_FILE_NO_EXIT, ReportOn::EveryPlatform));
  // Called directly and not through TemplateHost, so the defaults themselves answer and no check
  // of Offers can stand in for them.
  BareAI bare;
  EXPECT_FALSE(bare.GetFrameIndex());
  EXPECT_FALSE(bare.GetCustomTextureGLResource(1));
  EXPECT_FALSE(bare.GetARKitFlag());
  EXPECT_FALSE(bare.GetARKitParams());
}

TEST(TemplateErrors, AHostAnswersWhatItOffers) {
  auto bridge = testing::RegisterBridge(runtime::Current());
  bridge->ai.frameIndex = 7;
  bridge->ai.photoCount = 3;
  // Picture 2 is marked and picture 1 is not, so the two checks below show that the index reaches
  // the host.
  bridge->ai.changedPictures = {2};
  // Width and height differ, so an answer that swaps them fails.
  bridge->ai.glPictures[1] = {5, 64, 32};
  const TemplateHost host(runtime::Current());
  EXPECT_EQ(host.GetFrameIndex(), 7);
  EXPECT_EQ(host.GetPhotoNumOfPhotoVideo(), 3);
  EXPECT_TRUE(host.IsCustomTextureChanged(2));
  EXPECT_FALSE(host.IsCustomTextureChanged(1));
  EXPECT_TRUE(host.CustomTextureIsGLResource(1));
  const std::optional<host::HostTexture> texture = host.GetCustomTextureGLResource(1);
  // Ends the test when the texture is empty, before the lines below dereference it.
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->textureId, 5);
  EXPECT_EQ(texture->width, 64);
  EXPECT_EQ(texture->height, 32);
}

// In editor mode nothing reaches the bridge: the callers ask nothing and report nothing; the line is
// still written.
TEST(TemplateErrors, InEditorModeNoCallReachesTheBridge) {
  auto bridge = testing::RegisterBridge(runtime::Current());
  // Set before the first query, since the calls below are expected to be stopped by it.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  testing::RunAs(Platform::Android);
  corelib::LogCapture log;
  const TemplateHost host(runtime::Current());
  // The results of these six queries are dropped on purpose; the evidence is the call counts at
  // the end.
  host.GetFrameIndex();
  host.GetCustomTexture(1);
  host.IsCustomTextureChanged(1);
  host.CustomTextureIsGLResource(1);
  host.GetCustomTextureGLResource(1);
  host.GetPhotoNumOfPhotoVideo();
  // On Android this rule does report outside editor mode, as the table above shows, so the silence
  // here is due to the editor flag.
  ReportError(runtime::Current(), "The frame index is null", errno_codes::HALVINE_FRAME_IDX_NIL,
              ReportOn::EveryPlatform);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "The frame index is null"));
  // Walks the operations by number, up to and including GetARKitRightEyeTransform. An enumerator
  // placed after that one is not covered until the bound is moved.
  for (int op = 0; op <= static_cast<int>(host::AIOperation::GetARKitRightEyeTransform); ++op)
    EXPECT_EQ(bridge->ai.Calls(static_cast<host::AIOperation>(op)), 0) << "operation " << op;
}

}  // namespace
}  // namespace glimmora::templates
