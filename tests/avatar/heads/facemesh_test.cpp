// The face-mesh model: its scene, its refusals, its frames (placed, tracked, shown or hidden) and
// the script module that reaches it.
#include <gtest/gtest.h>

#include <algorithm>

#include "facemesh_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/parameter_slots.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::heads::testing {
namespace {

// Drives the face-mesh model as a host would: most tests load a small JSON config through
// Module(), step frames with Update(0.033), then compare the nodes, cameras, render queue, globals
// and log with what the config asks for. The frame source, detector feed and temporary folder come
// from the fixture, so a test changes its input there before the next call. LoadConfig builds the
// scene only; the tracker starts in the first Update that has a face, so pose checks come after an
// Update. Each load replaces the model, so a Loaded() reference must be taken again after it.
// Vectors are compared per component, within an absolute tolerance.
void ExpectNear(const maths::vector3& a, const maths::vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The camera is made directly, without a config, so 1000 is the sequence _CreateCamera itself
// gives. After a LoadConfig the sequence follows the layer's last blitter instead, as the render
// queue test checks.
TEST_F(FaceMeshTest, TheTrackingCameraIsMadeAtSequence1000) {
  facetracking t(FaceMeshServices::Of(runtime::Current()));
  t.persp = true;
  t._CreateCamera(640.0f, 480.0f, maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f),
                  maths::vector3(0.0f, 1.0f, 0.0f));
  ASSERT_TRUE(t.camera);
  EXPECT_EQ(t.camera->node->GetName(), "TrackingCamera");
  EXPECT_EQ(t.camera->GetSequence(), 1000);
  EXPECT_TRUE(t.camera->camera->isActivated());
  EXPECT_EQ(t.camera->camera->GetClearColor(), maths::Color(0.0f, 1.0f, 1.0f, 1.0f));
  ExpectNear(t.camera->GetForward(), {0.0f, 0.0f, -1.0f});
  EXPECT_NEAR(t.camera->GetNear(), 0.01f, 1e-6f);
  EXPECT_NEAR(t.camera->GetFar(), 1000.0f, 1e-3f);
}

TEST_F(FaceMeshTest, LoadBuildsTheFaceMeshDrawnByTheTrackingCameraIntoItsOwnTarget) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  facetracking& t = Loaded();
  ASSERT_TRUE(t.camera);
  EXPECT_EQ(t.camera->node->GetName(), "TrackingCamera");
  EXPECT_TRUE(t.camera->camera->isActivated());
  EXPECT_EQ(t.camera->camera->GetClearColor(), maths::Color(0.0f, 1.0f, 1.0f, 1.0f));
  // Depth-only clearing matters because both cameras share one target: the blit writes the layer's
  // picture first, and a colour clear here would cover it with the clear colour checked above.
  EXPECT_EQ(t.camera->camera->GetClearFlag(), tamrixcore::CF_DEPTH) << "the blit below it stays";
  ASSERT_TRUE(t.Target());
  EXPECT_EQ(t.camera->GetAttachedRenderTarget(), t.Target());
  ASSERT_TRUE(t.BlitCamera());
  EXPECT_EQ(t.BlitCamera()->GetAttachedRenderTarget(), t.Target());
  ASSERT_NE(t.FaceMeshNode(), nullptr);
  // A drawn node and its camera are paired by an equal sequence, so the mesh has to carry the
  // tracking camera's number, not the blit camera's.
  EXPECT_EQ(t.FaceMeshNode()->GetSequence(), t.camera->GetSequence());
  EXPECT_EQ(t.models.size(), 1u);
  EXPECT_FALSE(t.show);
  EXPECT_FALSE(t.trackInited);
  EXPECT_FALSE(t.zptInited);
  EXPECT_FALSE(t.bilinearTracking) << "the tracker starts at the first frame with a face";
}

