// The template features' calls of the host bridge in a composed runtime: in editor mode none reaches
// the bridge (the error line is still written); on a phone they do, a report without asking.
#include <gtest/gtest.h>

#include <memory>

#include "composition/composition.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"
#include "templates/errno_codes.h"
#include "templates/error_report.h"
#include "templates/host_calls.h"

namespace glimmora::templates {
namespace {

// Every template operation asked once and every kind of report made.
void AskEverything(runtime::Runtime& rt) {
  const TemplateHost host(rt);
  host.GetFrameIndex();
  host.GetCustomTexture(1);
  host.IsCustomTextureChanged(1);
  host.CustomTextureIsGLResource(1);
  host.GetCustomTextureGLResource(1);
  host.GetPhotoNumOfPhotoVideo();
  for (ReportOn rule : {ReportOn::Android, ReportOn::Phones, ReportOn::EveryPlatform})
    ReportError(rt, "Mask id is nil! Maybe the rect file load failed!", errno_codes::HALVINE_MASK_ID_NIL,
                rule);
}

TEST(TemplateHostComposed, AnEditorRuntimeCallsNothingOfTheBridge) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  runtime::OwnedRuntime owned;
  composition::Install(
      *owned, {.settings = {.editor = true, .platform = camera::Platform::Android}, .bridge = bridge});
  owned->Get<host::BridgeModule>().Register(bridge);  // whatever the editor's substitute would serve
  corelib::LogCapture log;
  AskEverything(*owned);
  EXPECT_EQ(log.Count("Mask id is nil! Maybe the rect file load failed!"), 3u);
  for (int op = 0; op <= static_cast<int>(host::AIOperation::GetARKitRightEyeTransform); ++op)
    EXPECT_EQ(bridge->ai.Calls(static_cast<host::AIOperation>(op)), 0) << "operation " << op;
}

TEST(TemplateHostComposed, APhoneRuntimeAsksTheBridgeAndReportsByTheRules) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  bridge->ai.frameIndex = 3;
  runtime::OwnedRuntime owned;
  composition::Install(*owned, {.settings = {.platform = camera::Platform::IOS}, .bridge = bridge});
  AskEverything(*owned);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetFrameIndex), 1);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetCustomTexture), 1);
  EXPECT_EQ(bridge->ai.errorReports, (std::vector<std::int64_t>{4, 4}))
      << "phones and every platform, not Android";
}

}  // namespace
}  // namespace glimmora::templates
