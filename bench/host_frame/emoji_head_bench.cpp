// The camera entry's frame with examples/emojihead at 720x1280 through the host API, beside a raw
// EGL/GLES 3 program drawing the same head: the camera picture copied into a layer target with depth,
// the head's meshes (the same quads and targets as tools/authoring/emoji_head.py writes, the face's
// four targets and the eyelash's two blended on the CPU every frame and uploaded, as the stand-in
// does), each with the head's lighting formula under the package's two lights and its six-face sky
// box as a cube map (the face and eyes with their flat normal map), the face's outline pass, then the layer
// copied into the host's target and read back. The raw side is written from the formulas alone (its own
// shaders and meshes, no engine code). The figure is engine / raw (goal: within 1.1); run with
// --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=N and compare medians.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "../raw_egl_context.h"
#include "glimmora/glimmora.h"
#include "host_frame_kit.h"

namespace {

using namespace host_frame;

// Both sides take their camera picture from this one name, so they draw over the same image.
constexpr const char* kRecording = "face-talk";

// The engine through the host API: the package over the recording's first frame.
struct EmojiFrames : HostFrames {
  EmojiFrames() : HostFrames(Feature{kRecording, "emojihead", {}, false}) {}
};

fs::path CameraPicture() {
  return host_frame::CameraPicture(kRecording);
}

// --- The raw program ---

using RawContext = glimmora::bench::RawGlesContext;

GLuint Program(const std::string& vertex, const std::string& fragment) {
  // GLSL ES wants the version line before anything else, and the shader strings below open with a
  // line break, so the prelude goes in front of them here.
  const std::string prelude = "#version 300 es\nprecision highp float;\n";
  const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertex),
               fs = Compile(GL_FRAGMENT_SHADER, prelude + fragment);
  // A failed compile or link ends as program 0, which RawHead's constructor turns into "not
  // ready".
  if (!vs || !fs) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A deleted shader stays alive while it is attached, so the linked program is not affected.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok ? program : 0;
}

constexpr const char* kCopyVertex = R"(
layout(location = 0) in vec2 position;
out vec2 uv;
void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); })";
// Picture files store the top row first while GL puts the first uploaded row at v = 0, so the
// camera picture is copied with `upright` set. The layer was drawn by GL and is copied without it.
constexpr const char* kCopyFragment = R"(
in vec2 uv;
uniform sampler2D picture;
uniform bool upright;
out vec4 colour;
void main() { colour = texture(picture, upright ? vec2(uv.x, 1.0 - uv.y) : uv); })";

// The head's formula: diffuse x (ambient + light x max(n.l, 0)) + ENV_SCALE x sky(reflect(v, n)).
constexpr const char* kHeadVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 coordinate;
uniform mat4 mvp, world;
uniform float push;  // the outline pass pushes along the normal
out vec3 surfaceNormal, surface;
out vec2 uv;
void main() {
  vec3 p = position + normal * push;
  gl_Position = mvp * vec4(p, 1.0);
  surfaceNormal = mat3(world) * normal;
  surface = (world * vec4(p, 1.0)).xyz;
  uv = coordinate;
})";
// The tangent frame comes from screen derivatives, so the meshes carry no tangents. The quads here
// have one uv for all four corners, which makes tu and tv zero; the 1e-20 floor then keeps the
// scale finite, and n stays the surface normal as long as the map's z is positive.
constexpr const char* kHeadFragment = R"(
in vec3 surfaceNormal, surface;
in vec2 uv;
uniform sampler2D diffuse, bump;
uniform bool bumped;  // the face and the eyes carry the flat normal map
uniform samplerCube sky;
uniform vec3 towardsLight, lightColour, ambient, eye;
uniform float envScale;
uniform vec4 outline;  // alpha 1: the outline's colour
out vec4 colour;
void main() {
  if (outline.a > 0.0) { colour = outline; return; }
  vec3 n = normalize(surfaceNormal);
  // The normal map in the frame of u and v on the surface.
  vec3 dpx = dFdx(surface), dpy = dFdy(surface);
  vec2 dtx = dFdx(uv), dty = dFdy(uv);
  vec3 t = texture(bump, uv).rgb * 2.0 - 1.0;
  if (bumped) {
    vec3 tu = cross(dpy, n) * dtx.x + cross(n, dpx) * dty.x;
    vec3 tv = cross(dpy, n) * dtx.y + cross(n, dpx) * dty.y;
    float scale = inversesqrt(max(max(dot(tu, tu), dot(tv, tv)), 1e-20));
    n = normalize(tu * scale * t.x + tv * scale * t.y + n * t.z);
  }
  vec4 base = texture(diffuse, uv);
  vec3 lit = base.rgb * (ambient + lightColour * max(dot(n, normalize(towardsLight)), 0.0));
  vec3 reflected = texture(sky, reflect(normalize(surface - eye), n)).rgb;
  colour = vec4(lit + envScale * reflected, base.a);
})";