// The group draws after its layer: the blit camera first, reading the layer's picture, then the
// tracking camera; the next layer reads the group's target.
TEST_F(FaceMeshTest, TheCamerasJoinTheRenderQueueAfterTheirLayer) {
  // `layer` is where the group is inserted, and `next` is the layer that must read the group's
  // target afterwards.
  struct Case {
    const char* extra;
    render::RenderLayer layer, next;
  };
  // A missing `renderbefore` acts as false: the first two rows both expect Sticker. True moves the
  // group one step earlier, to Stylish, and then Sticker is the reader.
  const Case cases[] = {
      {"", render::RenderLayer::Sticker, render::RenderLayer::Output},
      {R"("renderbefore": false)", render::RenderLayer::Sticker, render::RenderLayer::Output},
      {R"("renderbefore": true)", render::RenderLayer::Stylish, render::RenderLayer::Sticker},
  };
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    // The queue belongs to the runtime and outlives a load, so it is emptied to keep one case's
    // layers and sequences out of the next.
    queue.Clear();
    ASSERT_TRUE(Module().LoadConfig(Config(c.extra)));
    facetracking& t = Loaded();
    ASSERT_TRUE(t.InsertedGroup());
    EXPECT_EQ(t.GroupLayer(), c.layer);
    EXPECT_EQ(t.InsertedGroup()->layer, c.layer);
    // Comparing with a filled optional fails both for an inactive layer and for one the queue has
    // no answer for.
    EXPECT_EQ(queue.IsActive(c.layer), std::optional<bool>(true));
    const render::LayerRecord& layer = queue.GetLayer(c.layer);
    // The group is numbered from the layer's last blitter: if that one has sequence 10, the blit
    // camera gets 11 and the tracking camera 12.
    const int last = queue.GetBlitter(layer.LastBlitter()).sequence;
    EXPECT_EQ(t.BlitCamera()->GetSequence(), last + 1);
    EXPECT_EQ(t.camera->GetSequence(), last + 2);
    EXPECT_EQ(t.BlitQuad()->GetSequence(), t.BlitCamera()->GetSequence());
    EXPECT_EQ(t.FaceMeshNode()->GetSequence(), t.camera->GetSequence());
    EXPECT_EQ(t.BlitQuad()
                  ->render->GetParameter(render::UniformSlot("TEXTURE_DIFFUSE"))
                  .asHandleOf<tamrixcore::TextureEntity>(),
              queue.GetTexture(c.layer))
        << "the blit reads the layer's picture";
    EXPECT_EQ(queue.GetLinkedTexture(c.next), t.Target()->GetAttachment(tamrixcore::TA_COLOR_0))
        << "the next layer reads the face drawn over it";
  }
}

TEST_F(FaceMeshTest, AfterARebuildTheMeshAndTheBlitFollowTheirCameras) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  facetracking& t = Loaded();
  const int before = t.camera->GetSequence();
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  // Activating more layers after the load makes the queue rebuild while the group is already
  // inserted, so the cameras may get new numbers that their nodes have to follow.
  ASSERT_TRUE(queue.Activate("Background"));
  ASSERT_TRUE(queue.Activate("Stylish"));
  // The quad must match its camera straight after the rebuild, with no frame in between; the mesh
  // is required to match only after the Update that follows.
  EXPECT_EQ(t.BlitQuad()->GetSequence(), t.BlitCamera()->GetSequence());
  Module().Update(0.033);
  EXPECT_EQ(t.FaceMeshNode()->GetSequence(), t.camera->GetSequence())
      << "camera at " << t.camera->GetSequence() << ", was " << before;
  EXPECT_TRUE(t.show) << "and drawn";
}

