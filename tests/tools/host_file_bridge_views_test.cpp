// The desktop host's bridge: its gift object (a gift's end, a page's captures kept in order and
// numbered), its view object (sub-windows opened and closed through the render's window maker, each
// call in host.log) and the screen rotation the host file's `rotate` sets from its frame on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "render_host/camera_host_file.h"
#include "render_host/host_file_bridge.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

// Binary mode keeps the bytes as written, so a log compares exactly. A file that cannot be opened
// reads as an empty string, and a missing log then shows up as a failed comparison.
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// gtest builds a new fixture for each test, so capture numbers, the rotation and the log start
// afresh every time.
class HostFileBridgeViews : public ::testing::Test {
 protected:
  // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
  // after a failed write the read still runs.
  std::string Log() {
    EXPECT_TRUE(bridge.WriteLog(dir / "host.log"));
    return Read(dir / "host.log");
  }
  testing::TempDir dir;
  CameraHostFile file;
  // Built from file, so it has to stay declared after it: members are initialised in declaration
  // order.
  HostFileBridge bridge{file};
};

TEST_F(HostFileBridgeViews, CapturesAreNumberedFromOneKeptInOrderAndNoted) {
  bridge.SetFrame(2);
  // Two RGBA pixels take 2 x 1 x 4 = 8 bytes, and the single gray pixel below takes 1.
  const PixelStreamPtr a = MakePixelStream(2, 1, PixelLayout::RGBA, std::vector<std::uint8_t>(8, 7));
  const PixelStreamPtr b = MakePixelStream(1, 1, PixelLayout::Gray, {9});
  bridge.GetGiftInvokerProxy()->onCaptureCallback(a);
  // The null capture is logged but uses up no number, so b becomes capture 2 and not 3.
  bridge.GetGiftInvokerProxy()->onCaptureCallback(nullptr);  // nothing to write
  bridge.GetGiftInvokerProxy()->onCaptureCallback(b);
  bridge.GetGiftInvokerProxy()->CallGiftFinishFunction();
  const std::vector<HostFileBridge::Capture> taken = bridge.TakeCaptures();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].number, 1);
  // Compares the stream pointers, so the bridge has to hand back the very stream it was given.
  EXPECT_EQ(taken[0].stream, a);
  EXPECT_EQ(taken[1].number, 2);
  EXPECT_EQ(taken[1].stream, b);
  EXPECT_TRUE(bridge.TakeCaptures().empty()) << "each capture is taken once";
  EXPECT_EQ(Log(),
            "frame 2: onCaptureCallback 2x1: capture_1.png\n"
            "frame 2: onCaptureCallback: no pixels\n"
            "frame 2: onCaptureCallback 1x1: capture_2.png\n"
            "frame 2: CallGiftFinishFunction\n");
}

TEST_F(HostFileBridgeViews, SubWindowsGoThroughTheWindowMakerAndEveryCallIsNoted) {
  std::vector<std::string> opened, closed;
  OrvelViewProxy& views = *bridge.GetOrvelViewProxy();
  bridge.SetFrame(0);
  EXPECT_FALSE(views.CreateSubWindow("early")) << "no window maker yet: the host opens none";
  // Both lambdas hold references to the local vectors, so sub-window calls must stay inside this
  // test body.
  bridge.SetWindows(
      [&](const std::string& name) {
        opened.push_back(name);
        return std::optional<SubWindow>(SubWindow{5, 6, 32, 16});
      },
      [&](const std::string& name) { closed.push_back(name); });
  bridge.SetFrame(1);
  // Closing is passed on whether or not the window is open, which is why closed ends with two
  // entries for one opened window.
  views.DestorySubWindow("test_window");  // none open: still the host's to hear
  const std::optional<SubWindow> window = views.CreateSubWindow("test_window");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->framebuffer, 5);
  EXPECT_EQ(window->width, 32);
  bridge.SetFrame(3);
  views.DestorySubWindow("test_window");
  // The call refused in frame 0 is not replayed once the window maker is set: "early" is missing
  // here, though the log has it as none.
  EXPECT_EQ(opened, (std::vector<std::string>{"test_window"}));
  EXPECT_EQ(closed, (std::vector<std::string>{"test_window", "test_window"}));
  EXPECT_EQ(Log(),
            "frame 0: CreateSubWindow early: none\n"
            "frame 1: DestorySubWindow test_window\n"
            "frame 1: CreateSubWindow test_window: 32x16\n"
            "frame 3: DestorySubWindow test_window\n");
}

TEST_F(HostFileBridgeViews, TheScreenRotationIsTheLatestRotateFromItsFrameOn) {
  AI& ai = *bridge.GetAI();
  ASSERT_TRUE(ai.Offers(AIOperation::GetScreenRotation));
  std::vector<std::int64_t> seen;
  for (int frame = 0; frame < 6; ++frame) {
    bridge.SetFrame(frame);
    // Set after SetFrame(3) and before the question, so frame 3 itself answers 90. The SetFrame
    // calls for 4 and 5 leave the rotation alone.
    if (frame == 3) bridge.SetScreenRotation(90);  // "3: rotate 90", before the frame's update
    seen.push_back(ai.GetScreenRotation());
  }
  EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 0, 0, 90, 90, 90}));
}

}  // namespace
}  // namespace glimmora::host
