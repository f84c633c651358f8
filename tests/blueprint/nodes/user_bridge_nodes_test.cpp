// The nodes that exchange pictures and notifications with the host at once: what they hand the host
// bridge and give on, and, with "_PLATFORM_WINDOWS", their desktop branch over the editor's services;
// and the event node that runs when a photo-upload component reports a photo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blueprint_events/event_dispatcher.h"
#include "blueprint_nodes/user/texture_stream.h"
#include "controlflow_support.h"
#include "platform/editor/editor_services.h"
#include "platform/gpu/image.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/texture_entity.h"
#include "testing/temp_dir.h"

namespace glimmora::blueprint {
namespace {

namespace tx = tamrixcore;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

// Each pixel takes four bytes, every one of them 200, so Stream(2, 1) holds 8 bytes. The size is
// kept as floats beside the bytes, and both come from the same width and height so that they
// agree.
tx::PixelStreamPtr Stream(int width, int height) {
  auto stream = std::make_shared<tx::PixelStream>();
  stream->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  stream->pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
  return stream;
}

// Builds a texture from memory alone, filled with the byte 9, so that no test needs a file for it.
// The metadata, the keep-source flag and the job type are all set before CreateResource, which is
// the step that acts on them.
tx::TexturePtr BufferTexture(int width, int height, bool keepSource) {
  auto texture = std::make_shared<tx::TextureEntity>();
  texture->PushMetadata(std::make_shared<tx::TextureBufferMetadata>(
      maths::vector2(static_cast<float>(width), static_cast<float>(height)),
      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 9)));
  texture->SetKeepSource(keepSource);
  // The synchronous job type lets callers use the texture as soon as this function returns, with
  // no frame to wait for.
  texture->SetJobType(tx::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// A Value holds native objects by their base type, hence the upcast. The cast pointer shares
// ownership with the caller's, so a temporary texture passed here stays alive inside the Value.
Value Handle(const tx::TexturePtr& texture) {
  return Value(std::static_pointer_cast<value::NativeObject>(texture));
}

class UserBridgeNodes : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    bridge = std::make_shared<host::RecordingDovrapp>();
    // The module and the fixture share one bridge object. A test can therefore change the bridge's
    // answers after this point and the next node run sees them, without registering again.
    rt->Get<host::BridgeModule>().Register(bridge);
    Desktop(false);
  }
  // The flag is set through a free function and not through the fixture's runtime, so a desktop
  // test has to switch it off again or it could change the branch taken by later tests.
  void TearDown() override { Desktop(false); }
  // Off is stored as an absent value, not as false.
  void Desktop(bool on) { core::SetFlag("_PLATFORM_WINDOWS", on ? value::Bool(true) : Value()); }
  editor::EditorServices& Services() { return rt->Get<editor::EditorServices>(); }

  // Runs a node of `file` once with `args` (its pulled inputs) and answers its outputs.
  value::Values Run(const char* file, const value::Values& args = {}) {
    // Each call builds a new graph with a single node, so nothing is carried from one run to the
    // next inside the node.
    GraphDescription d;
    d.nodes.push_back({"node", NodePath("user", file)});
    value::Values outputs;
    // The node's work is called directly, without a pulse or links. The arguments stand in input
    // order, and the outputs come back counted from 0, while links and GetOutputByIndex count from
    // 1.
    BuildGraph(*bp, d).at("node")->_OnUpdateInto(args, outputs);
    return outputs;
  }
  // The texture is the fifth output of both image nodes. A shorter list gives null here instead of
  // reading past its end, so callers must test the pointer before using it.
  static tx::TexturePtr TextureOf(const value::Values& outputs) {
    return outputs.size() > 4 ? outputs[4].asHandleOf<tx::TextureEntity>() : nullptr;
  }