TEST_F(FaceMeshTest, ReleaseTakesTheCamerasOutOfTheRenderQueue) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  // The group and the blit node are copied before the release, because the model that hands them
  // out is gone afterwards.
  const render::InsertedCameraQueuePtr group = Loaded().InsertedGroup();
  const tamrixcore::NodePtr blit = Loaded().BlitCamera()->node;
  ASSERT_TRUE(group);
  Module().ReleaseResource();
  const std::vector<render::InsertedCameraQueuePtr>& left =
      queue.GetLayer(render::RenderLayer::Sticker).insertedCameraQueues;
  // The group has to leave the layer's list as well as be released, and the link from Sticker to
  // Output has to be restored, or Output would go on reading the group's old target.
  EXPECT_EQ(std::find(left.begin(), left.end(), group), left.end());
  EXPECT_EQ(queue.GetLinkedTexture("Output"), queue.GetTexture("Sticker")) << "Output reads Sticker again";
  EXPECT_TRUE(blit->isReleased());
}

TEST_F(FaceMeshTest, BoundingBoxDepthFollowsZPosition) {
  struct Case {
    const char* extra;
    float z;
  };
  // zPosition is added to a base depth of -2000, so 5 gives -1995. The box is one unit deep behind
  // that depth: z runs from -1996 to -1995 in the second case.
  for (const Case& c : {Case{"", -2000.0f}, Case{R"("zPosition": 5)", -1995.0f}}) {
    SCOPED_TRACE(c.extra);
    ASSERT_TRUE(Module().LoadConfig(Config(c.extra)));
    const tamrixcore::BoundingBox box = Loaded().FaceMeshNode()->GetBindBox();
    ExpectNear(box.min, {-1.0f, -1.0f, c.z - 1.0f});
    ExpectNear(box.max, {1.0f, 1.0f, c.z});
  }
}

