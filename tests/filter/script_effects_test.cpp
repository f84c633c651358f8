// Post effects written as scripts: a camera's effect whose path names a script file runs it under the
// post-effect protocol, as a plain object or a PosteffectBase class, drawing with a material of its
// own among the library's effects by queue; a failing Process shows the scene unchanged.
#include <cmath>

#include "../posteffect/effect_fixture.h"
#include "platform/corelib/log.h"

namespace glimmora::filter {
namespace {

using posteffect::testing::EffectTest;
using posteffect::testing::kSize;

// Darkens the picture by VIGNETTE_TINT beyond VIGNETTE_RADIUS pixels of VIGNETTE_CENTER (texture
// coordinates), fully from twice the radius.
constexpr const char* kShader = R"(#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec2 VIGNETTE_CENTER;
uniform vec2 VIGNETTE_SIZE;
uniform float VIGNETTE_RADIUS;
uniform vec4 VIGNETTE_TINT;
void Vignette() {
  vec4 c = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  float d = length((VARYING_TEXCOORD0 - VIGNETTE_CENTER) * VIGNETTE_SIZE) / VIGNETTE_RADIUS;
  float k = clamp(d - 1.0, 0.0, 1.0);
  FRAGMENT_COLOR = vec4(mix(c.rgb, c.rgb * VIGNETTE_TINT.rgb, k), c.a);
}
)";

// Builds the material text in a fixed order: the transform shader, then the given shader, then the
// outputs. The define names TransformPosition, Vignette and OutputColor, so the shader passed in
// has to supply a function called Vignette. Culling, depth and stencil are off, so none of them
// can hold back the quad.
std::string Material(const std::string& shader) {
  return "#include \"comm:documents/material/shaders/transform.shader\"\n#include \"" + shader +
         "\"\n#include \"comm:documents/material/shaders/outputs.shader\"\n"
         "#MATERIAL_DEFINE Vignette\nRENDER_QUEUE = OPAQUE\nCOLOR_MASK = COLOR_RGBA\nALPAH_MODE = { "
         "ALPAH_OFF }\n"
         "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }\nSTENCIL_MODE = { STENCIL_OFF }\n"
         "VERTEX_SHADER = { \"TransformPosition\" }\nFRAGMENT_SHADER = { \"Vignette\", \"OutputColor\" }\n"
         "#END_DEFINE\n";
}

// The effect's body; `head` makes the object, `tail` yields it.
std::string EffectScript(const std::string& material, const std::string& head, const std::string& tail,
                         const std::string& process = "") {
  // The pieces are joined into one Lua chunk, so `head` must declare a local named o before the
  // two functions are attached to it, and `tail` must return it. `process` lands ahead of
  // BeginRenderPass: an error raised there leaves no pass open and nothing drawn. The centre is
  // set through a parameter slot and the other values by name, so both ways of addressing a
  // uniform are exercised.
  return "local tamrix = require 'tamrixengine'\n" + head +
         "function o:Initialize(host, size)\n"
         "  self.material = host:CreateMaterial('" +
         material +
         "')\n"
         "  self.quad = host:CreateRenderObject()\n"
         "  self.material:SetParameter(host:NewParameterSlot(tamrix.UNIFORM, 'VIGNETTE_CENTER'), "
         "vector2(0.25, 0.5))\n"
         "  self.material:SetParameter('VIGNETTE_SIZE', size)\n"
         "  self.material:SetParameter('VIGNETTE_RADIUS', vector1(8))\n"
         "  self.material:SetParameter('VIGNETTE_TINT', vector4(0.5, 0.5, 0.5, 1))\n"
         "  return 120\n"
         "end\n"
         "function o:Process(context, original, scene, output)\n" +
         process +
         "  context:BeginRenderPass(output, tamrix.CF_COLOR)\n"
         "  self.material:SetParameter('TEXTURE_DIFFUSE', scene:GetAttachment(tamrix.TA_COLOR_0))\n"
         "  context:Draw(self.quad, self.material)\n"
         "  context:EndRenderPass()\n"
         "end\n" +
         tail;
}

class ScriptEffects : public EffectTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) { return folder_.Write(name, text); }
  std::string MaterialFile() {
    // The inner Write has to run first, because the path it returns is pasted into the material's
    // include line.
    return Write("vignette.material", Material(Write("vignette.shader", kShader)));
  }
  // The picture as the vignette shades it: unchanged within 8 pixels of (16, 32), half from 16 on.
  static void ExpectVignette(const gpu::Image& out, const gpu::Image& picture) {
    // Computes on the CPU what the shader does per fragment. For pixel (27, 32), d is hypot(11.5,
    // 0.5) / 8, about 1.44, so k is about 0.44 and the factor about 0.78: a channel of 200 is
    // expected near 156.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // The added halves move the sample to the pixel's centre, where the fragment's texture
        // coordinate lies.
        const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 32) / 8;
        const double k = std::clamp(d - 1, 0.0, 1.0);
        for (int c = 0; c < 3; ++c) {
          const double expected = picture.at(x, y)[c] * (1 - 0.5 * k);
          // The tolerance of 3 leaves room for rounding in the rendered picture. A failed
          // assertion returns from this helper only, so the calling test goes on after it.
          ASSERT_NEAR(out.at(x, y)[c], expected, 3) << x << "," << y << " channel " << c;
        }
      }
  }
  // Captures for the whole test and is not cleared between steps, so two checks in one test need
  // texts that differ.
  corelib::LogCapture log;
};