  // Holds both what the nodes will be told (ai.image, offersGift) and what they did (published,
  // triggers, finished).
  std::shared_ptr<host::RecordingDovrapp> bridge;
};

// Both image nodes pass on the host's position and size and wrap the stream in a texture. They
// differ in the texture's usage, in whether its source is kept, and in the sixth output that
// get_image_2 adds.
TEST_F(UserBridgeNodes, TheHostsPictureBecomesANearestClampedTexture) {
  struct Case {
    const char* file;
    tx::TextureUsage usage;
    bool keepsSource;
    // Also selects the stream check below: a count of 6 means that a TextureStream follows the
    // texture.
    std::size_t outputs;
  };
  for (const Case& c :
       {Case{"get_image", tx::TU_STATIC, false, 5}, Case{"get_image_2", tx::TU_READ, true, 6}}) {
    SCOPED_TRACE(c.file);
    // The first four fields reappear as outputs 0 to 3. All four differ from one another, so two
    // outputs that changed places would be noticed.
    bridge->ai.image = {0.25, 0.75, 2, 1, Stream(2, 1)};
    // Both nodes write the same warning, so without this the second case could pass on the line
    // left by the first.
    log.Clear();
    const value::Values outputs = Run(c.file);
    ASSERT_EQ(outputs.size(), c.outputs);
    EXPECT_EQ(outputs[0], value::Num(0.25));
    EXPECT_EQ(outputs[1], value::Num(0.75));
    EXPECT_EQ(outputs[2], value::Int(2));
    EXPECT_EQ(outputs[3], value::Int(1));
    const tx::TexturePtr texture = TextureOf(outputs);
    ASSERT_TRUE(texture && texture->isReady());
    EXPECT_EQ(texture->GetSize(), maths::vector2(2.0f, 1.0f));
    EXPECT_EQ(texture->GetWrap(), std::make_pair(tx::TW_CLAMP_TO_EDGE, tx::TW_CLAMP_TO_EDGE));
    EXPECT_EQ(texture->GetFilter(), std::make_pair(tx::TF_NEAREST, tx::TF_NEAREST));
    // The cast yields null for metadata of another kind, which the assertion below catches before
    // Usage is read.
    auto meta = std::dynamic_pointer_cast<const tx::TextureBufferMetadata>(texture->Metadata().back());
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->Usage, c.usage);
    EXPECT_EQ(texture->GetKeepSource(), c.keepsSource);
    // The expected text ends before the texture's own description, which is not fixed for a real
    // texture; without one it reads "nil", as the next test shows.
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "GetImage, (0.25 0.75), (2,1)), te "));
    if (c.outputs == 6) {
      auto stream = outputs[5].asHandleOf<TextureStream>();
      ASSERT_TRUE(stream);
      // Compares pointers, not pixels: an equal copy of the stream would fail.
      EXPECT_EQ(stream->Stream(), bridge->ai.image.stream) << "the host's own stream";
    }
  }
}

// Two different failures. Without a stream the host's numbers still come through and just the
// handles are absent; without the operation the numbers are 0 as well.
TEST_F(UserBridgeNodes, NoStreamOrNoOperationGivesNoTexture) {
  bridge->ai.image = {0.5, 0.5, 3, 3, nullptr};
  value::Values outputs = Run("get_image_2");
  ASSERT_EQ(outputs.size(), 6u);
  EXPECT_EQ(outputs[2], value::Int(3));
  EXPECT_EQ(outputs[4], Value());
  EXPECT_EQ(outputs[5], Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "GetImage, (0.5 0.5), (3,3)), te nil"));

  bridge->ai.Withdraw(host::AIOperation::GetImageCB);
  // A valid stream is put back first, so the empty result below can come from nothing but the
  // withdrawn operation. The image still says 0.5, 0.5, 3, 3, yet the outputs are zeros.
  bridge->ai.image.stream = Stream(1, 1);
  outputs = Run("get_image");
  EXPECT_EQ(outputs, (value::Values{value::Num(0), value::Num(0), value::Int(0), value::Int(0), Value()}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetImage: the host bridge offers no GetImageCB"));
}

// The inputs include absent and wrongly typed values: the nodes still call the bridge for them,
// with zeros in place of what they could not read.
TEST_F(UserBridgeNodes, PublishNotifyAndGiftReachTheBridge) {
  Run("publish_image", {Value()});
  Run("publish_image", {Value("")});
  Run("publish_image", {Handle(BufferTexture(4, 2, false))});
  // An assertion rather than an expectation, because the entries are indexed right after it.
  ASSERT_EQ(bridge->ai.published.size(), 3u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(bridge->ai.published[k].width, 0);
    EXPECT_EQ(bridge->ai.published[k].height, 0);
    EXPECT_EQ(bridge->ai.published[k].textureId, 0);
  }
  EXPECT_EQ(bridge->ai.published[2].width, 4);
  EXPECT_EQ(bridge->ai.published[2].height, 2);

  Run("trigger_notify", {value::Int(7)});
  // A notification without a number is sent as 0, not dropped.
  Run("trigger_notify", {Value()});
  EXPECT_EQ(bridge->ai.triggers, (std::vector<std::int64_t>{7, 0}));

  Run("custom_gift_notify", {value::Int(5)});
  EXPECT_EQ(bridge->gift.finished, 1);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "GiftNotify:_OnUpdate!!"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "Notyfy Client Gift shoule be released!!"));
  EXPECT_TRUE(Services().dialogs.empty()) << "no dialog off the desktop";

  // The flag is read from the bridge already registered in SetUp, so the next run finds no gift
  // proxy and logs an error.
  bridge->offersGift = false;
  Run("custom_gift_notify");
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "GiftNotify: the host bridge offers no GiftInvokerProxy"));
}

