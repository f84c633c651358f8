// A page's side of the bridge's gift and view objects: captures handed to the host, sub-windows opened
// and closed by name, and a host without those objects.
#include "pages/shell/host_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::pages::shell {
namespace {

// Puts a recording bridge in the host's place and checks what a page's HostViews sends to it and
// makes of its answers. Each test sets up the bridge's window or its offered objects, calls the
// views, and then reads the recorded captures and calls or the log. The fixture shares ownership
// of the bridge, so the records stay readable beside the registered one. The last test does
// without the fixture and so registers no bridge.
class HostViewsTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime.Get<host::BridgeModule>().Register(bridge); }
  runtime::Runtime& runtime = runtime::Current();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
};

TEST_F(HostViewsTest, CapturesReachTheHostsGiftObjectInOrder) {
  HostViews views(runtime.Get<host::BridgeModule>());
  const host::PixelStreamPtr first = host::MakePixelStream(1, 1, host::PixelLayout::RGBA, {1, 2, 3, 4});
  // The two captures differ in layout and content, so a swapped or doubled one would show in the
  // comparison.
  const host::PixelStreamPtr second = host::MakePixelStream(1, 1, host::PixelLayout::Gray, {9});
  views.Capture(first);
  views.Capture(second);
  EXPECT_EQ(bridge->gift.captures, (std::vector<tamrixcore::PixelStreamPtr>{first, second}));
  EXPECT_EQ(bridge->gift.finished, 0) << "a capture is no gift's end";
}

TEST_F(HostViewsTest, SubWindowsAreAskedForAndClosedByName) {
  HostViews views(runtime.Get<host::BridgeModule>());
  views.CloseSubWindow("test_window");  // none open yet: still the host's to know
  bridge->views.window.reset();         // a host that cannot open one
  corelib::LogCapture log;
  // An open the host cannot serve answers an empty target and logs an error with the window's
  // name; it does not throw.
  EXPECT_FALSE(views.OpenSubWindow("test_window"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no sub-window test_window"));
  views.CloseSubWindow("test_window");
  // The failed open stands between the two closes, so the host was asked each time, even to close
  // what was never open. The operation names are compared letter by letter and must stay spelled
  // as the recorder notes them.
  EXPECT_EQ(bridge->views.calls,
            (std::vector<std::string>{"DestorySubWindow test_window", "CreateSubWindow test_window",
                                      "DestorySubWindow test_window"}));
}

TEST_F(HostViewsTest, AnOpenedWindowIsARenderTargetOfTheHostsSize) {
  HostViews views(runtime.Get<host::BridgeModule>());
  // Width and height differ, so exchanged axes would fail the size check.
  bridge->views.window = host::SubWindow{.framebuffer = 7, .texture = 9, .width = 64, .height = 32};
  const tamrixcore::RenderTargetPtr window = views.OpenSubWindow("test_window");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetSize(), maths::vector2(64, 32));
  // The framebuffer and texture names are still good here; the zero width alone makes the open
  // fail.
  bridge->views.window = host::SubWindow{.framebuffer = 7, .texture = 9, .width = 0, .height = 32};
  EXPECT_FALSE(views.OpenSubWindow("empty")) << "a window without pixels";
}

TEST_F(HostViewsTest, AHostWithoutGiftOrViewObjectsLeavesThePageCarryingOn) {
  // Both switches are set before the HostViews is built, so it meets a host that lacks the objects
  // from the start.
  bridge->offersGift = false;
  bridge->offersViews = false;
  HostViews views(runtime.Get<host::BridgeModule>());
  corelib::LogCapture log;
  // The second round repeats every call to show that the complaint does not come again. The view
  // object is missed four times, by two opens and two closes, and still logs one line.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NO_THROW(views.Capture(host::MakePixelStream(1, 1, host::PixelLayout::Gray, {0})));
    EXPECT_FALSE(views.OpenSubWindow("test_window"));
    EXPECT_NO_THROW(views.CloseSubWindow("test_window"));
  }
  // The recorder's own lists exist even while the objects are not offered, so they can prove that
  // nothing went around the switch.
  EXPECT_TRUE(bridge->gift.captures.empty());
  EXPECT_TRUE(bridge->views.calls.empty());
  std::size_t gift = 0, view = 0;
  for (const corelib::LogCapture::Line& line : log.Lines()) {
    gift += line.text.find("no GiftInvokerProxy") != std::string::npos;
    view += line.text.find("no OrvelViewProxy") != std::string::npos;
  }
  EXPECT_EQ(gift, 1u) << "said once";
  EXPECT_EQ(view, 1u) << "said once";
}

TEST(HostViewsWithoutBridge, NoBridgeAtAllIsNoFault) {
  HostViews views(runtime::Current().Get<host::BridgeModule>());
  // Without a bridge even a null capture must pass quietly.
  EXPECT_NO_THROW(views.Capture(nullptr));
  EXPECT_FALSE(views.OpenSubWindow("test_window"));
  EXPECT_NO_THROW(views.CloseSubWindow("test_window"));
}

}  // namespace
}  // namespace glimmora::pages::shell