TEST_F(ScriptEffects, APlainObjectAndAPosteffectBaseClassBothDraw) {
  const std::string material = MaterialFile();
  const std::string plain = Write("plain.lua", EffectScript(material, "local o = {}\n", "return o\n"));
  const std::string classy = Write(
      "classy.lua", EffectScript(material, "local o = PosteffectBase:extend('vignette')\n", "return o\n"));
  for (const std::string& file : {plain, classy}) {
    SCOPED_TRACE(file);
    // Cuts the four characters of ".lua": the effect is asked for by its path without the
    // extension.
    tamrixcore::PostEffectPtr effect = Effect(file.substr(0, file.size() - 4));
    ASSERT_TRUE(effect);
    // The queue is the number the script's Initialize returned.
    EXPECT_EQ(effect->Queue(), 120);
    ExpectVignette(Frame(), picture_);
    // Without this the second round's frame would pass through the first script's vignette as well
    // as its own.
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(ScriptEffects, TheOlderFormDrawsWithADrawableIntoTheTargetItPushed) {
  const std::string material = MaterialFile();
  // Here the material path goes straight to CreateRenderObject, and the drawable takes the
  // parameters a separate material takes in the other scripts. Process pushes and clears the
  // output itself instead of opening a render pass, and it does not pop the target before it
  // returns. The picture must still match the same expectation.
  const std::string older = Write("older.lua", R"(local tamrix = require 'tamrixengine'
local o = PosteffectBase:extend('older')
function o:Initialize(host, size)
  self.drawable = host:CreateRenderObject(')" + material +
                                                   R"(')
  self.drawable:SetParameter('VIGNETTE_CENTER', vector2(0.25, 0.5))
  self.drawable:SetParameter('VIGNETTE_SIZE', size)
  self.drawable:SetParameter('VIGNETTE_RADIUS', vector1(8))
  self.drawable:SetParameter('VIGNETTE_TINT', vector4(0.5, 0.5, 0.5, 1))
  return 310
end
function o:Process(pipeline, original, scene, output)
  output:PushRenderTarget()
  output:ClearBuffer(tamrix.CF_COLOR)
  self.drawable:SetParameter('TEXTURE_DIFFUSE', scene:GetAttachment(tamrix.TA_COLOR_0))
  self.drawable:Draw(pipeline)
end
return o
)");
  tamrixcore::PostEffectPtr effect = Effect(older.substr(0, older.size() - 4));
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Queue(), 310);
  ExpectVignette(Frame(), picture_);
}

TEST_F(ScriptEffects, AFailingProcessShowsTheSceneUnchangedAndAFailingInitializeDoesNotStart) {
  const std::string material = MaterialFile();
  // The error is the first statement of Process, while Initialize is the ordinary one. The effect
  // therefore starts and fails only when a frame is drawn.
  const std::string failing = Write(
      "failing.lua", EffectScript(material, "local o = {}\n", "return o\n", "  error('no frame today')\n"));
  tamrixcore::PostEffectPtr effect = Effect(failing.substr(0, failing.size() - 4));
  ASSERT_TRUE(effect);
  const gpu::Image out = Frame();
  // The picture has to come through whole: a skipped draw that left the output empty or half
  // shaded would fail here.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y)[c], picture_.at(x, y)[c], 1) << x << "," << y;
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no frame today"));
  camera_->DeletePostEffect(effect);
  const std::string broken = Write("broken.lua",
                                   "local o = {}\nfunction o:Initialize() error('no host') end\n"
                                   "function o:Process() end\nreturn o\n");
  // This script raises in Initialize, before it can return a queue. Its message differs from the
  // one above, so the next check cannot be met by the earlier failure.
  Effect(broken.substr(0, broken.size() - 4), false);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no host"));
}

}  // namespace
}  // namespace glimmora::filter
