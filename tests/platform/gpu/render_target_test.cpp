// Render targets on real pixels: attachments, depth, swap-tag sharing, view-following sizes.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/corelib/log.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using testing::PixelText;
using testing::SharedDevice;

// Reads the pixel at half the width and height: for 8 by 8 that is (4, 4), just right of and below
// the true centre. A failed read comes back as text that matches no colour, so the caller's
// comparison fails with a readable message instead of dereferencing an empty optional.
std::string CentreOf(IDevice& device, RenderTargetHandle target, Attachment attachment = Attachment::Color0) {
  auto image = device.ReadPixels(target, attachment);
  if (!image) return "no image";
  return PixelText(*image, image->width / 2, image->height / 2);
}

// Draws a full-view quad at depth z in the material's flat colour.
void DrawQuadAt(IDevice& device, MaterialHandle material, RenderTargetHandle target, float z,
                maths::vector4 colour) {
  MeshData mesh = QuadMesh();
  // With the identity matrix below, z goes straight to clip space. Under GL's default depth range
  // a z of -0.5 is stored as 0.25 and 0.5 as 0.75, so the smaller z is nearer.
  for (auto& p : mesh.positions) p.z = z;
  MeshHandle handle = device.CreateMesh(mesh);
  DrawCall call{material, {{"FLAT_COLOR", colour}}, handle, maths::Matrix44(1.0f), target, {}};
  // A non-fatal check, so the mesh is still destroyed when the draw fails.
  EXPECT_TRUE(device.Draw(call));
  device.DestroyMesh(handle);
}

TEST(GpuRenderTarget, ReadBackRowsAreTopDown) {
  auto& device = SharedDevice();
  RenderTargetHandle target = testing::MakeTarget(device, 4, 4);
  device.Clear(target, clear::kAll, {0, 0, 0, 1});
  // A flat quad over the upper half only (y from 0 to 1 in clip space is the top).
  MeshData top = QuadMesh();
  // Moves the lower edge from below zero up to the middle and keeps the upper edge at 1, so in a 4
  // by 4 target the quad covers read-back rows 0 and 1.
  for (auto& p : top.positions) p.y = p.y > 0 ? 1.0f : 0.0f;
  MeshHandle mesh = device.CreateMesh(top);
  DrawCall call;
  call.material = device.CreateMaterialFromFile(testing::kFlat);
  call.parameters = {{"FLAT_COLOR", maths::vector4(1, 0, 0, 1)}};
  call.mesh = mesh;
  call.target = target;
  ASSERT_TRUE(device.Draw(call));
  auto image = device.ReadPixels(target);
  ASSERT_TRUE(image);
  // GL itself hands rows back bottom first; red in row 0 shows that the device has turned them
  // over.
  EXPECT_EQ(PixelText(*image, 0, 0), "(255, 0, 0, 255)");
  EXPECT_EQ(PixelText(*image, 0, 3), "(0, 0, 0, 255)");
  device.DestroyMesh(mesh);
  device.DestroyMaterial(call.material);
  device.DestroyRenderTarget(target);
}

