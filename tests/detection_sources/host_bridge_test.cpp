// The host bridge: a host's module is in force at once, a provider runs at the first request and
// serves every later one, the editor's substitute offers exactly its five operations, and the
// recording bridge answers what it is given and records what it is handed.
#include <gtest/gtest.h>

#include "platform/host/dovrapp.h"
#include "platform/host/fake_dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::host {
namespace {

TEST(HostBridge, AProviderRunsAtTheFirstRequestAndServesEveryLaterOne) {
  glimmora::testing::TestRuntime rt;
  BridgeModule& bridge = rt->Get<BridgeModule>();
  // With no provider registered the request gives null. That early null is not kept: the provider
  // registered next still gets its turn at the following request.
  EXPECT_EQ(bridge.Require(), nullptr);
  int made = 0;
  bridge.RegisterProvider([&] {
    ++made;
    return MakeFakeDovrapp();
  });
  // Registering alone builds nothing. The count moves to 1 at the first Require below and stays
  // there, since the second Require returns the same pointer.
  EXPECT_EQ(made, 0);
  Dovrapp* first = bridge.Require();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bridge.Require(), first);
  EXPECT_EQ(made, 1);
  // A provider registered after the first request does not replace what serves already.
  bridge.RegisterProvider([] { return std::make_shared<RecordingDovrapp>(); });
  EXPECT_EQ(bridge.Require(), first);
}

TEST(HostBridge, TheEditorSubstituteOffersExactlyItsFiveOperations) {
  FakeDovrapp fake;
  AI& ai = *fake.GetAI();
  const std::vector<AIOperation> offered = {AIOperation::RefreshedRawarray, AIOperation::GetRawarray,
                                            AIOperation::ActiveActions, AIOperation::GetFaceVisibility,
                                            AIOperation::PushNewFaceLandMark};
  for (AIOperation op : offered) EXPECT_TRUE(ai.Offers(op)) << static_cast<int>(op);
  // The refused operations are spelled out as well, so the substitute gaining one of these eight
  // fails the test. Both lists are written by hand, so an operation added to AIOperation is
  // checked here once it is put in one of them.
  for (AIOperation op :
       {AIOperation::GetExtraFacePoints, AIOperation::GetMotionResult,
        AIOperation::PushNewFaceAdavanceLandmark, AIOperation::OnUpdateStream, AIOperation::ActiveCnnseg,
        AIOperation::OnRequest, AIOperation::GetScreenRotation, AIOperation::GetMakeUpLevel})
    EXPECT_FALSE(ai.Offers(op)) << static_cast<int>(op);
  EXPECT_TRUE(ai.RefreshedRawarray());
  EXPECT_EQ(ai.GetRawarray(), Numbers{});
  EXPECT_EQ(ai.GetFaceVisibility(), Numbers{});
  ai.ActiveActions({1, 4});  // succeeds and changes nothing
  // The 215 values handed over do not come back: GetRawarray is still empty on the next line, so
  // the substitute's landmarks and its raw array are not linked.
  ai.PushNewFaceLandMark(Numbers(215, 1.0));
  EXPECT_EQ(ai.GetRawarray(), Numbers{});
  // Code that runs against the substitute has to cope with null for both the segmentation service
  // and the sound.
  EXPECT_EQ(fake.NewUpperSegService(), nullptr);
  EXPECT_EQ(fake.GetSound(), nullptr);
}