TEST_F(FaceMeshTest, LightsComeOnlyWithTheirKeys) {
  struct Case {
    const char* extra;
    bool direct, ambient;
    maths::vector3 directColour;
  };
  // The direction key decides whether a directional light exists. A colour without a direction
  // makes none, and a direction without a colour gives a white light.
  const Case cases[] = {
      {"", false, false, {}},
      {R"("lightcolor": [0.5, 0.5, 0.5])", false, false, {}},
      {R"("lightdirection": [0, 0, -1])", true, false, {1.0f, 1.0f, 1.0f}},
      {R"("lightdirection": [0, 0, -1], "lightcolor": [0.2, 0.4, 0.6])", true, false, {0.2f, 0.4f, 0.6f}},
      {R"("ambientcolor": [0.3, 0.3, 0.3])", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    ASSERT_TRUE(Module().LoadConfig(Config(c.extra)));
    facetracking& t = Loaded();
    EXPECT_EQ(t.direct != nullptr, c.direct);
    EXPECT_EQ(t.ambient != nullptr, c.ambient);
    // The colour is compared only where a light was made, so the empty colours in the other rows
    // are never read.
    if (t.direct) ExpectNear(t.direct->light->GetColor(), c.directColour);
  }
}

TEST_F(FaceMeshTest, OnlySixSkyBoxPathsSetTheEnvironment) {
  folder.Write("sky.png", "");
  // Five and seven lie on either side of the accepted count. These cases must run before the load
  // with six paths, because the globals it sets outlive the model and would break the null checks.
  for (int count : {5, 7}) {
    std::string list;
    // The separator is left out before the first entry, so a count of 5 gives five names joined by
    // four commas and the list stays valid JSON.
    for (int i = 0; i < count; ++i) list += std::string(i ? ", " : "") + R"("sky.png")";
    // env_scale is given here too, which shows that the scale is dropped along with a refused sky
    // box and is not set on its own.
    ASSERT_TRUE(Module().LoadConfig(Config(R"("skybox": [)" + list + R"(], "env_scale": 3)")));
    EXPECT_FALSE(Loaded().skybox) << count;
    EXPECT_EQ(Global("SKY_BOX"), nullptr) << count;
    EXPECT_EQ(Global("ENV_SCALE"), nullptr) << count;
  }
  ASSERT_TRUE(Module().LoadConfig(Config(
      R"("skybox": ["sky.png", "sky.png", "sky.png", "sky.png", "sky.png", "sky.png"], "env_scale": 3)")));
  EXPECT_TRUE(Loaded().skybox);
  ASSERT_NE(Global("ENV_SCALE"), nullptr);
  // The typed access gives null when the global holds another type, so this stops the test before
  // the value is dereferenced.
  ASSERT_NE(Global("ENV_SCALE")->as<maths::vector1>(), nullptr);
  EXPECT_EQ(Global("ENV_SCALE")->as<maths::vector1>()->x, 3.0f);
  EXPECT_NE(Global("SKY_BOX"), nullptr);
  // The name looked up here is spelled EVN_SCALE, while the global above is ENV_SCALE. They are
  // two separate keys, so renaming one does not cover the other.
  EXPECT_TRUE(runtime::Current().Get<tamrixcore::ShaderEntity>().Find("EVN_SCALE"));
  Module().ReleaseResource();
  EXPECT_NE(Global("SKY_BOX"), nullptr) << "the environment stays set after release";
  EXPECT_NE(Global("ENV_SCALE"), nullptr);
}

TEST_F(FaceMeshTest, BlendTextureIsSetOnlyWhenNamed) {
  folder.Write("blend.png", "");
  // The slot is looked up once and used for both loads, so the two answers differ only by the
  // `blend` key in the face section.
  const int slot = Materials().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BLEND");
  ASSERT_TRUE(Module().LoadConfig(Config()));
  EXPECT_TRUE(Loaded().FaceMeshNode()->render->GetParameter(slot).isAbsent());
  ASSERT_TRUE(Module().LoadConfig(Config("", R"("blend": "blend.png")")));
  EXPECT_FALSE(Loaded().FaceMeshNode()->render->GetParameter(slot).isAbsent());
}

TEST_F(FaceMeshTest, IncompleteLoadsAreRefusedAndLogged) {
  struct Case {
    const char* name;
    // Each path is made by a function that runs inside the loop, so a case can write its file or
    // change the fixture's source just before its own load.
    std::function<std::string(FaceMeshTest&)> path;
  };
  const Case cases[] = {
      {"no tracking",
       [](FaceMeshTest& f) { return f.folder.Write("a.json", R"({"face": {"mesh": "face.mesh"}})"); }},
      {"no face",
       [](FaceMeshTest& f) { return f.folder.Write("b.json", R"({"tracking": {"use_persp": true}})"); }},
      {"missing mesh",
       [](FaceMeshTest& f) {
         // The document itself is complete; the load fails only because no none.mesh was written
         // to the folder.
         return f.folder.Write("c.json",
                               R"({"tracking": {"use_persp": true}, "face": {"mesh": "none.mesh"}})");
       }},
      {"mesh outside the package",
       [](FaceMeshTest& f) {
         return f.folder.Write("d.json",
                               R"({"tracking": {"use_persp": true}, "face": {"mesh": "../x.mesh"}})");
       }},
      {"unreadable file", [](FaceMeshTest& f) { return f.folder / "absent.json"; }},
      {"unknown video size",
       [](FaceMeshTest& f) {
         // The config is valid here, so the refusal comes from the source having no frame size.
         f.source->size.reset();
         return f.Config();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path is made before the log capture starts, so the lines counted below come from the
    // load alone.
    const std::string path = c.path(*this);
    corelib::LogCapture log;
    EXPECT_FALSE(Module().LoadConfig(path));
    // A refused load must leave no half-built model behind, since the module keeps its model in
    // `tracking`.
    EXPECT_FALSE(Module().tracking);
    EXPECT_FALSE(log.Lines().empty());
    SetFace(true);
  }
}

// Three frames in order: no face before the tracker exists, a face that starts it, then the face
// lost again. Each faceless frame has its own block, so each log capture holds the lines of one
// Update only.
TEST_F(FaceMeshTest, FramesBeforeAndAfterTheTrackerStarted) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  facetracking& t = Loaded();
  {
    SetFace(false);
    corelib::LogCapture log;
    Module().Update(0.033);
    EXPECT_FALSE(t.show);
    EXPECT_TRUE(log.Lines().empty()) << "a faceless frame before the start logs nothing";
    EXPECT_TRUE(feed->MadeServices().empty()) << "no detector is made without a face";
  }
  SetFace(true);
  Module().Update(0.033);
  ASSERT_TRUE(t.trackInited);
  EXPECT_TRUE(t.show);
  EXPECT_TRUE(t.zptInited);
  {
    SetFace(false);
    corelib::LogCapture log;
    Module().Update(0.033);
    EXPECT_FALSE(t.show);
    EXPECT_EQ(log.Count("No Tracking data"), 1u) << "the tracker keeps its pose: placed, no result";
  }
}

TEST_F(FaceMeshTest, TrackedVerticesAreWrittenScaledIntoTheMesh) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  facetracking& t = Loaded();
  Module().Update(0.033);
  ASSERT_TRUE(t.bilinearTracking);
  // These are the tracker's vertices before scaling. The mesh must hold them multiplied by
  // GetScale(), so the factor is applied while writing and not left to the node's transform.
  const std::vector<float> expected = t.bilinearTracking->GetTrackingVertices();
  const float s = t.bilinearTracking->GetScale();
  const tamrixcore::VertexStreamPtr stream = t.FaceMeshNode()->GetVertexStream();
  const auto* positions = stream->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_NE(positions, nullptr);
  // Both sizes are asserted first, because the loop below indexes the two arrays without checking.
  ASSERT_EQ(positions->vertexCount(), detection::kFaceMeshVertexCount);
  ASSERT_EQ(expected.size(), 3 * detection::kFaceMeshVertexCount);
  // A step of 97 samples vertices along the whole mesh instead of comparing each one. Positions
  // are packed three floats to a vertex, so the z of vertex 97 is float 293.
  for (std::size_t i = 0; i < detection::kFaceMeshVertexCount; i += 97) {
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(positions->data[3 * i + c], expected[3 * i + c] * s) << i;
  }
  EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 1040}));
}