TEST(GpuRenderTarget, ARectangleIsClearedAndDrawnAloneAndAWholeClearFollows) {
  auto& device = SharedDevice();
  RenderTargetHandle target = testing::MakeTarget(device, 8, 8);
  device.Clear(target, clear::kAll, {0, 0, 1, 1});
  // x 2..5 and, from the bottom row, y 4..7: rows 0..3 of the read-back.
  const Viewport part{2, 4, 4, 4};
  ASSERT_TRUE(device.ClearViewport(target, part, clear::kAll, {1, 0, 0, 1}));
  DrawCall call;
  call.material = device.CreateMaterialFromFile(testing::kFlat);
  call.parameters = {{"FLAT_COLOR", maths::vector4(0, 1, 0, 1)}};
  call.mesh = device.CreateMesh(QuadMesh());
  call.target = target;
  // Covers x 2 and 3 over the same rows as the cleared part, leaving x 4 and 5 red. The quad fills
  // whatever viewport it is given, so its own vertices need no change.
  call.viewport = {2, 4, 2, 4};  // the left half of the cleared part
  ASSERT_TRUE(device.Draw(call));
  auto image = device.ReadPixels(target);
  ASSERT_TRUE(image);
  // Opposite corners of the green area, then of the red area, so an offset of one pixel in either
  // direction fails.
  EXPECT_EQ(PixelText(*image, 2, 0), "(0, 255, 0, 255)");
  EXPECT_EQ(PixelText(*image, 3, 3), "(0, 255, 0, 255)");
  EXPECT_EQ(PixelText(*image, 4, 0), "(255, 0, 0, 255)");
  EXPECT_EQ(PixelText(*image, 5, 3), "(255, 0, 0, 255)");
  // One pixel outside the part on the left, on the right and below it. Above there is nothing to
  // test, since the part reaches the top row.
  EXPECT_EQ(PixelText(*image, 1, 0), "(0, 0, 255, 255)");
  EXPECT_EQ(PixelText(*image, 6, 3), "(0, 0, 255, 255)");
  EXPECT_EQ(PixelText(*image, 3, 4), "(0, 0, 255, 255)");
  // The scissor box does not outlive the clear.
  device.Clear(target, clear::kColor, {1, 1, 1, 1});
  image = device.ReadPixels(target);
  ASSERT_TRUE(image);
  // Tolerance 0 over all 64 pixels: any area still clipped to the part would keep its blue.
  EXPECT_TRUE(
      testing::ImagesMatch(*image, testing::Solid(8, 8, 255, 255, 255), 0, "gpu_whole_clear_after_part"));
  device.DestroyMesh(call.mesh);
  device.DestroyMaterial(call.material);
  device.DestroyRenderTarget(target);
}

TEST(GpuRenderTarget, TwoColourAttachmentsAreWrittenAndReadApart) {
  auto& device = SharedDevice();
  RenderTargetDesc desc;
  desc.width = desc.height = 8;
  // Both attachments belong to one frame buffer, so a single draw can write a different colour to
  // each.
  desc.color_attachments = 2;
  desc.resize_with_view = false;
  RenderTargetHandle target = device.CreateRenderTarget(desc);
  ASSERT_TRUE(target);
  EXPECT_TRUE(device.GetAttachment(target, Attachment::Color1));
  // No depth was asked for in the description, so the lookup answers an empty handle.
  EXPECT_FALSE(device.GetAttachment(target, Attachment::DepthStencil));
  // The text names two shader parts but includes no file that defines them, so creation must fail
  // and return an empty handle.
  MaterialHandle both = device.CreateMaterialFromText(
      "#MATERIAL_DEFINE Both\n"
      "VERTEX_SHADER = { \"TransformPosition\" }\n"
      "FRAGMENT_SHADER = { \"WriteBoth\" }\n"
      "#END_DEFINE\n",
      "test:both.material");
  ASSERT_FALSE(both) << "a part that no include defines does not link";

  const std::string folder = testing::TempFolder("attachments");
  {
    // The inner scope closes the stream, which flushes the file before the material below includes
    // it.
    std::ofstream out(folder + "/both.shader");
    // Each output gets its own colour, so swapped attachments or one copied into both would fail
    // the checks that follow.
    out << "#FRAGMENT\nvoid WriteBoth() {\n  OUTPUT_COLOR0 = vec4(1.0, 0.0, 0.0, 1.0);\n"
           "  OUTPUT_COLOR1 = vec4(0.0, 0.0, 1.0, 1.0);\n}\n";
  }
  // Here the parts come from includes. The last argument is only the name the text goes by, as no
  // such file is written, but its folder is where the relative include of both.shader is found.
  both = device.CreateMaterialFromText(
      "#include \"comm:documents/material/shaders/transform.shader\"\n"
      "#include \"both.shader\"\n"
      "#MATERIAL_DEFINE Both\n"
      "VERTEX_SHADER = { \"TransformPosition\" }\n"
      "FRAGMENT_SHADER = { \"WriteBoth\" }\n"
      "#END_DEFINE\n",
      folder + "/both.material");
  ASSERT_TRUE(both);
  FullScreenPass pass;
  pass.material = both;
  pass.target = target;
  ASSERT_TRUE(device.DrawFullScreen(pass));
  // Read one at a time: the attachment argument picks the colour buffer, and the second read must
  // not return the first one's pixels.
  EXPECT_EQ(CentreOf(device, target, Attachment::Color0), "(255, 0, 0, 255)");
  EXPECT_EQ(CentreOf(device, target, Attachment::Color1), "(0, 0, 255, 255)");
  corelib::LogCapture log;
  // Reading an attachment the target does not have answers no image.
  EXPECT_FALSE(device.ReadPixels(target, Attachment::DepthStencil));
  device.DestroyMaterial(both);
  device.DestroyRenderTarget(target);
}