// Runs each node by a pulse, unlike Run, to show that its first exec output fires once the bridge
// has been called.
TEST_F(UserBridgeNodes, TheChainGoesOnAfterABridgeNode) {
  for (const char* file : {"get_image", "publish_image", "trigger_notify", "custom_gift_notify"}) {
    SCOPED_TRACE(file);
    Fresh();
    GraphDescription d;
    d.nodes.push_back({"node", NodePath("user", file)});
    d.nodes.push_back({"after", testing::kTracePath, {{1, Value("after")}}});
    d.links = {Exec("node", 1, "after")};
    // The entry is added to the description, so this has to come before Running builds the nodes
    // from it.
    testing::Entered(d, "node");
    testing::BuiltNodes nodes = Running(d);
    RunEntered(nodes, "node");
    // The "nil" is the trace node's second input, which nothing is linked to.
    EXPECT_EQ(Traces(), std::vector<std::string>{testing::TraceLine("after", "nil")});
  }
}

// With the flag on, the nodes open dialogs through the editor's services. The dialogs pile up in
// call order across the whole test, and the indices checked at the end depend on that order.
TEST_F(UserBridgeNodes, OnTheDesktopTheFileDialogStandsInForTheHost) {
  Desktop(true);
  glimmora::testing::TempDir dir;
  // The size is 3 by 2 so that outputs 2 and 3 can be traced to this file; the bridge's own image
  // plays no part.
  gpu::Image image = gpu::MakeImage(3, 2, 4);
  const std::string picture = dir / "face.png";
  ASSERT_TRUE(gpu::WritePng(picture, image));

  // Two files are chosen but just the first exists on disk, and the node must take that one.
  Services().chosen = {picture, dir / "other.png"};
  value::Values outputs = Run("get_image");
  ASSERT_EQ(outputs.size(), 5u);
  EXPECT_EQ(outputs[0], value::Num(0.5));
  EXPECT_EQ(outputs[1], value::Num(0.5));
  EXPECT_EQ(outputs[2], value::Int(3));
  EXPECT_EQ(outputs[3], value::Int(2));
  const tx::TexturePtr texture = TextureOf(outputs);
  ASSERT_TRUE(texture && texture->isReady());
  EXPECT_EQ(texture->GetFilter(), std::make_pair(tx::TF_NEAREST, tx::TF_NEAREST));
  EXPECT_EQ(texture->GetWrap(), std::make_pair(tx::TW_CLAMP_TO_EDGE, tx::TW_CLAMP_TO_EDGE));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "GetImage, blocked"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "select file " + picture));

  // An empty choice stands for a cancelled dialog. It still counts as an opened one, but gives
  // zeros and no texture.
  Services().chosen.clear();
  outputs = Run("get_image");
  EXPECT_EQ(outputs, (value::Values{value::Num(0), value::Num(0), value::Int(0), value::Int(0), Value()}));

  Run("publish_image", {Handle(BufferTexture(4, 2, false))});
  Run("trigger_notify", {value::Int(3)});
  Run("custom_gift_notify");
  // Two dialogs from get_image (index 0 and 1), then one each from publish_image (2),
  // trigger_notify (3) and custom_gift_notify (4).
  ASSERT_EQ(Services().dialogs.size(), 5u);
  EXPECT_EQ(Services().dialogs[0].filter, "png,jpg");
  // The filter text carries the published picture's measures: width 4 and height 2 come first.
  EXPECT_EQ(Services().dialogs[2].filter, "4_2_0");
  EXPECT_EQ(Services().dialogs[3].filter, "notify");
  EXPECT_EQ(Services().dialogs[4].filter, "notify");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "PublishImage, blocked"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "TriggerNotify notify, blocked"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, std::string(45, '*')));
  EXPECT_TRUE(bridge->ai.published.empty() && bridge->ai.triggers.empty() && bridge->gift.finished == 0)
      << "the bridge is never called on the desktop";
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetImageCB), 0);
}