TEST_F(FaceMeshTest, RootFollowsTheTrackerInPerspectiveAndStaysAtDepthZeroOrthographic) {
  for (bool perspective : {true, false}) {
    SCOPED_TRACE(perspective);
    ASSERT_TRUE(Module().LoadConfig(Config("", "", perspective)));
    facetracking& t = Loaded();
    Module().Update(0.033);
    const std::optional<maths::vector3> translation = t.GetTranslation();
    ASSERT_TRUE(translation);
    ASSERT_LT(translation->z, 0.0f) << "the face stands in front of the camera";
    const maths::vector3 root = t.root_node->GetLocalPosition();
    EXPECT_FLOAT_EQ(root.x, translation->x);
    EXPECT_FLOAT_EQ(root.y, translation->y);
    // Under an orthographic camera only x and y follow the tracker and the root stays at depth 0.
    // In perspective the tracked depth is passed on as well.
    EXPECT_FLOAT_EQ(root.z, perspective ? translation->z : 0.0f);
    const maths::Quaternion q = t.root_node->GetLocalRotation();
    const maths::Quaternion expected = t.GetRotation()->ToQuaternion();
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared: it is 1 for equal rotations whichever sign the conversion gives.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
  }
}

// A desktop source detects on a smaller frame than the one its landmarks are measured in: the
// tracker fits in the landmarks' pixels, so the pose does not depend on the detection frame.
TEST_F(FaceMeshTest, TheTrackerFitsInThePixelsOfTheLandmarks) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  Module().Update(0.033);
  const std::optional<maths::vector3> full = Loaded().GetTranslation();
  ASSERT_TRUE(full);
  const maths::vector2 size = *source->size;
  // A fresh load gives the second run a new tracker, so a pose kept from the first run cannot make
  // the two results agree.
  ASSERT_TRUE(Module().LoadConfig(Config()));
  // The frame shrinks to a quarter of its width and height only after the load, and the landmarks
  // stay as they were. A fit that used the detection frame's pixels would now give another
  // translation.
  source->size = detection_sources::FrameSize(size.x / 4.0f, size.y / 4.0f);
  Module().Update(0.033);
  const std::optional<maths::vector3> quarter = Loaded().GetTranslation();
  ASSERT_TRUE(quarter);
  ExpectNear(*quarter, *full, 1e-3f);
}