// The head's meshes, in head space, from the authoring tool's constants.
struct Quad {
  glm::vec2 centre, half;
  float z;
  // A column of the palette picture, from the enum below.
  int colour;
  bool rim = false;  // faces away, normals leaning out (drawn only by the outline pass)
};
// The number of columns in the palette, which must agree with the enum: MakeMesh divides by it to
// find a column's middle.
constexpr int kPalette = 6;
enum { kSkin, kDark, kRed, kBrown, kWhite, kYellow };

// One part of the head, with its CPU arrays and GL names side by side. `rest`, `blended` and each
// entry of `targets` have the same length, three floats per vertex, because Blend walks them with
// one index. Copying a Mesh copies only the names of its buffers, so both copies would draw from
// the same ones.
struct Mesh {
  std::vector<float> rest;                  // x y z per vertex
  std::vector<std::vector<float>> targets;  // offsets per vertex, one set per target
  std::vector<float> normals, uvs;
  std::vector<float> blended;  // this frame's positions
  // others[0] holds the normals and others[1] the texture coordinates.
  GLuint vao = 0, positions = 0, others[2] = {0, 0}, indices = 0;
  GLsizei count = 0;
  glm::vec3 at{0.0f};  // the part's position on the face
};

// Turns each quad into four vertices and six indices and uploads them, so a GL context must be
// current. `moves` has one entry per target, listing which quads it shifts and by how much; quads
// are named by their position in `quads`.
Mesh MakeMesh(const std::vector<Quad>& quads,
              const std::vector<std::vector<std::pair<int, glm::vec3>>>& moves, glm::vec3 at) {
  Mesh m;
  m.at = at;
  m.targets.resize(moves.size());
  std::vector<unsigned short> indices;
  for (size_t q = 0; q < quads.size(); ++q) {
    const Quad& s = quads[q];
    const glm::vec2 c = s.centre, h = s.half;
    // Top left, bottom left, top right, bottom right. With the index pattern 0 1 2, 2 1 3 both
    // triangles run counter-clockwise seen from the front.
    std::array<glm::vec3, 4> corners = {
        glm::vec3(c.x - h.x, c.y + h.y, s.z), glm::vec3(c.x - h.x, c.y - h.y, s.z),
        glm::vec3(c.x + h.x, c.y + h.y, s.z), glm::vec3(c.x + h.x, c.y - h.y, s.z)};
    // Swapping left and right reverses the winding, so back-face culling drops this quad in the
    // normal pass and front-face culling keeps it in the outline pass. The normals are worked out
    // from the swapped corners and still point outwards.
    if (s.rim) std::swap(corners[0], corners[2]), std::swap(corners[1], corners[3]);
    // Taken before this quad's corners are added, so the second quad starts at 4. Indices of 16
    // bits limit one mesh to 65536 vertices.
    const auto base = static_cast<unsigned short>(m.rest.size() / 3);
    for (const glm::vec3& p : corners) {
      m.rest.insert(m.rest.end(), {p.x, p.y, p.z});
      const glm::vec3 n =
          s.rim ? glm::vec3(p.x > c.x ? 0.7071f : -0.7071f, p.y > c.y ? 0.7071f : -0.7071f, 0.0f)
                : glm::vec3(0.0f, 0.0f, 1.0f);
      m.normals.insert(m.normals.end(), {n.x, n.y, n.z});
      // The middle of the colour's column: kRed, number 2, gives 2.5 / 6 = 0.417.
      m.uvs.insert(m.uvs.end(), {(static_cast<float>(s.colour) + 0.5f) / kPalette, 0.5f});
      for (size_t t = 0; t < moves.size(); ++t) {
        // Quads that a target doesn't name get zero offsets, so each target covers the whole mesh.
        // If a quad is named twice, the last offset counts.
        glm::vec3 offset(0.0f);
        for (const auto& [quad, by] : moves[t])
          if (quad == static_cast<int>(q)) offset = by;
        m.targets[t].insert(m.targets[t].end(), {offset.x, offset.y, offset.z});
      }
    }
    indices.insert(indices.end(),
                   {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
                    static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 1),
                    static_cast<unsigned short>(base + 3)});
  }
  // Gives `blended` its full length, which Blend relies on.
  m.blended = m.rest;
  m.count = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.positions);
  glBindBuffer(GL_ARRAY_BUFFER, m.positions);
  // Starts with the rest positions, so parts that never pass through Blend draw correctly; the
  // face and the lashes are rewritten each frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.rest.size() * 4), m.rest.data(), GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(2, m.others);
  glBindBuffer(GL_ARRAY_BUFFER, m.others[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.normals.size() * 4), m.normals.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, m.others[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.uvs.size() * 4), m.uvs.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &m.indices);
  // The index buffer binding belongs to the vertex array, so it has to be made while that array is
  // bound and must not be undone before the array is released.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return m;
}