TEST(GpuRenderTarget, DepthStencilAttachmentKeepsTheNearerQuad) {
  auto& device = SharedDevice();
  RenderTargetHandle target = testing::MakeTarget(device, 8, 8);
  MaterialHandle flat = device.CreateMaterialFromFile(testing::kFlat);
  // Copies the material's current state, so that only the fields set below differ from what the
  // material file asked for.
  material_text::RenderState state = *device.GetRenderState(flat);
  // Without blending the quad that passes the depth test replaces the pixel, so the centre shows
  // exactly one quad's colour.
  state.blend.enabled = false;
  // Less lets a fragment through only when it is strictly nearer than the stored depth, and the
  // nearer quad has to write its depth for the later one to be rejected.
  state.depth = material_text::DepthState{true, true, material_text::CompareFunc::Less};
  ASSERT_TRUE(device.SetRenderState(flat, state));
  // Clears depth too, to the far value 1, so the first quad passes wherever it is drawn.
  device.Clear(target, clear::kAll, {0, 0, 0, 1});
  auto quad_at = [&](float z, maths::vector4 colour) { DrawQuadAt(device, flat, target, z, colour); };
  quad_at(-0.5f, {0, 1, 0, 1});  // near
  // Stored depth is 0.25 by now and this quad arrives with 0.75, so it fails the test. Drawing the
  // far quad last matters: in the other order green would win even without a depth buffer.
  quad_at(0.5f, {1, 0, 0, 1});   // far, drawn later: hidden
  EXPECT_EQ(CentreOf(device, target), "(0, 255, 0, 255)");
  device.DestroyMaterial(flat);
  device.DestroyRenderTarget(target);
}