TEST(HostBridge, TheRecordingBridgeAnswersWhatItIsGivenAndRecordsWhatItIsHanded) {
  RecordingDovrapp bridge;
  bridge.ai.rawarray = Numbers{1, 2, 3};
  // Withdraw takes one operation out of what Offers reports, which lets a test play a host that
  // lacks it.
  bridge.ai.Withdraw(AIOperation::GetMotionResult);
  EXPECT_FALSE(bridge.ai.Offers(AIOperation::GetMotionResult));
  bridge.ai.makeUpLevel = 1;
  // The test sets up bridge.ai directly and calls through GetAI(), as the engine's side would.
  // Both reach the same object, so the value set above is the answer and the call is counted.
  EXPECT_EQ(bridge.GetAI()->GetMakeUpLevel(), 1);
  EXPECT_EQ(bridge.ai.Calls(AIOperation::GetMakeUpLevel), 1);
  EXPECT_EQ(bridge.GetAI()->GetRawarray(), (Numbers{1, 2, 3}));
  bridge.GetAI()->ActiveActions({4, 2048});
  bridge.GetAI()->PushNewFaceLandMark({5, 6});
  EXPECT_EQ(bridge.ai.activeActions, (std::vector<std::vector<std::int64_t>>{{4, 2048}}));
  EXPECT_EQ(bridge.ai.pushedLandmarks, (std::vector<Numbers>{{5, 6}}));
  // One call through GetAI() above, so one count. Filling rawarray directly does not count as a
  // call.
  EXPECT_EQ(bridge.ai.Calls(AIOperation::GetRawarray), 1);

  // The mask is 2 x 2 while the input below is 128 x 224: Run returns the mask set here as it
  // stands, and computes nothing from the input's size or pixels.
  bridge.segMask = tamrixcore::MakeConstStream(2, 2, tamrixcore::PF_L8, 200);
  std::shared_ptr<UpperSegService> seg = bridge.NewUpperSegService();
  ASSERT_NE(seg, nullptr);
  EXPECT_TRUE(seg->OffersSetType());
  EXPECT_EQ(seg->Init(128, 224, "comm:documents/cnnseg/model/x"), 0);
  auto input = seg->GetConstTexStream(128, 224, 0);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetSize(), maths::vector2(128, 224));
  EXPECT_EQ(seg->Run(input), bridge.segMask);
  // The bridge keeps a record for the service it made, so a test can look at it from outside: one
  // Run gives runs 1, and width 128 is the first argument of Init.
  ASSERT_EQ(bridge.segServices.size(), 1u);
  EXPECT_EQ(bridge.segServices[0]->runs, 1);
  EXPECT_EQ(bridge.segServices[0]->width, 128);

  // The offers flags are read at the time of the call, so a bridge that has already served a
  // service or an AI can still stop offering it.
  bridge.offersUpperSeg = false;
  EXPECT_EQ(bridge.NewUpperSegService(), nullptr);
  bridge.offersAI = false;
  EXPECT_EQ(bridge.GetAI(), nullptr);
}

TEST(HostBridge, TheRecordingBridgeTakesRequestsAndMayAnswerFromInsideTheCall) {
  RecordingDovrapp bridge;
  std::vector<std::int64_t> answered;
  // The answer callback runs inside OnRequest, so id 7 is already in the list when the call
  // returns. Code under test must therefore be ready for an answer before its own request call has
  // finished.
  bridge.ai.answer = [&](const HostRequest& request) { answered.push_back(request.id); };
  bridge.GetAI()->OnRequest({2, 7, 3000, R"({"a":1})"});
  ASSERT_EQ(bridge.ai.requests.size(), 1u);
  EXPECT_EQ(bridge.ai.requests[0].requestType, 2);
  EXPECT_EQ(bridge.ai.requests[0].timeoutMs, 3000);
  EXPECT_EQ(bridge.ai.requests[0].json, R"({"a":1})");
  EXPECT_EQ(answered, (std::vector<std::int64_t>{7}));
  // The test sets no rotation, so 90 is what the recording bridge answers by default.
  EXPECT_EQ(bridge.GetAI()->GetScreenRotation(), 90);
}

TEST(HostBridge, TheRecordingSoundMakesPlayersThatRecordTheirCalls) {
  RecordingDovrapp bridge;
  Sound* sound = bridge.GetSound();
  ASSERT_NE(sound, nullptr);
  std::shared_ptr<ClipPlayer> player = sound->NewPlayer();
  ASSERT_EQ(bridge.sound.players.size(), 1u);
  // The record is shared with the player: clearing playing here changes what the player's
  // isPlaying answers, which is how a test ends a clip.
  ClipRecord& record = *bridge.sound.players[0];
  EXPECT_TRUE(player->LoadSound("ress:a.mp3"));
  player->PlaySound(2);
  EXPECT_TRUE(player->isPlaying());
  record.playing = false;  // the clip ended at the host
  EXPECT_FALSE(player->isPlaying());
  player->StopSound();
  EXPECT_EQ(record.calls, (std::vector<std::string>{"LoadSound ress:a.mp3", "PlaySound 2", "StopSound"}));
  // isPlaying is counted apart from the list of calls, so the list above holds three entries
  // although five calls were made.
  EXPECT_EQ(record.isPlayingCalls, 2);
  EXPECT_EQ(sound->GetVolume(0), 0.5);
  EXPECT_EQ(bridge.sound.volumeQueries, (std::vector<std::int64_t>{0}));
  bridge.offersSound = false;
  EXPECT_EQ(bridge.GetSound(), nullptr);
}

}  // namespace
}  // namespace glimmora::host