// The targets blended on the CPU by the weights and uploaded.
void Blend(Mesh& m, const std::vector<float>& weights) {
  for (size_t i = 0; i < m.rest.size(); ++i) {
    float v = m.rest[i];
    for (size_t t = 0; t < m.targets.size(); ++t) v += weights[t] * m.targets[t][i];
    m.blended[i] = v;
  }
  glBindBuffer(GL_ARRAY_BUFFER, m.positions);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.blended.size() * 4), m.blended.data());
}

// The constructor loads and builds everything once, and Frame() then draws one complete picture
// per call. Whatever fails to load leaves a zero name behind, which ready() reports, so the caller
// must ask it before the first Frame().
class RawHead {
 public:
  RawHead() {
    // No GL call may be made without a context; ready_ keeps its false.
    if (!context_.ready()) return;
    copy_ = Program(kCopyVertex, kCopyFragment);
    head_ = Program(kHeadVertex, kHeadFragment);
    const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &strip_);
    glBindVertexArray(strip_);
    glGenBuffers(1, &stripBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    camera_ = Image(CameraPicture(), false);
    int w = 0, h = 0, n = 0;
    // Loaded a second time to keep the bytes on the CPU for the upload in the first frame. The 4
    // forces RGBA whatever the file holds.
    if (unsigned char* pixels = stbi_load(CameraPicture().c_str(), &w, &h, &n, 4)) {
      picture_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
      stbi_image_free(pixels);
    }
    // Nearest filtering, so neighbouring palette colours don't mix.
    palette_ = Image(kExamples / "emojihead" / "palette.png", true);
    flat_ = Image(kExamples / "emojihead" / "flat_normal.png", false);
    SkyBox();
    layer_ = Target(true);
    output_ = Target(false);
    Meshes();
    pixels_.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    // The size check matters for the upload in Frame(), which reads kWidth * kHeight * 4 bytes
    // from picture_.
    ready_ = copy_ && head_ && camera_ && palette_ && flat_ && sky_ && picture_.size() == pixels_.size();
  }
  bool ready() const { return ready_; }