TEST_F(FaceMeshTest, OriginIrisTakesItsEyesLandmark) {
  struct Case {
    const char* name;
    std::size_t zeroed;  // iris point set to (0, 0), from 0; 99 for none
    bool leftFromLandmark, rightFromLandmark;
  };
  // Iris point 19 belongs to the left eye and point 39 to the right, counted from 0. One is zeroed
  // at a time, so the other eye shows that the fallback works per eye.
  const Case cases[] = {{"none", 99, false, false}, {"left", 19, true, false}, {"right", 39, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mlservice::Points iris = emoji::testing::IrisPoints();
    // The index 99 lies past the end of the iris points, so the "none" case leaves them untouched.
    if (c.zeroed < iris.size()) iris[c.zeroed] = {0.0f, 0.0f};
    feed->For(emoji::kIrisType).run = {iris, std::nullopt};
    ASSERT_TRUE(Module().LoadConfig(Config()));
    Module().Update(0.033);
    ASSERT_TRUE(Loaded().bilinearTracking);
    const auto& handed = Loaded().bilinearTracking->LastHanded();
    // A point at (0, 0) counts as not found, and the eye then takes its face landmark: 104 for the
    // left, 105 for the right. Otherwise the iris point is handed on unchanged.
    const maths::vector2 left = c.leftFromLandmark ? (*source->points)[104] : iris[19];
    const maths::vector2 right = c.rightFromLandmark ? (*source->points)[105] : iris[39];
    EXPECT_EQ(handed.leftEye, left);
    EXPECT_EQ(handed.rightEye, right);
    EXPECT_FLOAT_EQ(handed.tongue, 0.75f);
  }
}

TEST_F(FaceMeshTest, RefusedProjectionIsLoggedEveryFrameAndTrackingGoesOn) {
  struct Case {
    bool perspective;
    std::size_t lines;
  };
  // Only the orthographic projection is refused. The line is logged once a frame, so two updates
  // give two lines, against none in perspective.
  for (const Case& c : {Case{true, 0}, Case{false, 2}}) {
    SCOPED_TRACE(c.perspective);
    ASSERT_TRUE(Module().LoadConfig(Config("", "", c.perspective)));
    corelib::LogCapture log;
    Module().Update(0.033);
    Module().Update(0.033);
    EXPECT_EQ(log.Count("[Bilinear]: Use default projection matrix of Bilinear Model."), c.lines);
    EXPECT_TRUE(Loaded().show);
  }
}

TEST_F(FaceMeshTest, FailedStartsAreLoggedAndRetried) {
  // A non-zero status makes the iris service fail to start, and the same number has to appear in
  // the logged line.
  feed->For(emoji::kIrisType).initStatus = 3;
  ASSERT_TRUE(Module().LoadConfig(Config()));
  {
    corelib::LogCapture log;
    Module().Update(0.033);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "zpt iris init failed: 3"));
    EXPECT_FALSE(Loaded().zptInited);
    EXPECT_FALSE(Loaded().cnnIris);
    EXPECT_FALSE(Loaded().show);
  }
  // Only the status changes here, with no new load, so the next Update has to try the start again
  // by itself.
  feed->For(emoji::kIrisType).initStatus = 0;
  Module().Update(0.033);
  EXPECT_TRUE(Loaded().zptInited);
  EXPECT_TRUE(Loaded().show);

  ASSERT_TRUE(Module().LoadConfig(Config()));
  // The factory belongs to the loaded model, so it is replaced after the load and before the first
  // Update, which would otherwise start a real tracker. Iris detection works again by now, so the
  // failure is the tracker's alone.
  Loaded().SetTrackerFactory([] { return nullptr; });
  corelib::LogCapture log;
  Module().Update(0.033);
  Module().Update(0.033);
  EXPECT_EQ(log.Count("Failed to init tolmiran."), 2u) << "retried next frame";
  EXPECT_FALSE(Loaded().trackInited);
}

