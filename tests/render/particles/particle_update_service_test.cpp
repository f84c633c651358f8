// The particle update service: emitters handed to agents in turn, updates run on the service
// threads while the caller waits or its context is paused, and the guarded cases (nothing
// scheduled, vanished emitters, no service thread).
#include <gtest/gtest.h>

#include <chrono>

#include "../nodes/node_fixture.h"
#include "core/services/callback_registry.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/suspendable_context.h"
#include "render/particles/async_particle_node.h"
#include "render/particles/particle_update_service.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::render {
namespace {

class ParticleUpdates : public NodeTest {
 protected:
  // The test's own runtime, whose service the nodes reach.
  glimmora::testing::TestRuntime owned;
  ParticleUpdateService& service = runtime::Current().Get<ParticleUpdateService>();

  // A node over a CPU emitter that emits ten particles a second.
  std::unique_ptr<AsyncParticleNode> Emitter() {
    auto node = std::make_unique<AsyncParticleNode>(*owned);
    node->CreateEmitter("CPU");
    node->AddGeneralAffector(tamrixcore::EA_PARTICLE_DENSITY, 0, maths::vector4(10.0f),
                             maths::vector4(10.0f));
    node->SetUp();
    return node;
  }
  static double Time(const AsyncParticleNode& node) { return node.CpuEmitter()->GetTime(); }
};

TEST_F(ParticleUpdates, EmittersGoToTheAgentsInTurnAndStayWithTheirAgent) {
  corelib::LogCapture log;
  service.SetThreadCount(4);
  std::vector<std::unique_ptr<AsyncParticleNode>> nodes;
  for (int i = 0; i < 5; ++i) nodes.push_back(Emitter());
  EXPECT_EQ(log.Count("ParticleUpdateService setup"), 1u) << "set up once, by the first node";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "ParticleUpdateService done"));
  ASSERT_EQ(service.workercount(), 4);
  for (auto& node : nodes) node->AsyncUpdate(0.1);
  nodes[0]->AsyncUpdate(0.1);  // A again: the same agent, after its first update
  std::vector<int> agents;
  for (auto& node : nodes) agents.push_back(service.AgentOf(node->nodeId));
  EXPECT_EQ(agents, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(service.ScheduledCount(1), 3);
  EXPECT_EQ(service.ScheduledCount(2), 1);
  service.AsyncUpdate();
  EXPECT_NEAR(Time(*nodes[0]), 0.2, 1e-9);
  for (std::size_t i = 1; i < nodes.size(); ++i) EXPECT_NEAR(Time(*nodes[i]), 0.1, 1e-9);
  EXPECT_EQ(nodes[3]->CpuEmitter()->GetParticleCount(), 1u);
  EXPECT_FALSE(service.needupdate());
  // Assignments last until the update; the position counter runs on.
  EXPECT_EQ(service.AgentOf(nodes[0]->nodeId), 0);
  nodes[4]->AsyncUpdate(0.1);
  EXPECT_EQ(service.AgentOf(nodes[4]->nodeId), 2);
}

TEST_F(ParticleUpdates, AContextIsPausedUntilEveryAgentHasAnswered) {
  service.SetThreadCount(3);
  auto a = Emitter(), b = Emitter();
  // Nothing scheduled: the update returns at once, without pausing.
  corelib::SuspendableContext idle([this] { service.AsyncUpdate(); });
  EXPECT_FALSE(idle.Resume());
  EXPECT_EQ(idle.PauseCount(), 0u);

  a->AsyncUpdate(0.5);
  b->AsyncUpdate(0.25);
  corelib::SuspendableContext frame([this] { service.AsyncUpdate(); });
  // The host resumes the paused context frame after frame and delivers the services' answers in
  // between (each frame waits for answers, up to a deadline).
  auto& services = runtime::Current().Get<corelib::IServicesSystem>();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int resumes = 0;
  while (frame.Resume() && std::chrono::steady_clock::now() < deadline) {
    ++resumes;
    services.DeliverWhileSuspended(deadline);
  }
  ASSERT_TRUE(frame.Finished());
  EXPECT_EQ(static_cast<std::size_t>(resumes), frame.PauseCount());
  EXPECT_GE(resumes, 1) << "the context was paused while the agents ran";
  EXPECT_NEAR(Time(*a), 0.5, 1e-9);
  EXPECT_NEAR(Time(*b), 0.25, 1e-9);
}

TEST_F(ParticleUpdates, TheAgentsAreWorkerServicesThatAnswerThroughTheCallbackRegistry) {
  auto& services = runtime::Current().Get<corelib::IServicesSystem>();
  auto& registry = runtime::Current().Get<core::CallbackRegistry>();
  const std::int64_t before = registry.NextIndex();
  service.SetThreadCount(2);
  auto a = Emitter(), b = Emitter(), c = Emitter();
  EXPECT_TRUE(services.HasModule("tamrixutility.tamrixnode.asyncparticle.particleupdateagent"));
  EXPECT_EQ(registry.NextIndex(), before + 1) << "one registration for every agent's answers";
  // On the thread's own stack the update waits for the answers, delivered through the inbox.
  for (int frame = 1; frame <= 3; ++frame) {
    a->AsyncUpdate(0.1);
    b->AsyncUpdate(0.2);
    c->AsyncUpdate(0.3);
    service.AsyncUpdate();
    EXPECT_EQ(services.PendingAnswers(), 0u) << "every answer was taken before the update returned";
    EXPECT_NEAR(Time(*a), 0.1 * frame, 1e-9);
    EXPECT_NEAR(Time(*b), 0.2 * frame, 1e-9);
    EXPECT_NEAR(Time(*c), 0.3 * frame, 1e-9);
  }
}

TEST_F(ParticleUpdates, DefaultSpansVanishedEmittersAndClear) {
  EXPECT_FALSE(service.Clear().has_value()) << "nothing before the set-up";
  service.Scheduled("scene", "node", 0.1);  // before the set-up: ignored
  EXPECT_FALSE(service.needupdate());
  service.SetThreadCount(2);
  auto kept = Emitter(), gone = Emitter();
  service.Scheduled(kept->sceneId, kept->nodeId);
  gone->AsyncUpdate(0.1);
  gone->Destroy();
  service.Scheduled("no scene", "no node", 0.1);
  service.AsyncUpdate();
  EXPECT_NEAR(Time(*kept), ParticleUpdateService::kDefaultSpan, 1e-9);
  EXPECT_EQ(service.Clear(), std::optional<bool>(true));

  corelib::LogCapture log;
  AsyncParticleNode empty(*owned);
  empty.AsyncUpdate(0.1);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "has no emitter"));
}

TEST_F(ParticleUpdates, WithoutServiceThreadsTheServiceUpdatesAtOnce) {
  service.SetThreadCount(0);
  auto node = Emitter();
  EXPECT_EQ(service.workercount(), 0);
  node->AsyncUpdate(0.3);
  service.AsyncUpdate();
  EXPECT_NEAR(Time(*node), 0.3, 1e-9);
  service.AsyncUpdate();  // nothing scheduled since
  EXPECT_NEAR(Time(*node), 0.3, 1e-9);
}

}  // namespace
}  // namespace glimmora::render