  void Frame() {
    ++frame_;
    // The camera's frame (uploaded once, as the engine's recorded source does with its still
    // picture) goes into the layer, the head over it with depth.
    if (frame_ == 1) {
      // Frame 1 falls into the untimed frames that the benchmark runs first, so this upload stays
      // out of the figure.
      glBindTexture(GL_TEXTURE_2D, camera_);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture_.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    // Only depth is cleared; the camera copy that follows covers all colour pixels.
    glClear(GL_DEPTH_BUFFER_BIT);
    CopyInto(camera_, true);
    // Swings between 0 and 1, one round in about 63 frames, so the blended positions keep
    // changing.
    const float w = 0.5f + 0.5f * std::sin(static_cast<float>(frame_) * 0.1f);
    Blend(face_, {w, 0.3f, 0.0f, 0.0f});
    // The weights are zero, but the blend and the upload are still carried out.
    Blend(lash_, {0.0f, 0.0f});
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // CopyInto leaves its own program in use, and Uniforms() sets values on whichever program is
    // current, so the switch must come first.
    glUseProgram(head_);
    Uniforms();
    for (Mesh* m : {&face_, &lash_, &leftEye_, &rightEye_, &teeth_, &tongue_, &prop_})
      Draw(*m, 0.0f, false, m == &face_ || m == &leftEye_ || m == &rightEye_);
    // With front faces culled only the face's reversed quad is left, pushed 0.006 along its
    // normals: 0.006 * 0.7071, about 4.2 mm, on each axis.
    glCullFace(GL_FRONT);
    Draw(face_, 0.006f, true);  // the outline pass
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    // The next camera copy relies on this. Drawn with the test on, it would write depth 0.5 over
    // the layer, and the head, at about 0.98 half a metre away, would fail against it.
    glDisable(GL_DEPTH_TEST);
    // The layer into the host's target, read back.
    glBindFramebuffer(GL_FRAMEBUFFER, output_.framebuffer);
    CopyInto(layer_.colour, false);
    // Reading into client memory waits until the GPU has finished the frame, so that wait is part
    // of each iteration.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    benchmark::DoNotOptimize(pixels_.data());
  }

 private:
  struct Layer {
    GLuint framebuffer = 0, colour = 0, depth = 0;
  };

  static GLuint Image(const fs::path& file, bool nearest) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    // The caller gets 0 for a file that can't be read, and the constructor's final check picks
    // that up.
    if (!pixels) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are made, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
    return texture;
  }
  void SkyBox() {
    glGenTextures(1, &sky_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky_);
    // The package's faces front, back, top, bottom, left, right as +z, -z, +y, -y, -x, +x.
    const GLenum faces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                             GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_X};
    for (int i = 0; i < 6; ++i) {
      int w = 0, h = 0, n = 0;
      const fs::path file = kExamples / "emojihead" / ("sky" + std::to_string(i) + ".png");
      unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
      if (!pixels) {
        // A single missing face gives up the whole sky, because a cube map lacking a face can't be
        // sampled; the zero makes ready_ false.
        sky_ = 0;
        return;
      }
      glTexImage2D(faces[i], 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      stbi_image_free(pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
      glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
  }
  // Makes a colour texture of frame size, so that the result can be sampled later, and adds depth
  // only on request: the head needs it in the layer, the final copy doesn't.
  static Layer Target(bool depth) {
    Layer t;
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    if (depth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return t;
  }
  void Meshes() {
    const float z = 0.02f;  // the face 2 cm in front of the eye corners
    const glm::vec2 eyes[2] = {{-0.035f, 0.02f}, {0.035f, 0.02f}}, eye(0.012f, 0.007f);
    // The order is what the targets below refer to: 0 skin, 1 dark, 2 red, 3 and 4 brown, 5 the
    // rim. Steps of a millimetre in z keep overlapping quads from fighting over the same depth.
    std::vector<Quad> face = {{{0, 0}, {0.08f, 0.10f}, z, kSkin},
                              {{0, -0.05f}, {0.02f, 0.005f}, z + 0.001f, kDark},
                              {{0.045f, -0.05f}, {0.006f, 0.003f}, z + 0.001f, kRed}};
    for (const glm::vec2& e : eyes) face.push_back({{e.x, e.y + 0.014f}, eye, z + 0.002f, kBrown});
    // As large as the skin and a millimetre behind it, so only the part pushed out in the outline
    // pass shows around the edge.
    face.push_back({{0, 0}, {0.08f, 0.10f}, z - 0.001f, kDark, true});
    const glm::vec3 blink(0.0f, -0.014f, 0.0f);
    // Four targets, each moving one quad: the dark one down, the red one up, and each brown one
    // down by the blink offset.
    face_ = MakeMesh(face, {{{1, {0, -0.03f, 0}}}, {{2, {0, 0.01f, 0}}}, {{3, blink}}, {{4, blink}}}, {});
    std::vector<Quad> lash;
    for (const glm::vec2& e : eyes)
      lash.push_back({{e.x, e.y + 0.0224f}, {0.012f, 0.002f}, z + 0.003f, kDark});
    lash_ = MakeMesh(lash, {{{0, blink}}, {{1, blink}}}, {});
    const std::vector<Quad> eyeQuads = {{{0, 0}, eye, 0.0f, kWhite},
                                        {{0, 0}, {0.003f, 0.003f}, 0.008f, kDark}};
    // The parts from here on have no targets and are placed by `at`, which Draw() applies in the
    // head's space, so they turn with the face.
    leftEye_ = MakeMesh(eyeQuads, {}, {eyes[0].x, eyes[0].y, z + 0.001f});
    rightEye_ = MakeMesh(eyeQuads, {}, {eyes[1].x, eyes[1].y, z + 0.001f});
    teeth_ = MakeMesh({{{0, 0}, {0.018f, 0.003f}, 0.0f, kWhite}}, {}, {0, -0.094f, z + 0.002f});
    tongue_ = MakeMesh({{{0, 0}, {0.012f, 0.006f}, 0.0f, kRed}}, {}, {0, -0.09f, z + 0.0015f});
    prop_ = MakeMesh({{{0, 0}, {0.06f, 0.01f}, 0.0f, kYellow}}, {}, {0, 0.12f, z});
  }
  void Uniforms() {
    const glm::vec3 shines(0.3f, -0.5f, -1.0f);
    // The shader wants the direction to the light, so the direction it shines in is negated. A
    // surface facing +z gets a cosine of 1 / 1.158 = 0.864, and its red is scaled by 0.3 + 0.75 *
    // 0.864 = 0.95 before the sky is added.
    glUniform3fv(glGetUniformLocation(head_, "towardsLight"), 1, glm::value_ptr(-glm::normalize(shines)));
    glUniform3f(glGetUniformLocation(head_, "lightColour"), 0.75f, 0.72f, 0.68f);
    glUniform3f(glGetUniformLocation(head_, "ambient"), 0.3f, 0.3f, 0.32f);
    // There is no view matrix: the camera sits at the origin, so world space is also the space of
    // the eye.
    glUniform3f(glGetUniformLocation(head_, "eye"), 0.0f, 0.0f, 0.0f);
    glUniform1f(glGetUniformLocation(head_, "envScale"), 0.15f);
    // Bound anew each frame because CopyInto puts its own texture on unit 0. The cube map needs a
    // unit apart from the 2D samplers, since GL refuses a draw in which samplers of different
    // types share one.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, palette_);
    glUniform1i(glGetUniformLocation(head_, "diffuse"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky_);
    glUniform1i(glGetUniformLocation(head_, "sky"), 1);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, flat_);
    glUniform1i(glGetUniformLocation(head_, "bump"), 2);
  }
  void Draw(const Mesh& m, float push, bool outline, bool bumped = false) {
    // The head half a metre before a camera of 60 degrees, turned a little as a face is.
    const glm::mat4 projection =
        glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.01f, 20.0f);
    const glm::mat4 head =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -0.5f)),
                    0.1f * std::sin(static_cast<float>(frame_) * 0.05f), glm::vec3(0, 1, 0));
    // The part's own shift is applied first and the head's turn after it, so the part swings with
    // the head, by at most 0.1 radian.
    const glm::mat4 world = glm::translate(head, m.at);
    glUniformMatrix4fv(glGetUniformLocation(head_, "mvp"), 1, GL_FALSE, glm::value_ptr(projection * world));
    glUniformMatrix4fv(glGetUniformLocation(head_, "world"), 1, GL_FALSE, glm::value_ptr(world));
    glUniform1f(glGetUniformLocation(head_, "push"), push);
    glUniform1i(glGetUniformLocation(head_, "bumped"), bumped ? 1 : 0);
    // The alpha is the switch: above zero the fragment shader returns this colour and skips the
    // lighting.
    glUniform4f(glGetUniformLocation(head_, "outline"), 0.25f, 0.15f, 0.1f, outline ? 1.0f : 0.0f);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
  }
  // Fills whichever framebuffer is bound, so the caller binds the target first. It leaves the copy
  // program in use and `texture` on unit 0.
  void CopyInto(GLuint texture, bool upright) {
    glUseProgram(copy_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(copy_, "picture"), 0);
    glUniform1i(glGetUniformLocation(copy_, "upright"), upright ? 1 : 0);
    glBindVertexArray(strip_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
  }

  RawContext context_;  // first: current while the rest is made
  GLuint copy_ = 0, head_ = 0, strip_ = 0, stripBuffer_ = 0, camera_ = 0, palette_ = 0, flat_ = 0, sky_ = 0;
  Layer layer_, output_;
  Mesh face_, lash_, leftEye_, rightEye_, teeth_, tongue_, prop_;
  std::vector<unsigned char> pixels_, picture_;
  int frame_ = 0;
  bool ready_ = false;
};

void BM_EmojiHead_Engine(benchmark::State& state) {
  EmojiFrames frames;
  if (!frames.ready) {
    state.SkipWithError("the runtime cannot draw the expression head");
    return;
  }
  // Three frames outside the timing take the first-use work; the raw side runs the same number.
  for (int i = 0; i < 3; ++i) frames.Frame();
  for (auto _ : state) frames.Frame();
  // The counters describe the last frame only, and are left out when there are no statistics.
  if (auto stats = frames.effects->LastFrameStats()) {
    state.counters["passes"] = double(stats->fullScreenPasses);
    state.counters["draws"] = double(stats->draws);
  }
}

void BM_EmojiHead_Raw(benchmark::State& state) {
  RawHead raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (int i = 0; i < 3; ++i) raw.Frame();
  for (auto _ : state) raw.Frame();
}

// Counts the CPU time of the whole process, so work the engine does on other threads is included;
// both sides use the same settings so their figures can be divided.
BENCHMARK(BM_EmojiHead_Engine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0);
BENCHMARK(BM_EmojiHead_Raw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0);

}  // namespace