TEST_F(FaceMeshTest, SecondLoadReplacesTheFirstAndReleaseDestroysItsCamera) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  // The node handles are kept so that their released state can still be read once the model that
  // owned them is replaced.
  const tamrixcore::NodePtr firstCamera = Loaded().camera->node;
  const tamrixcore::NodePtr firstMesh = Loaded().FaceMeshNode()->node;
  ASSERT_TRUE(Module().LoadConfig(Config()));
  EXPECT_TRUE(firstCamera->isReleased());
  EXPECT_TRUE(firstMesh->isReleased());
  const tamrixcore::NodePtr second = Loaded().camera->node;
  EXPECT_FALSE(second->isReleased());
  Module().ReleaseResource();
  EXPECT_FALSE(Module().tracking);
  EXPECT_TRUE(second->isReleased());
  corelib::LogCapture log;
  Module().Update(0.033);
  EXPECT_TRUE(log.Lines().empty()) << "without a load Update does nothing";
}

TEST_F(FaceMeshTest, ModelMatrixPlacesVerticesAtTheTrackedPose) {
  ASSERT_TRUE(Module().LoadConfig(Config()));
  // The matrix is optional: until a tracker has started there is no pose, and the answer is empty,
  // not an identity matrix.
  EXPECT_FALSE(Loaded().GetModelMat()) << "nothing before the tracker started";
  Module().Update(0.033);
  const std::optional<maths::Matrix44> model = Loaded().GetModelMat();
  ASSERT_TRUE(model);
  const maths::vector3 t = *Loaded().GetTranslation();
  const maths::Matrix33 r = Loaded().GetRotation()->matrix;
  // Three different components with mixed signs make a transposed rotation or a swapped axis show
  // up in the result.
  const maths::vector3 v(0.01f, -0.02f, 0.03f);
  // The model matrix rotates first and translates second. The fourth component has to be 1, or the
  // translation would drop out of the product.
  ExpectNear(maths::vector3(*model * maths::vector4(v, 1.0f)), r * v + t);
}

TEST_F(FaceMeshTest, ScriptsReachTheModuleByName) {
  script::ScriptHost& host = runtime::Current().Get<script::ScriptHost>();
  const value::Value module = host.Module("facemesh");
  ASSERT_TRUE(module.asTable());
  const value::Value load = module.asTable()->rawget("LoadConfig");
  ASSERT_TRUE(host.Invoke(module.asTable()->rawget("Initialize"), {}));
  // LoadConfig is given the module table as its first argument, as in a method call, and the path
  // second. The other functions are invoked here with no table.
  const std::optional<value::Values> answer = host.Invoke(load, {module, value::Value(Config())});
  // The invocation can fail as a whole or return no values, so both are ruled out before the first
  // value is read.
  ASSERT_TRUE(answer && !answer->empty());
  EXPECT_EQ(answer->front().asBoolean(), true);
  ASSERT_TRUE(host.Invoke(module.asTable()->rawget("Update"), {value::Value::number(0.033)}));
  // The model loaded by the script is visible through Module(), so scripts and C++ work on the
  // same module object.
  ASSERT_TRUE(Module().tracking);
  EXPECT_TRUE(Module().tracking->show);
  ASSERT_TRUE(host.Invoke(module.asTable()->rawget("ReleaseResource"), {}));
  EXPECT_FALSE(Module().tracking);
}

}  // namespace
}  // namespace glimmora::avatar::heads::testing