// An occluder writes depth and no colour: where the target keeps depth it hides what is drawn behind
// it; into a host frame buffer without depth or stencil it changes nothing and is not drawn at all.
TEST(GpuRenderTarget, AnOccluderIsDrawnOnlyWhereTheTargetKeepsDepth) {
  auto& device = SharedDevice();
  const MaterialHandle occluder = device.CreateMaterialFromFile("comm:documents/material/depthonly.material");
  const MaterialHandle flat = device.CreateMaterialFromFile(testing::kFlat);
  ASSERT_TRUE(occluder && flat);
  material_text::RenderState state = *device.GetRenderState(flat);
  // The flat quad has to test against depth, or the occluder could not hide it in the first two
  // cases.
  state.depth = material_text::DepthState{true, true, material_text::CompareFunc::LessEqual};
  ASSERT_TRUE(device.SetRenderState(flat, state));
  // One kind of target: who made it, whether it has depth, how many draws the occluder should add
  // to the statistics, and what colour the centre shows afterwards.
  struct Case {
    const char* what;
    bool host;
    bool depth;
    uint64_t occluderDraws;
    std::string centre;
  };
  const Case cases[] = {
      {"a target of ours with depth", false, true, 1, "(0, 0, 0, 255)"},
      {"a host frame buffer with depth", true, true, 1, "(0, 0, 0, 255)"},
      {"a host frame buffer of colour alone", true, false, 0, "(255, 0, 0, 255)"},
  };
  auto quad_at = [&](MaterialHandle material, float z, RenderTargetHandle target) {
    // Both materials are handed the same red. The occluder writes no colour, so red at the centre
    // can come only from the flat quad.
    DrawQuadAt(device, material, target, z, {1, 0, 0, 1});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Names stay 0 for objects a case does not make, which is what the deletes at the end of the
    // loop test for.
    GLuint framebuffer = 0, colour = 0, depth = 0;
    RenderTargetHandle target;
    if (c.host) {
      // The host's frame buffer is built with plain GL calls, outside the device, as an embedding
      // application would do it.
      glGenTextures(1, &colour);
      glBindTexture(GL_TEXTURE_2D, colour);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glGenFramebuffers(1, &framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
      if (c.depth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Same 8 by 8 size as the colour texture, in the packed format that one attachment point
        // serves for both depth and stencil.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 8, 8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
      }
      // Leaves no host frame buffer bound before the device takes over.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // The device receives only the name and size of the frame buffer; whether it has depth is
      // not passed, yet the third case expects the occluder to be skipped.
      target = device.WrapHostFramebuffer(framebuffer, 8, 8);
    } else {
      target = testing::MakeTarget(device, 8, 8);
    }
    ASSERT_TRUE(target);
    device.Clear(target, clear::kAll, {0, 0, 0, 1});
    // The counters run on across cases, so the test compares a difference and not a total.
    const uint64_t before = device.GetStats().draws;
    quad_at(occluder, -0.5f, target);  // near
    // In the colour-only case the draw still reports success, which DrawQuadAt checks, but the
    // count does not move: skipping is not a failure.
    EXPECT_EQ(device.GetStats().draws - before, c.occluderDraws);
    quad_at(flat, 0.5f, target);  // far, drawn later
    // With depth the flat quad at 0.75 fails against the occluder's 0.25 and the black clear
    // stays. Without depth nothing rejects it and the centre turns red.
    EXPECT_EQ(CentreOf(device, target), c.centre);
    // The device's handle goes first, then the GL objects, which the test made and so deletes
    // itself.
    device.DestroyRenderTarget(target);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteTextures(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
  device.DestroyMaterial(flat);
  device.DestroyMaterial(occluder);
}

// A depth clear to the value the depth buffer holds untouched since its last whole clear is not
// issued again; a draw that writes depth, or a part or the whole cleared to another value, makes the
// next one count.
TEST(GpuRenderTarget, ARepeatedDepthClearIsIssuedOnlyAfterTheDepthChanged) {
  auto& device = SharedDevice();
  RenderTargetHandle target = testing::MakeTarget(device, 8, 8);
  const MaterialHandle flat = device.CreateMaterialFromFile(testing::kFlat);
  ASSERT_TRUE(target && flat);
  material_text::RenderState state = *device.GetRenderState(flat);
  // Depth writes are on, so drawing a quad really changes the buffer whose clears are being
  // counted.
  state.depth = material_text::DepthState{true, true, material_text::CompareFunc::Less};
  ASSERT_TRUE(device.SetRenderState(flat, state));
  auto quad_at = [&](float z, maths::vector4 colour) { DrawQuadAt(device, flat, target, z, colour); };
  struct Case {
    const char* what;
    // Runs between the two depth clears. The lambdas refer to the test's own device, target and
    // helper, so they must not outlive it.
    std::function<void()> between;
    uint64_t clears;  // of the second depth clear
  };
  const Case cases[] = {
      {"nothing between", [] {}, 0},
      {"a colour clear between",
       [&] {
         // Touches colour alone, so the depth held is still 1 and the next depth clear can be
         // skipped.
         device.Clear(target, clear::kColor, {0, 0, 0, 1});
       },
       0},
      {"a draw writing depth between",
       [&] {
         // Writes 0.25 over the whole view, so the buffer no longer holds the value it was cleared
         // to.
         quad_at(-0.5f, {0, 1, 0, 1});
       },
       1},
      {"a part cleared to the depth held",
       [&] {
         // The corner gets the value the rest already holds, so the buffer is still uniformly 1
         // and nothing is lost by skipping.
         device.ClearViewport(target, {0, 0, 4, 4}, clear::kDepth, {}, 1.0f);
       },
       0},
      {"a part cleared to another depth",
       [&] {
         // Only a 4 by 4 corner changes, but that is enough: the buffer is no longer uniform, and
         // a skipped clear would leave the corner at 0.25.
         device.ClearViewport(target, {0, 0, 4, 4}, clear::kDepth, {}, 0.25f);
       },
       1},
      {"another depth between",
       [&] {
         // The whole buffer is uniform again but at 0.5, so a clear to 1 is no repeat and has to
         // be issued.
         device.Clear(target, clear::kDepth, {0, 0, 0, 1}, 0.5f);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from the same known depth of 1, whatever the previous case and its final
    // quad left behind.
    device.Clear(target, clear::kAll, {0, 0, 0, 1});
    c.between();
    // Taken after the step between, so that step's own clears are not counted.
    const uint64_t before = device.GetStats().clears;
    device.Clear(target, clear::kDepth, {0, 0, 0, 1}, 1.0f);
    EXPECT_EQ(device.GetStats().clears - before, c.clears);
    // Whatever was issued, the depth is clear: a far quad shows.
    quad_at(0.5f, {1, 0, 0, 1});
    // The quad lies at 0.75 and passes Less only against a larger depth. Were the clear wrongly
    // skipped after the clear to 0.5, the quad would be rejected and the centre would stay black.
    EXPECT_EQ(CentreOf(device, target), "(255, 0, 0, 255)");
  }
  device.DestroyMaterial(flat);
  device.DestroyRenderTarget(target);
}

TEST(GpuRenderTarget, LetteredTagsShareStorageWhileUniqueTargetsKeepTheirs) {
  auto& device = SharedDevice();
  RenderTargetHandle e1 = testing::MakeTarget(device, 16, 16, SwapTag::E);
  RenderTargetHandle e2 = testing::MakeTarget(device, 16, 16, SwapTag::E);
  RenderTargetHandle f = testing::MakeTarget(device, 16, 16, SwapTag::F);
  RenderTargetHandle u1 = testing::MakeTarget(device, 16, 16, SwapTag::Unique);
  RenderTargetHandle u2 = testing::MakeTarget(device, 16, 16, SwapTag::Unique);
  ASSERT_TRUE(e1 && e2 && f && u1 && u2);
  EXPECT_EQ(SwapTagName(SwapTag::E), "ST_SWAP_E");
  EXPECT_EQ(SwapTagName(SwapTag::Unique), "ST_SWAP_UNIQUE");
  // An equal frame buffer name is how sharing shows: same tag and same size give the same storage,
  // another letter does not, and two Unique targets never meet.
  EXPECT_EQ(device.GetGlFramebufferId(e1), device.GetGlFramebufferId(e2));
  EXPECT_NE(device.GetGlFramebufferId(e1), device.GetGlFramebufferId(f));
  EXPECT_NE(device.GetGlFramebufferId(u1), device.GetGlFramebufferId(u2));
  EXPECT_NE(device.GetAttachment(e1, Attachment::Color0), device.GetAttachment(e2, Attachment::Color0))
      << "each target keeps its own attachment handles";

  // The order matters. The separate targets are filled first, so a later fill of e1 or e2 that
  // reached their storage would show; e2 comes after e1, so the shared storage ends up cyan.
  testing::Fill(device, f, {0, 0, 1, 1});
  testing::Fill(device, u1, {1, 0, 0, 1});
  testing::Fill(device, u2, {0, 1, 0, 1});
  testing::Fill(device, e1, {1, 1, 0, 1});
  testing::Fill(device, e2, {0, 1, 1, 1});
  // e1 was filled yellow, yet reads cyan, the last colour written through either handle.
  EXPECT_EQ(CentreOf(device, e1), "(0, 255, 255, 255)") << "e1 shares e2's storage";
  EXPECT_EQ(CentreOf(device, f), "(0, 0, 255, 255)");
  EXPECT_EQ(CentreOf(device, u1), "(255, 0, 0, 255)");
  EXPECT_EQ(CentreOf(device, u2), "(0, 255, 0, 255)");

  // A shared target that changes size takes storage of its new size; its partner keeps the old.
  ASSERT_TRUE(device.ResizeRenderTarget(e2, 8, 8));
  // The two still carry the same tag but no longer the same size, and that is enough to part them.
  EXPECT_NE(device.GetGlFramebufferId(e1), device.GetGlFramebufferId(e2));
  EXPECT_EQ(device.GetSize(device.GetAttachment(e2, Attachment::Color0)), (TextureSize{8, 8}));
  // Still cyan: resizing e2 neither cleared nor reallocated the storage e1 goes on using.
  EXPECT_EQ(CentreOf(device, e1), "(0, 255, 255, 255)");
  for (auto t : {e1, e2, f, u1, u2}) device.DestroyRenderTarget(t);
}

TEST(GpuRenderTarget, TargetsFollowTheViewByTheirFractionUnlessPinned) {
  auto& device = SharedDevice();
  // The reference size for the fractions: 50 by 25 is a quarter of it in each direction.
  device.SetViewSize(200, 100);
  RenderTargetHandle full = testing::MakeTarget(device, 200, 100, SwapTag::A, true);
  RenderTargetHandle quarter = testing::MakeTarget(device, 50, 25, SwapTag::B, true);
  RenderTargetHandle pinned = testing::MakeTarget(device, 200, 100, SwapTag::Unique, true);
  // Pinned after creation, so the flag must count when the view changes and not only when the
  // target is made.
  device.SetResizeWithView(pinned, false);
  RenderTargetHandle fixed = testing::MakeTarget(device, 64, 64, SwapTag::Unique, false);

  // Width doubles and height triples, so a target scaled by one common factor would fail. A
  // quarter of 400 by 300 is 100 by 75.
  device.SetViewSize(400, 300);
  EXPECT_EQ(device.GetViewSize(), (TextureSize{400, 300}));
  EXPECT_EQ(device.GetTargetSize(full), (TextureSize{400, 300}));
  EXPECT_EQ(device.GetTargetSize(quarter), (TextureSize{100, 75}));
  EXPECT_EQ(device.GetTargetSize(pinned), (TextureSize{200, 100}));
  EXPECT_EQ(device.GetTargetSize(fixed), (TextureSize{64, 64}));
  // The attachment's texture has to be reallocated as well, not just the size recorded for the
  // target.
  EXPECT_EQ(device.GetSize(device.GetAttachment(quarter, Attachment::Color0)), (TextureSize{100, 75}));
  // Filling and reading back shows that the new storage is a usable frame buffer.
  testing::Fill(device, quarter, {1, 0, 1, 1});
  EXPECT_EQ(CentreOf(device, quarter), "(255, 0, 255, 255)");
  for (auto t : {full, quarter, pinned, fixed}) device.DestroyRenderTarget(t);
}

TEST(GpuRenderTarget, BadDescriptionsAndSelfSamplingAreRefused) {
  auto& device = SharedDevice();
  corelib::LogCapture log;
  RenderTargetDesc desc;
  desc.width = 0;
  desc.height = 8;
  EXPECT_FALSE(device.CreateRenderTarget(desc));
  // Restores a valid width, so the attachment count is the only thing left to refuse; two is the
  // most these tests use with success.
  desc.width = 8;
  desc.color_attachments = 3;
  EXPECT_FALSE(device.CreateRenderTarget(desc));
  EXPECT_FALSE(device.ResizeRenderTarget(RenderTargetHandle{123456}, 4, 4));
  // A stale or unknown handle answers an empty optional, so callers must check before
  // dereferencing.
  EXPECT_EQ(device.ReadPixels(RenderTargetHandle{123456}), std::nullopt);

  RenderTargetHandle target = testing::MakeTarget(device, 8, 8);
  MaterialHandle blit = device.CreateMaterialFromFile(testing::kBlit);
  FullScreenPass pass;
  pass.material = blit;
  // The texture to sample is the colour attachment being written. GL leaves the result of such a
  // feedback loop undefined, so the device has to refuse the pass before drawing.
  pass.inputs = {{"TEXTURE_DIFFUSE", device.GetAttachment(target, Attachment::Color0)}};
  pass.target = target;
  EXPECT_FALSE(device.DrawFullScreen(pass));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "samples the target being drawn into"));
  device.DestroyMaterial(blit);
  device.DestroyRenderTarget(target);
}

}  // namespace
}  // namespace glimmora::gpu

namespace glimmora::gpu {
namespace {

TEST(GpuRenderTargetFreshDevice, TargetsMadeBeforeAnyViewSizeTakeTheirFractionFromTheFirst) {
  // The result is dropped on purpose: the call is made for its effect, before a second device
  // exists and again once the block has destroyed it.
  testing::SharedDevice();
  {
    // Needs a device of its own, since other tests may already have given the shared one a view
    // size.
    auto device = GlesDevice::CreateHeadless();
    ASSERT_TRUE(device);
    RenderTargetHandle quarter = testing::MakeTarget(*device, 32, 18, SwapTag::A, true);
    device->SetViewSize(128, 72);
    // The first view size does not resize the target; it only fixes its fraction, 32 / 128 and 18
    // / 72, a quarter each way.
    EXPECT_EQ(device->GetTargetSize(quarter), (TextureSize{32, 18}));
    EXPECT_EQ(device->GetTargetSize(device->GetOutputTarget()), (TextureSize{128, 72}));
    device->SetViewSize(256, 144);
    // From here on the fraction applies: a quarter of 256 by 144 is 64 by 36. The output target
    // takes the view size itself both times.
    EXPECT_EQ(device->GetTargetSize(quarter), (TextureSize{64, 36}));
    EXPECT_EQ(device->GetTargetSize(device->GetOutputTarget()), (TextureSize{256, 144}));
  }
  testing::SharedDevice();
}

}  // namespace
}  // namespace glimmora::gpu

namespace glimmora::gpu {
namespace {

TEST(GpuRenderTargetMore, HalfFloatTargetsHoldValuesBeyondOneAndReadBackClamped) {
  auto& device = testing::SharedDevice();
  RenderTargetDesc desc;
  desc.width = desc.height = 4;
  desc.color_format = PixelFormat::RGBA16F;
  desc.resize_with_view = false;
  RenderTargetHandle hdr = device.CreateRenderTarget(desc);
  ASSERT_TRUE(hdr);
  MaterialHandle flat = device.CreateMaterialFromFile(testing::kFlat);
  material_text::RenderState state = *device.GetRenderState(flat);
  // Every factor is One, so each draw adds its colour to what the target holds.
  state.blend =
      material_text::BlendState{true, material_text::BlendFactor::One, material_text::BlendFactor::One,
                                material_text::BlendFactor::One, material_text::BlendFactor::One};
  device.SetRenderState(flat, state);
  // The sum has to start from zero in all four channels.
  device.Clear(hdr, clear::kColor, {0, 0, 0, 0});
  FullScreenPass pass;
  pass.material = flat;
  pass.target = hdr;
  pass.parameters = {{"FLAT_COLOR", maths::vector4(0.75f, 0.25f, 0, 1)}};
  ASSERT_TRUE(device.DrawFullScreen(pass));
  ASSERT_TRUE(device.DrawFullScreen(pass));  // adds up to 1.5, 0.5: kept in half floats
  // Read back as bytes, 1.5 is clamped to 255 and 0.5 becomes 127.5, rounded to 128. Alpha has
  // added up to 2 and is clamped too. This read alone cannot tell 1.5 from 1, which is why the
  // blit follows.
  EXPECT_EQ(PixelText(*device.ReadPixels(hdr), 1, 1), "(255, 128, 0, 255)");

  // Halving through a blit of the half-float texture shows the value beyond one survived (into
  // another half-float target: a fixed-point target clamps the colour before blending).
  RenderTargetHandle ldr = device.CreateRenderTarget(desc);
  MaterialHandle blit = device.CreateMaterialFromFile(testing::kBlit);
  material_text::RenderState half = *device.GetRenderState(blit);
  // Multiplies the source colour by the alpha already in the destination and drops the old colour,
  // so the clear's alpha of 0.5 acts as the halving factor.
  half.blend =
      material_text::BlendState{true, material_text::BlendFactor::DstAlpha, material_text::BlendFactor::Zero,
                                material_text::BlendFactor::One, material_text::BlendFactor::Zero};
  device.SetRenderState(blit, half);
  device.Clear(ldr, clear::kColor, {0, 0, 0, 0.5f});
  FullScreenPass copy{
      blit, {{"TEXTURE_DIFFUSE", device.GetAttachment(hdr, Attachment::Color0)}}, {}, ldr, true};
  ASSERT_TRUE(device.DrawFullScreen(copy));
  auto out = *device.ReadPixels(ldr);
  // 0.75 of 255 is 191. Had the first target clamped its sum to 1, half of it would read about
  // 128.
  EXPECT_NEAR(out.at(1, 1)[0], 191, 1);  // 1.5 * 0.5
  EXPECT_NEAR(out.at(1, 1)[1], 64, 1);
  for (auto m : {flat, blit}) device.DestroyMaterial(m);
  for (auto t : {hdr, ldr}) device.DestroyRenderTarget(t);
}

TEST(GpuRenderTargetMore, TheDrawsMatrixPlacesTheMesh) {
  auto& device = testing::SharedDevice();
  RenderTargetHandle target = testing::MakeTarget(device, 8, 8);
  MaterialHandle flat = device.CreateMaterialFromFile(testing::kFlat);
  device.Clear(target, clear::kAll, {0, 0, 0, 1});
  // No mesh is set. The pixels expected below are those of a full-view quad moved by the matrix.
  DrawCall call;
  call.material = flat;
  call.parameters = {{"FLAT_COLOR", maths::vector4(1, 1, 0, 1)}};
  // Half size, moved into the bottom-right quarter.
  call.mvp = glm::translate(maths::Matrix44(1.0f), maths::vector3(0.5f, -0.5f, 0)) *
             glm::scale(maths::Matrix44(1.0f), maths::vector3(0.5f, 0.5f, 1));
  call.target = target;
  ASSERT_TRUE(device.Draw(call));
  auto image = *device.ReadPixels(target);
  // Scaling applies first and the shift second: x from -1..1 becomes 0..1 and y becomes -1..0,
  // which is columns and rows 4 to 7 of the read-back. The pixel at (6, 1) would be lit if the
  // vertical shift had the wrong sign.
  EXPECT_EQ(PixelText(image, 6, 6), "(255, 255, 0, 255)");
  EXPECT_EQ(PixelText(image, 1, 1), "(0, 0, 0, 255)");
  EXPECT_EQ(PixelText(image, 6, 1), "(0, 0, 0, 255)");
  device.DestroyMaterial(flat);
  device.DestroyRenderTarget(target);
}

TEST(GpuRenderTargetMore, DestroyingOneSharedTargetLeavesItsPartnerWorking) {
  auto& device = testing::SharedDevice();
  RenderTargetHandle a = testing::MakeTarget(device, 8, 8, SwapTag::C);
  RenderTargetHandle b = testing::MakeTarget(device, 8, 8, SwapTag::C);
  device.DestroyRenderTarget(a);
  // A destroyed handle is answered with a zero size and an empty attachment, not with its former
  // partner's values.
  EXPECT_EQ(device.GetTargetSize(a), (TextureSize{}));
  EXPECT_FALSE(device.GetAttachment(a, Attachment::Color0));
  // The storage must outlive the first of its users to go; it is still needed while b exists.
  testing::Fill(device, b, {0, 1, 0, 1});
  EXPECT_EQ(PixelText(*device.ReadPixels(b), 4, 4), "(0, 255, 0, 255)");
  RenderTargetHandle c = testing::MakeTarget(device, 8, 8, SwapTag::C);
  // A newcomer with the same tag and size joins the storage b kept, so a's destruction did not
  // take it out of sharing.
  EXPECT_EQ(device.GetGlFramebufferId(c), device.GetGlFramebufferId(b));
  device.DestroyRenderTarget(b);
  device.DestroyRenderTarget(c);
}

}  // namespace
}  // namespace glimmora::gpu