// Goes through the node's three stages in turn: no plug-in called Preview, one whose texture has
// no kept source, and one with pixels to give.
TEST_F(UserBridgeNodes, OnTheDesktopTheSecondImageNodeReadsTheEditorsPreview) {
  Desktop(true);
  value::Values outputs = Run("get_image_2");
  EXPECT_EQ(outputs,
            (value::Values{value::Num(0), value::Num(0), value::Int(0), value::Int(0), Value(), Value()}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetImage: failed to get texture"));

  Services().plugins.push_back({"Preview", std::make_shared<tx::TextureEntity>()});  // nothing kept
  log.Clear();
  outputs = Run("get_image_2");
  EXPECT_EQ(outputs[2], value::Int(0));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetImage: failed to get texture stream"));

  const tx::TexturePtr preview = BufferTexture(5, 4, true);
  // The two insertions leave the order Other (1 by 1), Preview (5 by 4), Preview (empty). The size
  // 5 by 4 below therefore proves a search by name that stops at the first match.
  Services().plugins.insert(Services().plugins.begin(), {"Other", BufferTexture(1, 1, true)});
  Services().plugins.insert(Services().plugins.begin() + 1, {"Preview", preview});
  outputs = Run("get_image_2");
  ASSERT_EQ(outputs.size(), 6u);
  EXPECT_EQ(outputs[0], value::Num(0.5));
  EXPECT_EQ(outputs[2], value::Int(5));
  EXPECT_EQ(outputs[3], value::Int(4));
  EXPECT_EQ(TextureOf(outputs), preview) << "the first plug-in named Preview";
  auto stream = outputs[5].asHandleOf<TextureStream>();
  ASSERT_TRUE(stream && stream->Stream());
  // Compares contents, 5 * 4 * 4 = 80 bytes. This needs the texture built with keepSource on,
  // since the source bytes are what the stream is made from.
  EXPECT_EQ(stream->Stream()->pixels, preview->GetSourceStream());
}

// The event finds its nodes by the component's host id. Two nodes waiting on the same id must not
// replace each other.
TEST_F(UserBridgeNodes, TwoPhotoUploadNodesOnOneComponentBothRun) {
  auto instance = value::Table::Make();
  // The id that the pushed event has to carry as its first value to reach the nodes linked to this
  // component.
  instance->rawset("_hostID", Value("upload-7"));
  const NodeFolder folder{"tests.user",
                          {NodeDeclaration("instance", "instance")
                               .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                               .Hidden()
                               .Out("instance", value::Value(core::types::ScriptTypes().ScriptInsRefType))
                               .Run([instance](BlueNode&, const value::Values&, value::Values& outputs) {
                                 // The lambda holds the table by shared pointer, so both response
                                 // nodes receive the very same component.
                                 outputs.assign({Value(instance)});
                               })}};
  // Must come before the graph is built, as the node path "tests.user" is looked up among the
  // registered classes.
  RegisterFolder(rt->Get<BlueNodeClasses>(), folder);
  GraphDescription d;
  d.nodes.push_back({"component", NodePath("tests.user", "instance")});
  for (const char* key : {"first", "second"}) {
    d.nodes.push_back({key, NodePath("user", "photo_upload_response")});
    // The "!" keeps the trace node's name apart from that of the response node it follows.
    d.nodes.push_back({std::string(key) + "!", testing::kTracePath, {{1, Value(key)}}});
    d.links.push_back(testing::Data("component", 1, key, 1));
    d.links.push_back(Exec(key, 1, std::string(key) + "!"));
  }
  // No entry is added to the description: the response nodes are started by the event and not by a
  // pulse.
  Running(d);
  bp->Update(0.03);
  auto& bus = rt->Get<blueprint_events::EventDispatcher>();
  bus.PushEvent({Value("upload-7"), Value("PhotoUploadResponse"), Value()});
  std::vector<std::string> ran = Traces();
  // The order in which the two nodes hear the event is left open, so the lines are sorted before
  // the comparison.
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<std::string>{testing::TraceLine("first", "nil"),
                                           testing::TraceLine("second", "nil")}));
  bus.PushEvent({Value("upload-8"), Value("PhotoUploadResponse"), Value()});
  EXPECT_TRUE(Traces().empty()) << "another component's photo";
}

}  // namespace
}  // namespace glimmora::blueprint
