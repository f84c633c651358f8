// Host frames at 720x1280 through the host API beside raw EGL/GLES 3 programs that draw the same
// picture with the fewest passes they can. The raw side is written here from the formulas alone (its
// own shaders, no code or pass list of the engine): a face lift in one pass (a copy of the camera
// picture, then the warp's grid over the part its lenses reach), skin smoothing in seven passes (the
// face mask, two selective blurs at half size, the skin map and two box blurs at a quarter, the
// blend), the film look's chain of four colour effects in four, one look-up table in one pass, hair
// colour in two (after a copy of the camera picture: the recolour and the sharpen over the part the
// hair mask reaches: its box, or in BM_HairColour_RawBlocks only the 4 x 4 pixel blocks its runs of
// lit texels reach). The BM_*_SamePicture checks read back one frame each way and compare them. A
// host frame is the runtime's Frame and the read-back of the host's target (the raw side: its passes
// and the same read-back). The camera picture is the first frame of the examples' recordings at the
// host's size, with its faces; the figures are process CPU per host frame. Run with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=N to interleave.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
// The raw side decodes its own images (static: nothing clashes with the runtime's decoder).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../raw_egl_context.h"
#include "face_mask_triangles.h"
#include "glimmora/glimmora.h"
#include "host_frame_kit.h"

namespace {

using namespace host_frame;

void RunEngine(benchmark::State& state, const Feature& feature) {
  HostFrames frames(feature);
  if (!frames.ready) {
    state.SkipWithError("the runtime cannot draw the feature");
    return;
  }
  for (int i = 0; i < 3; ++i) frames.Frame();
  for (auto _ : state) frames.Frame();
  if (auto stats = frames.effects->LastFrameStats())
    state.counters["passes"] = double(stats->fullScreenPasses);
}

// --- The raw programs ---

using RawContext = glimmora::bench::RawGlesContext;

// Every pass draws a strip over the view; `uv` runs from the bottom left, `picture` samples an image
// stored top-down upright.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
out vec2 uv;
out vec2 picture;
void main() {
  uv = position * 0.5 + 0.5;
  picture = vec2(uv.x, 1.0 - uv.y);
  gl_Position = vec4(position, 0.0, 1.0);
})";

GLuint Program(const std::string& fragment_body) {
  const std::string fragment =
      "#version 300 es\nprecision highp float;\nin vec2 uv;\nin vec2 picture;\n"
      "out vec4 colour;\n" +
      fragment_body;
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok ? program : 0;
}

GLuint Texture(int width, int height, const void* pixels, GLenum format = GL_RGBA) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGBA ? GL_RGBA8 : GL_R8, width, height, 0, format,
               GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint ImageTexture(const fs::path& file, int channels = 4) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, channels);
  if (!pixels) return 0;
  const GLuint texture = Texture(w, h, pixels, channels == 4 ? GL_RGBA : GL_RED);
  stbi_image_free(pixels);
  return texture;
}

struct Target {
  GLuint framebuffer = 0, colour = 0;
  int width = 0, height = 0;
};

Target MakeTarget(int width, int height) {
  Target t{0, Texture(width, height, nullptr), width, height};
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  return t;
}

// One pass of a program into a target with textures on units 0, 1, ... named in order.
struct Input {
  const char* name;
  GLuint texture;
};

class RawFrames {
 public:
  RawFrames() {
    if (!context_.ready()) return;
    const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    output_ = MakeTarget(kWidth, kHeight);
    pixels_.resize(static_cast<size_t>(kWidth) * kHeight * 4);
  }
  bool ready() const { return context_.ready(); }

  void Pass(const Target& target, GLuint program, std::initializer_list<Input> inputs) {
    Bind(target, program, inputs);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // A pass over the triangles of a vertex array of clip-space positions only.
  void PassOver(const Target& target, GLuint program, std::initializer_list<Input> inputs, GLuint vao,
                int vertices) {
    Bind(target, program, inputs);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
  }
  void ReadBack() {
    glBindFramebuffer(GL_FRAMEBUFFER, output_.framebuffer);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    benchmark::DoNotOptimize(pixels_.data());
  }
  // The output read back, bottom row first.
  const std::vector<unsigned char>& Pixels() {
    ReadBack();
    return pixels_;
  }
  const Target& Output() const { return output_; }

 private:
  void Bind(const Target& target, GLuint program, std::initializer_list<Input> inputs) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glUseProgram(program);
    int unit = 0;
    for (const Input& input : inputs) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, input.texture);
      glUniform1i(glGetUniformLocation(program, input.name), unit++);
    }
  }

  RawContext context_;  // first: current while the rest is made
  GLuint vao_ = 0, vbo_ = 0;
  Target output_;
  std::vector<unsigned char> pixels_;
};

// The look-up of a square table of n x n slices (docs/formats.md: blue picks the slice row by row,
// red runs right, green down), blending the two nearest slices.
constexpr const char* kLookUp = R"(
uniform sampler2D table;
vec3 LookUp(vec3 c) {
  const float n = 8.0, levels = 64.0;
  float b = c.b * (levels - 1.0);
  float s0 = floor(b), s1 = min(s0 + 1.0, levels - 1.0);
  vec2 inner = (c.rg * (levels - 1.0) + 0.5) / (levels * n);
  vec2 a = vec2(mod(s0, n), floor(s0 / n)) / n + inner;
  vec2 d = vec2(mod(s1, n), floor(s1 / n)) / n + inner;
  return mix(texture(table, a).rgb, texture(table, d).rgb, b - s0);
})";

void RawLookUp(benchmark::State& state) {
  RawFrames raw;
  const GLuint camera = ImageTexture(CameraPicture("face-walk"));
  const GLuint table = ImageTexture(kExamples / "lutgrade/warm.png");
  const GLuint program = Program(std::string(kLookUp) + R"(
uniform sampler2D camera;
void main() { colour = vec4(LookUp(texture(camera, picture).rgb), 1.0); })");
  if (!raw.ready() || !camera || !table || !program) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (auto _ : state) {
    raw.Pass(raw.Output(), program, {{"camera", camera}, {"table", table}});
    raw.ReadBack();
  }
}

constexpr const char* kLevels = R"(
uniform sampler2D scene;
void main() {
  vec4 c = texture(scene, picture);
  vec3 v = pow(clamp((c.rgb * 255.0 - 16.0) / 219.0, 0.0, 1.0), vec3(1.0 / 1.2));
  colour = vec4((8.0 + v * 232.0) / 255.0, c.a);
})";

constexpr const char* kSaturation = R"(
uniform sampler2D scene;
void main() {
  vec4 c = texture(scene, uv);
  vec3 p = clamp(c.rgb, 0.0, 1.0);
  float high = max(p.r, max(p.g, p.b)), low = min(p.r, min(p.g, p.b)), l = (high + low) * 0.5, d = high - low;
  float h = 0.0, s = 0.0;
  if (d >= 0.00001) {
    s = clamp(d / (1.0 - abs(2.0 * l - 1.0)), 0.0, 1.0);
    h = (high == p.r ? mod((p.g - p.b) / d, 6.0) : high == p.g ? (p.b - p.r) / d + 2.0 : (p.r - p.g) / d + 4.0) / 6.0;
  }
  s = clamp(s - 0.2, 0.0, 1.0);
  // Back from hue, saturation and lightness: each channel n (0, 8, 4) at k = (n + 12 h) mod 12.
  vec3 k = mod(vec3(0.0, 8.0, 4.0) + fract(h) * 12.0, 12.0);
  colour = vec4(l - s * min(l, 1.0 - l) * clamp(min(k - 3.0, 9.0 - k), -1.0, 1.0), c.a);
})";

constexpr const char* kTunes = R"(
uniform sampler2D scene;
void main() {
  vec3 c = texture(scene, uv).rgb;
  float y = clamp(dot(c, vec3(0.299, 0.587, 0.114)), 0.0, 1.0);
  vec3 dark = vec3(20.0, 30.0, 90.0) / 255.0, middle = vec3(170.0, 130.0, 100.0) / 255.0,
       light = vec3(255.0, 245.0, 220.0) / 255.0;
  vec3 toned = y < 0.5 ? mix(dark, middle, y * 2.0) : mix(middle, light, y * 2.0 - 1.0);
  colour = vec4(mix(c, toned, 0.35), 1.0);
})";

constexpr const char* kDither = R"(
uniform sampler2D scene;
uniform sampler2D noise;
uniform vec4 tiles;  // across, down, x offset, y offset
void main() {
  vec4 c = texture(scene, uv);
  colour = vec4(c.rgb + texture(noise, fract(uv * tiles.xy + tiles.zw)).rgb / 255.0, c.a);
})";

class RawChain {
 public:
  RawChain() {
    camera_ = ImageTexture(CameraPicture("face-walk"));
    levels_ = Program(kLevels);
    saturation_ = Program(kSaturation);
    tunes_ = Program(kTunes);
    dither_ = Program(kDither);
    const std::vector<unsigned char> black(64 * 64 * 4, 0);
    noise_ = Texture(64, 64, black.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    a_ = MakeTarget(kWidth, kHeight);
    b_ = MakeTarget(kWidth, kHeight);
    ready_ = camera_ && levels_ && saturation_ && tunes_ && dither_;
  }
  bool ready() const { return ready_ && raw_.ready(); }

  void Frame() {
    raw_.Pass(a_, levels_, {{"scene", camera_}});
    raw_.Pass(b_, saturation_, {{"scene", a_.colour}});
    raw_.Pass(a_, tunes_, {{"scene", b_.colour}});
    glUseProgram(dither_);
    glUniform4f(glGetUniformLocation(dither_, "tiles"), kWidth / 64.0f, kHeight / 64.0f, offset_, offset_);
    offset_ = std::fmod(offset_ + 0.37f, 1.0f);
    raw_.Pass(raw_.Output(), dither_, {{"scene", a_.colour}, {"noise", noise_}});
  }
  void ReadBack() { raw_.ReadBack(); }
  const std::vector<unsigned char>& Pixels() { return raw_.Pixels(); }

 private:
  RawFrames raw_;  // first: its context is current while the rest is made
  GLuint camera_ = 0, levels_ = 0, saturation_ = 0, tunes_ = 0, dither_ = 0, noise_ = 0;
  Target a_, b_;
  float offset_ = 0;
  bool ready_ = false;
};

// The film look of examples/filmlook from its four formulas, one pass each between two 8-bit targets
// (the last into the host's target): "adjustlevel" (input levels 16 to 235 with gamma 1.2, output
// levels 8 to 240), "hsladj" (saturation 0.2 lower: the colour to hue, saturation and lightness and
// back), "tunes" (the luma from a dark blue through a warm middle to a cream light, mixed in at 35
// percent) and "dither" (its noise, black by default, adds a level per noise channel at most).
// BM_ChainOfFour_SamePicture checks it against the engine's picture.
void RawChainOfFour(benchmark::State& state) {
  RawChain raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (auto _ : state) {
    raw.Frame();
    raw.ReadBack();
  }
}

// The face lift of SetFaceliftLevel(80, 100, 100, ...) on the recording's face, from its formulas:
// the eye factor 1 + 80 x 0.011 and the face and chin factors 0.48 x sqrt(100 x 0.01). Points are
// relative (x -1..1, y up); a distance takes the y difference times the aspect (height over width).
// Each face lens (a point, the point it moves towards, a radius R and a shift d) moves p by
// a^2 d towards its target, a = w / (w + (r - d)^2), w = R^2 - r^2, within R of its point; the face's
// move at p is the mean of its lenses' moves weighted by 1 / (r^2 + 1e-6), with five still anchors
// (nose bridge, nose base, nose tip, eye centres). The eye lenses scale round the eye centres by
// 1 + 0.5 (r / R - 1)^2 within R (0.72 x eye factor x the eye's radius). The picture at a point q is
// read where the move takes it from, found by four fixed-point steps s = q - (move(s) - s), at the
// vertices of a 128 x 88 grid over the part of the view the lenses reach; the rest is a plain copy.
constexpr const char* kLiftVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
uniform vec2 contour[33];
uniform vec2 nose[7];     // 45, 80, 81, 82, 83, 49, 43
uniform vec2 eyes[2];     // 74, 77
uniform vec2 eyeRadii;
uniform vec2 contourLens[9];  // (radius, shift) of the contour lenses from the top down
uniform vec2 chinLens[7];
uniform vec2 factors;     // face, chin
uniform float aspect;
out vec2 picture;

float Distance(vec2 a, vec2 b) { vec2 d = a - b; d.y *= aspect; return length(d); }

void Lens(inout vec3 sum, vec2 p, vec2 at, vec2 towards, float R, float shift) {
  float r = Distance(p, at);
  vec2 move = vec2(0.0);
  vec2 way = at - towards;
  float l = length(way);
  float w = R * R - r * r;
  float below = w + (r - shift) * (r - shift);
  if (r <= R && l >= 0.00001 && below > 0.0) {
    float a = w / below;
    move = -a * a * shift * way / l;
  }
  float weight = 1.0 / (r * r + 0.000001);
  sum += vec3(move * weight, weight);
}

void Anchor(inout vec3 sum, vec2 p, vec2 at) {
  float r = Distance(p, at);
  sum.z += 1.0 / (r * r + 0.000001);
}

vec2 Eye(vec2 p, vec2 c, float R) {
  float r = Distance(p, c);
  if (r > R) return p;
  float t = r / R - 1.0;
  return c + (1.0 + 0.5 * t * t) * (p - c);
}

vec2 Moved(vec2 p) {
  vec3 sum = vec3(0.0);
  vec2 tip = nose[6];
  for (int j = 0; j < 9; ++j) {
    float shift = contourLens[j].y * factors.x * 1.2;
    Lens(sum, p, contour[j], tip, contourLens[j].x, shift);
    Lens(sum, p, contour[32 - j], tip, contourLens[j].x, shift);
  }
  for (int j = 0; j < 7; ++j) {
    float shift = chinLens[j].y * factors.y * 2.3;
    Lens(sum, p, contour[9 + j], contour[29 - j], chinLens[j].x, shift);
    Lens(sum, p, contour[23 - j], contour[3 + j], chinLens[j].x, shift);
  }
  Lens(sum, p, contour[16], tip, 0.396, 0.0198 * factors.y * 1.2);
  float d3 = length(nose[3] - nose[4]);
  float R = 0.72 * d3, shift = 0.054 * d3 * factors.x * 1.1;
  Lens(sum, p, nose[1], nose[2], R, shift);
  Lens(sum, p, nose[2], nose[1], R, shift);
  Lens(sum, p, nose[3], nose[4], R, shift);
  Lens(sum, p, nose[4], nose[3], R, shift);
  Anchor(sum, p, nose[0]);
  Anchor(sum, p, nose[5]);
  Anchor(sum, p, tip);
  Anchor(sum, p, eyes[0]);
  Anchor(sum, p, eyes[1]);
  vec2 scaled = Eye(Eye(p, eyes[0], eyeRadii.x), eyes[1], eyeRadii.y);
  return scaled + sum.xy / sum.z;
}

void main() {
  vec2 s = position;
  for (int i = 0; i < 4; ++i) s = position - (Moved(s) - s);
  vec2 uv = s * 0.5 + 0.5;
  picture = vec2(uv.x, 1.0 - uv.y);
  gl_Position = vec4(position, 0.0, 1.0);
})";

// The recording's first face at the host's size in relative coordinates (docs/formats.md: 106
// landmark pairs after the first number, pixels from the top left).
std::vector<std::array<float, 2>> RecordedFace(const std::string& recording) {
  std::ifstream in(kExamples / "recordings" / recording / "point.txt");
  double skipped = 0;
  in >> skipped;
  std::vector<std::array<float, 2>> points(106);
  for (auto& p : points) {
    double x = 0, y = 0;
    in >> x >> y;
    p = {static_cast<float>(x / kWidth * 2 - 1), static_cast<float>(1 - y / kHeight * 2)};
  }
  return in ? points : std::vector<std::array<float, 2>>{};
}

class RawLift {
 public:
  RawLift() {
    const std::string fragment = R"(#version 300 es
precision highp float;
uniform sampler2D camera;
in vec2 picture;
out vec4 colour;
void main() { colour = texture(camera, picture); })";
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &strip_);  // the frames' strip, drawn by Pass
    const GLuint vs = Compile(GL_VERTEX_SHADER, kLiftVertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    copy_ = Program(R"(
uniform sampler2D camera;
void main() { colour = texture(camera, picture); })");
    camera_ = ImageTexture(CameraPicture("face-walk"));
    face_ = RecordedFace("face-walk");
    if (!vs || !fs || !copy_ || !camera_ || face_.empty()) return;
    warp_ = glCreateProgram();
    glAttachShader(warp_, vs);
    glAttachShader(warp_, fs);
    glLinkProgram(warp_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(warp_, GL_LINK_STATUS, &ok);
    if (!ok) return;
    SetUniforms();
    MakeGrid();
    ready_ = true;
  }
  bool ready() const { return ready_ && raw_.ready(); }

  void Frame() {
    raw_.Pass(raw_.Output(), copy_, {{"camera", camera_}});
    glUseProgram(warp_);
    glBindTexture(GL_TEXTURE_2D, camera_);
    glBindVertexArray(grid_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(static_cast<GLuint>(strip_));
  }
  void ReadBack() { raw_.ReadBack(); }
  const std::vector<unsigned char>& Pixels() { return raw_.Pixels(); }

 private:
  using P = std::array<float, 2>;
  static float Length(P a, P b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

  void Uniform2(const char* name, const std::vector<P>& values) {
    glUniform2fv(glGetUniformLocation(warp_, name), static_cast<GLsizei>(values.size()),
                 values.front().data());
  }
  void SetUniforms() {
    const double eye = 1 + 80 * 0.011, face = 0.48 * std::sqrt(100 * 0.01), chin = face;
    const std::vector<P>& f = face_;
    glUseProgram(warp_);
    Uniform2("contour", {f.begin(), f.begin() + 33});
    Uniform2("nose", {f[45], f[80], f[81], f[82], f[83], f[49], f[43]});
    Uniform2("eyes", {f[74], f[77]});
    const float r1 = Length(f[74], f[54]) * static_cast<float>(eye) * 0.72f;
    const float r2 = Length(f[77], f[59]) * static_cast<float>(eye) * 0.72f;
    glUniform2f(glGetUniformLocation(warp_, "eyeRadii"), r1, r2);
    Uniform2("contourLens", {{0.3744f, 0.018f},
                             {0.3744f, 0.0216f},
                             {0.3744f, 0.0252f},
                             {0.3744f, 0.0216f},
                             {0.3744f, 0.0216f},
                             {0.3744f, 0.0216f},
                             {0.3744f, 0.0216f},
                             {0.3744f, 0.0216f},
                             {0.3744f, 0.0216f}});
    Uniform2("chinLens", {{0.3708f, 0.01854f},
                          {0.36f, 0.018f},
                          {0.342f, 0.0171f},
                          {0.36f, 0.0171f},
                          {0.3708f, 0.01836f},
                          {0.432f, 0.022248f},
                          {0.432f, 0.022248f}});
    glUniform2f(glGetUniformLocation(warp_, "factors"), static_cast<float>(face), static_cast<float>(chin));
    glUniform1f(glGetUniformLocation(warp_, "aspect"), static_cast<float>(kHeight) / kWidth);
    glUniform1i(glGetUniformLocation(warp_, "camera"), 0);
    // Where the lenses reach: the box of the points they sit on, grown by the largest radius.
    float largest = std::max({r1, r2, 0.396f, 0.432f, 0.72f * Length(f[82], f[83])});
    lo_ = f[74];
    hi_ = f[74];
    std::vector<P> on(f.begin(), f.begin() + 33);
    for (int i : {77, 80, 81, 82, 83}) on.push_back(f[static_cast<size_t>(i)]);
    for (const P& p : on) {
      lo_ = {std::min(lo_[0], p[0]), std::min(lo_[1], p[1])};
      hi_ = {std::max(hi_[0], p[0]), std::max(hi_[1], p[1])};
    }
    const float aspect = static_cast<float>(kHeight) / kWidth;
    lo_ = {lo_[0] - largest, lo_[1] - largest / aspect};
    hi_ = {hi_[0] + largest, hi_[1] + largest / aspect};
  }
  // The grid's cells over the reach (128 x 88 cells over the view, each split along the diagonal
  // from its bottom left to its top right).
  void MakeGrid() {
    constexpr int kColumns = 128, kRows = 88;
    auto cell = [](float at, int cells, bool after) {
      const float t = (at + 1) / 2 * static_cast<float>(cells);
      return std::clamp(after ? static_cast<int>(std::ceil(t)) : static_cast<int>(std::floor(t)), 0, cells);
    };
    const int left = cell(lo_[0], kColumns, false), right = cell(hi_[0], kColumns, true);
    const int bottom = cell(lo_[1], kRows, false), top = cell(hi_[1], kRows, true);
    std::vector<float> positions;
    for (int i = 0; i <= kRows; ++i)
      for (int j = 0; j <= kColumns; ++j)
        positions.insert(positions.end(), {-1 + 2.0f * static_cast<float>(j) / kColumns,
                                           -1 + 2.0f * static_cast<float>(i) / kRows});
    std::vector<GLuint> indices;
    const GLuint stride = kColumns + 1;
    for (int i = bottom + 1; i <= top; ++i)
      for (int j = left + 1; j <= right; ++j) {
        const GLuint a = static_cast<GLuint>(i - 1) * stride + static_cast<GLuint>(j - 1), b = a + stride,
                     c = b + 1, d = a + 1;
        indices.insert(indices.end(), {a, b, c, a, c, d});
      }
    count_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &grid_);
    glBindVertexArray(grid_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(static_cast<GLuint>(strip_));
  }

  RawFrames raw_;  // first: its context is current while the rest is made
  GLuint copy_ = 0, warp_ = 0, camera_ = 0, grid_ = 0;
  GLsizei count_ = 0;
  GLint strip_ = 0;
  std::vector<P> face_;
  P lo_{}, hi_{};
  bool ready_ = false;
};

void RawFaceLift(benchmark::State& state) {
  RawLift raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (auto _ : state) {
    raw.Frame();
    raw.ReadBack();
  }
}

// Skin smoothing at SetStrengthForSkinSmooth(0.8) on the recording's face, from its formulas, in
// seven passes (the fewest its picture allows: each blur reads its neighbour's whole output):
//  1. the face mask (a quarter of the view): the mesh of the first face (landmarks 1-104, a forehead
//     arc of 23 points 1.8 times the brows' height above the middle of points 1 and 33, and both
//     pushed out from point 47 by the ring factors), white on the face, fading linearly to black on
//     the rings (the eyes, the mouth and a gap at the brow are holes);
//  2-3. the camera picture blurred among like colours at half size, vertically then horizontally:
//     five taps (the centre, +-1.5 and +-3.5 px), each weighted 1 - (sum of its channel differences
//     from the centre) / ((3 x 60 + 0.5) / 255), inside the mask;
//  4. the skin map at a quarter: the variance 50 x mean squared difference of the picture from the
//     blur and the skin test against the cheeks' mean colour;
//  5-6. the map box-blurred over the same five taps, vertically then horizontally;
//  7. the picture mixed towards the blur by 0.8 x skin x mask x (1 - smoothstep(0.15, 0.3, variance)).
// BM_SkinSmoothing_SamePicture checks it against the engine's picture.
constexpr const char* kMaskVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in float inner;
out float white;
void main() {
  white = inner;
  gl_Position = vec4(position, 0.0, 1.0);
})";

// The face-mask image: a ramp of 8 texels from black to white, read at the centre of its first texel
// on the rings and of its last on the face.
constexpr const char* kMaskFragment = R"(#version 300 es
precision highp float;
uniform sampler2D ramp;
in float white;
out vec4 colour;
void main() { colour = vec4(texture(ramp, vec2(mix(0.5, 7.5, white) / 8.0, 0.5)).rgb, 1.0); })";

constexpr const char* kSelectiveBlur = R"(
uniform sampler2D source;
uniform sampler2D facemask;
uniform vec2 base;
uniform vec2 stride;
uniform bool camera;
void main() {
  vec2 at = camera ? picture : uv;
  vec3 centre = texture(source, at).rgb, sum = centre;
  float weights = 1.0;
  for (int i = 0; i < 2; ++i)
    for (int side = -1; side <= 1; side += 2) {
      vec3 tap = texture(source, at + float(side) * (base + float(i) * stride)).rgb;
      vec3 d = abs(tap - centre);
      float w = clamp(1.0 - (d.r + d.g + d.b) / ((3.0 * 60.0 + 0.5) / 255.0), 0.0, 1.0);
      sum += w * tap;
      weights += w;
    }
  colour = vec4(mix(centre, sum / weights, step(0.001, texture(facemask, uv).r)), 1.0);
})";

constexpr const char* kSkinMap = R"(
uniform sampler2D camera;
uniform sampler2D blurred;
uniform vec3 skin;
void main() {
  vec3 c = texture(camera, picture).rgb, h = c - texture(blurred, uv).rgb, d = abs(c - skin);
  float test = step(d.r, 0.3824) * step(d.g, 0.3824) * step(d.b, 0.3824) * step(0.0294, c.r - c.g) *
               step(0.0, c.r - c.b);
  colour = vec4(clamp(50.0 * dot(h, h) / 3.0, 0.0, 1.0), test, 0.0, 1.0);
})";

constexpr const char* kBoxBlur = R"(
uniform sampler2D source;
uniform vec2 base;
uniform vec2 stride;
void main() {
  vec3 sum = texture(source, uv).rgb;
  for (int i = 0; i < 2; ++i)
    sum += texture(source, uv + base + float(i) * stride).rgb + texture(source, uv - base - float(i) * stride).rgb;
  colour = vec4(sum / 5.0, 1.0);
})";

constexpr const char* kSkinBlend = R"(
uniform sampler2D camera;
uniform sampler2D blurred;
uniform sampler2D map;
uniform sampler2D facemask;
void main() {
  vec4 c = texture(camera, picture);
  vec2 m = texture(map, uv).rg;
  float w = 0.8 * m.g * texture(facemask, uv).r * (1.0 - smoothstep(0.15, 0.3, m.r));
  colour = vec4(mix(c.rgb, texture(blurred, uv).rgb, w), c.a);
})";

class RawSkin {
 public:
  RawSkin() {
    camera_ = ImageTexture(CameraPicture("face-walk"));
    selective_ = Program(kSelectiveBlur);
    map_ = Program(kSkinMap);
    box_ = Program(kBoxBlur);
    blend_ = Program(kSkinBlend);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &strip_);
    const GLuint vs = Compile(GL_VERTEX_SHADER, kMaskVertex), fs = Compile(GL_FRAGMENT_SHADER, kMaskFragment);
    if (!camera_ || !selective_ || !map_ || !box_ || !blend_ || !vs || !fs) return;
    mask_ = glCreateProgram();
    glAttachShader(mask_, vs);
    glAttachShader(mask_, fs);
    glLinkProgram(mask_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(mask_, GL_LINK_STATUS, &ok);
    if (!ok || !Face()) return;
    std::array<unsigned char, 8 * 4> ramp{};
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 4; ++c)
        ramp[static_cast<size_t>(x * 4 + c)] = static_cast<unsigned char>(std::lround(255.0 * x / 7));
    ramp_ = Texture(8, 1, ramp.data());
    facemask_ = MakeTarget(kWidth / 4, kHeight / 4);
    half1_ = MakeTarget(kWidth / 2, kHeight / 2);
    half2_ = MakeTarget(kWidth / 2, kHeight / 2);
    quarter1_ = MakeTarget(kWidth / 4, kHeight / 4);
    quarter2_ = MakeTarget(kWidth / 4, kHeight / 4);
    quarter3_ = MakeTarget(kWidth / 4, kHeight / 4);
    glUseProgram(map_);
    glUniform3f(glGetUniformLocation(map_, "skin"), skin_[0], skin_[1], skin_[2]);
    ready_ = true;
  }
  bool ready() const { return ready_ && raw_.ready(); }

  void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, facemask_.framebuffer);
    glViewport(0, 0, facemask_.width, facemask_.height);
    glClearColor(0, 0, 0, 0.2f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(mask_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ramp_);
    glUniform1i(glGetUniformLocation(mask_, "ramp"), 0);
    glBindVertexArray(mesh_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kFaceMaskTriangles.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(static_cast<GLuint>(strip_));
    const float hw = kWidth / 2.0f, hh = kHeight / 2.0f, qw = kWidth / 4.0f, qh = kHeight / 4.0f;
    Blur(selective_, 0, 1.5f / hh, 0, 2 / hh, true);
    raw_.Pass(half1_, selective_, {{"source", camera_}, {"facemask", facemask_.colour}});
    Blur(selective_, 1.5f / hw, 0, 2 / hw, 0, false);
    raw_.Pass(half2_, selective_, {{"source", half1_.colour}, {"facemask", facemask_.colour}});
    raw_.Pass(quarter1_, map_, {{"camera", camera_}, {"blurred", half2_.colour}});
    Blur(box_, 0, 1.5f / qh, 0, 2 / qh);
    raw_.Pass(quarter2_, box_, {{"source", quarter1_.colour}});
    Blur(box_, 1.5f / qw, 0, 2 / qw, 0);
    raw_.Pass(quarter3_, box_, {{"source", quarter2_.colour}});
    raw_.Pass(raw_.Output(), blend_,
              {{"camera", camera_},
               {"blurred", half2_.colour},
               {"map", quarter3_.colour},
               {"facemask", facemask_.colour}});
  }
  void ReadBack() { raw_.ReadBack(); }
  const std::vector<unsigned char>& Pixels() { return raw_.Pixels(); }

 private:
  static void Blur(GLuint program, float bx, float by, float sx, float sy, std::optional<bool> camera = {}) {
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "base"), bx, by);
    glUniform2f(glGetUniformLocation(program, "stride"), sx, sy);
    if (camera) glUniform1i(glGetUniformLocation(program, "camera"), *camera ? 1 : 0);
  }

  // The mesh's vertices from the recorded face (pixels from the top left) and the cheeks' mean
  // colour: the 5 x 5 pixels round the middles of landmarks 6 and 28 with landmark 47, over 255.
  bool Face() {
    std::ifstream in(kExamples / "recordings/face-walk/point.txt");
    double skipped = 0;
    in >> skipped;
    std::vector<std::array<double, 2>> px(106);
    for (auto& p : px) in >> p[0] >> p[1];
    if (!in) return false;
    const std::array<double, 2> left = px[0], right = px[32];
    const double cx = (left[0] + right[0]) / 2, cy = (left[1] + right[1]) / 2;
    double bx = 0, by = 0;
    for (size_t i = 33; i < 43; ++i) bx += px[i][0] / 10, by += px[i][1] / 10;
    const double ux = right[0] - cx, uy = right[1] - cy, length = std::hypot(ux, uy);
    const double height = 1.8 * std::hypot(bx - cx, by - cy);
    double vx = uy / length, vy = -ux / length;
    if (vx * (bx - cx) + vy * (by - cy) < 0) vx = -vx, vy = -vy;
    std::vector<std::array<double, 2>> vertices(px.begin(), px.begin() + 104);
    for (int k = 0; k < 23; ++k) {
      const double a = std::acos(-1.0) * k / 22;
      vertices.push_back({cx + ux * std::cos(a) + vx * height * std::sin(a),
                          cy + uy * std::cos(a) + vy * height * std::sin(a)});
    }
    // Relative coordinates (y up), then the rings pushed out from landmark 47.
    for (auto& v : vertices) v = {v[0] * 2 / kWidth - 1, 1 - v[1] * 2 / kHeight};
    const std::array<double, 2> c = vertices[46];
    auto pushed = [&c](const std::array<double, 2>& p, double d) {
      return std::array<double, 2>{(1 + d) * p[0] - d * c[0], (1 + d) * p[1] - d * c[1]};
    };
    for (int j = 1; j <= 33; ++j) {
      const double d = j <= 10   ? 0.5 + (j - 1) / 40.0
                       : j <= 17 ? 0.8 + (j - 11) / 20.0
                       : j <= 23 ? 0.8 + (24 - j) / 20.0
                                 : 0.5 + (34 - j) / 40.0;
      vertices.push_back(pushed(vertices[static_cast<size_t>(j - 1)], d));
    }
    for (int j = 0; j < 23; ++j) vertices.push_back(pushed(vertices[static_cast<size_t>(104 + j)], 0.5));
    std::vector<float> attributes;
    for (size_t i = 0; i < vertices.size(); ++i)
      attributes.insert(attributes.end(), {static_cast<float>(vertices[i][0]),
                                           static_cast<float>(vertices[i][1]), i < 127 ? 1.0f : 0.0f});
    glGenVertexArrays(1, &mesh_);
    glBindVertexArray(mesh_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(attributes.size() * sizeof(float)),
                 attributes.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 3 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kFaceMaskTriangles, kFaceMaskTriangles.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(static_cast<GLuint>(strip_));

    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(CameraPicture("face-walk").c_str(), &w, &h, &n, 3);
    if (!pixels) return false;
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (size_t cheek : {5u, 27u}) {
      const double mx = (px[cheek][0] + px[46][0]) / 2, my = (px[cheek][1] + px[46][1]) / 2;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int x = static_cast<int>(mx) + dx, y = static_cast<int>(my) + dy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          for (int k = 0; k < 3; ++k) sum[k] += pixels[(static_cast<size_t>(y) * w + x) * 3 + k];
          ++count;
        }
    }
    stbi_image_free(pixels);
    if (count == 0) return false;
    for (int k = 0; k < 3; ++k) skin_[static_cast<size_t>(k)] = static_cast<float>(sum[k] / count / 255);
    return true;
  }

  RawFrames raw_;  // first: its context is current while the rest is made
  GLuint camera_ = 0, ramp_ = 0, mask_ = 0, selective_ = 0, map_ = 0, box_ = 0, blend_ = 0, mesh_ = 0;
  GLint strip_ = 0;
  Target facemask_, half1_, half2_, quarter1_, quarter2_, quarter3_;
  std::array<float, 3> skin_{};
  bool ready_ = false;
};

void RawSkinSmoothing(benchmark::State& state) {
  RawSkin raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (auto _ : state) {
    raw.Frame();
    raw.ReadBack();
  }
}

// Hair colour of the haircolor example (version 1, brightness 1.6, sharpen 0.6, the other settings at
// their defaults) from its formulas: a copy of the camera picture, then two passes over the part of
// the view the hair mask's linear reads reach. The first writes the recoloured picture: the camera
// picture denoised by the mask (the centre twice and four taps 1.5 px away on the diagonals, over
// six, rounded to the 8 bits a picture between passes keeps), then, inside the box of the mask's
// pixels of 128 or more, the colour box's front colour at the denoised luma times 1.6 (the "color"
// blend: the colour shifted to that luma, then clipped towards its luma), through the look-up table
// (16 blue slices of 16 x 16, four to a row), mixed in by the mask. The head faces the camera, so the
// box's front face covers the whole of that box. The second lays the recoloured picture, sharpened by
// 0.6 times its 4-neighbour Laplacian, over the camera picture by the mask.
constexpr const char* kHairRecolour = R"(
uniform sampler2D camera;
uniform sampler2D hair;
uniform sampler2D table;
uniform vec2 taps;
uniform vec4 inside;   // the box of the mask's pixels of 128 or more: left, bottom, right, top (y up)
uniform vec3 target;   // the colour box's front colour
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Clipped(vec3 c) {
  float l = Luma(c), low = min(min(c.r, c.g), c.b), high = max(max(c.r, c.g), c.b);
  if (low < 0.0) c = l + (c - l) * l / max(l - low, 1e-5);
  if (high > 1.0) c = l + (c - l) * (1.0 - l) / max(high - l, 1e-5);
  return clamp(c, 0.0, 1.0);
}
// Eight cells read as they are and blended here: the sharpen after it would make the rounding of a
// filtered read's weights show.
vec3 Cell(vec3 i) { return texelFetch(table, ivec2(vec2(mod(i.b, 4.0), floor(i.b * 0.25)) * 16.0 + i.rg), 0).rgb; }
vec3 Table(vec3 c) {
  vec3 p = c * 15.0;
  vec3 lo = floor(p), hi = min(lo + 1.0, vec3(15.0));
  vec3 f = p - lo;
  vec3 near = mix(mix(Cell(lo), Cell(vec3(hi.r, lo.g, lo.b)), f.r),
                  mix(Cell(vec3(lo.r, hi.g, lo.b)), Cell(vec3(hi.r, hi.g, lo.b)), f.r), f.g);
  vec3 far = mix(mix(Cell(vec3(lo.r, lo.g, hi.b)), Cell(vec3(hi.r, lo.g, hi.b)), f.r),
                 mix(Cell(vec3(lo.r, hi.g, hi.b)), Cell(hi), f.r), f.g);
  return mix(near, far, f.b);
}
void main() {
  vec2 picture = vec2(uv.x, 1.0 - uv.y);
  vec3 c = texture(camera, picture).rgb;
  float m = clamp(texture(hair, picture).r, 0.0, 1.0);
  if (m <= 0.0) { colour = vec4(c, 1.0); return; }
  vec3 around = texture(camera, picture + taps).rgb + texture(camera, picture + vec2(-taps.x, taps.y)).rgb +
                texture(camera, picture + vec2(taps.x, -taps.y)).rgb + texture(camera, picture - taps).rgb;
  vec3 d = floor(mix(c, (2.0 * c + around) / 6.0, m) * 255.0 + 0.5) / 255.0;
  float w = m * step(inside.x, uv.x) * step(uv.x, inside.z) * step(inside.y, uv.y) * step(uv.y, inside.w);
  vec3 shaded = Clipped(target + (clamp(Luma(d) * 1.6, 0.0, 1.0) - Luma(target)));
  colour = vec4(mix(d, Table(shaded), w), 1.0);
})";

constexpr const char* kHairSharpen = R"(
uniform sampler2D camera;
uniform sampler2D hair;
uniform sampler2D recoloured;
uniform vec2 texel;
void main() {
  vec2 picture = vec2(uv.x, 1.0 - uv.y);
  vec4 c = texture(camera, picture);
  float m = clamp(texture(hair, picture).r, 0.0, 1.0);
  if (m <= 0.0) { colour = c; return; }
  vec3 r = texture(recoloured, uv).rgb;
  vec3 around = texture(recoloured, uv + vec2(texel.x, 0.0)).rgb + texture(recoloured, uv - vec2(texel.x, 0.0)).rgb +
                texture(recoloured, uv + vec2(0.0, texel.y)).rgb + texture(recoloured, uv - vec2(0.0, texel.y)).rgb;
  colour = vec4(mix(c.rgb, clamp(r + (4.0 * r - around) * 0.6, 0.0, 1.0), m), c.a);
})";

class RawHair {
 public:
  // With `blocks`, the two passes cover only the 4 x 4 pixel blocks the mask's runs of lit texels
  // reach (the face inside a ring of hair left out) instead of the mask's box.
  explicit RawHair(bool blocks = false) : blocks_(blocks) {
    camera_ = ImageTexture(CameraPicture("hair-walk"));
    table_ = ImageTexture(kExamples / "haircolor/lut.png");
    recolour_ = Program(kHairRecolour);
    sharpen_ = Program(kHairSharpen);
    copy_ = Program(R"(
uniform sampler2D camera;
void main() { colour = texture(camera, picture); })");
    recoloured_ = MakeTarget(kWidth, kHeight);
    if (!camera_ || !table_ || !recolour_ || !sharpen_ || !copy_ || !Mask() || !Front()) return;
    glUseProgram(recolour_);
    glUniform2f(glGetUniformLocation(recolour_, "taps"), 1.5f / kWidth, 1.5f / kHeight);
    glUseProgram(sharpen_);
    glUniform2f(glGetUniformLocation(sharpen_, "texel"), 1.0f / kWidth, 1.0f / kHeight);
    ready_ = true;
  }
  bool ready() const { return ready_ && raw_.ready(); }

  void Frame() {
    raw_.Pass(raw_.Output(), copy_, {{"camera", camera_}});
    if (blocks_) {
      raw_.PassOver(recoloured_, recolour_, {{"camera", camera_}, {"hair", hair_}, {"table", table_}},
                    recolourBlocks_.vao, recolourBlocks_.vertices);
      raw_.PassOver(raw_.Output(), sharpen_,
                    {{"camera", camera_}, {"hair", hair_}, {"recoloured", recoloured_.colour}},
                    sharpenBlocks_.vao, sharpenBlocks_.vertices);
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(reach_[0], reach_[1], reach_[2], reach_[3]);
    raw_.Pass(recoloured_, recolour_, {{"camera", camera_}, {"hair", hair_}, {"table", table_}});
    raw_.Pass(raw_.Output(), sharpen_,
              {{"camera", camera_}, {"hair", hair_}, {"recoloured", recoloured_.colour}});
    glDisable(GL_SCISSOR_TEST);
  }
  void ReadBack() { raw_.ReadBack(); }
  const std::vector<unsigned char>& Pixels() { return raw_.Pixels(); }

 private:
  // The mask, the box of its pixels of 128 or more and the view's pixels its linear reads reach.
  bool Mask() {
    int w = 0, h = 0, n = 0;
    unsigned char* mask =
        stbi_load((kExamples / "recordings/hair-walk/masks/mask01.png").c_str(), &w, &h, &n, 1);
    if (!mask) return false;
    hair_ = Texture(w, h, mask, GL_RED);
    int lit[4] = {w, h, -1, -1}, any[4] = {w, h, -1, -1};  // left, top, right, bottom
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char v = mask[static_cast<size_t>(y) * w + x];
        for (auto [box, counts] : {std::pair{lit, v >= 128}, std::pair{any, v > 0}}) {
          if (!counts) continue;
          box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
      }
    if (lit[2] < 0) {
      stbi_image_free(mask);
      return false;
    }
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    glUseProgram(recolour_);
    glUniform4f(glGetUniformLocation(recolour_, "inside"), static_cast<float>(lit[0]) / fw,
                1 - static_cast<float>(lit[3] + 1) / fh, static_cast<float>(lit[2] + 1) / fw,
                1 - static_cast<float>(lit[1]) / fh);
    // A mask texel's linear reads reach one texel beyond it; the sharpen reads a pixel further.
    const int sx = kWidth / w, sy = kHeight / h;
    const int left = std::max(0, (any[0] - 1) * sx - 2), right = std::min(kWidth, (any[2] + 2) * sx + 2);
    const int top = std::max(0, (any[1] - 1) * sy - 2), bottom = std::min(kHeight, (any[3] + 2) * sy + 2);
    reach_ = {left, kHeight - bottom, right - left, bottom - top};
    if (blocks_) CoverBlocks(mask, w, h);
    stbi_image_free(mask);
    return true;
  }
  // The blocks each run of lit texels reaches by the same rule as the box above; the recolour a block
  // further, for the sharpen's reads. Drawn as rectangles of whole groups of four block rows.
  struct BlockCover {
    GLuint vao = 0, buffer = 0;
    int vertices = 0;
  };
  void CoverBlocks(const unsigned char* mask, int w, int h) {
    constexpr int kBlock = 4, kGroup = 4;
    const int columns = kWidth / kBlock, rows = kHeight / kBlock;  // rows from the top
    std::vector<unsigned char> reached(static_cast<size_t>(columns) * rows, 0);
    const int sx = kWidth / w, sy = kHeight / h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w;) {
        if (!mask[static_cast<size_t>(y) * w + x]) {
          ++x;
          continue;
        }
        const int first = x;
        while (x < w && mask[static_cast<size_t>(y) * w + x]) ++x;
        const int left = std::max(0, (first - 1) * sx - 2), right = std::min(kWidth, (x + 1) * sx + 2);
        const int top = std::max(0, (y - 1) * sy - 2), bottom = std::min(kHeight, (y + 2) * sy + 2);
        for (int r = top / kBlock; r < (bottom + kBlock - 1) / kBlock; ++r)
          for (int c = left / kBlock; c < (right + kBlock - 1) / kBlock; ++c)
            reached[static_cast<size_t>(r) * columns + c] = 1;
      }
    std::vector<unsigned char> grown(reached.size(), 0);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if (reached[static_cast<size_t>(r) * columns + c])
          for (int dr = std::max(r - 1, 0); dr <= std::min(r + 1, rows - 1); ++dr)
            for (int dc = std::max(c - 1, 0); dc <= std::min(c + 1, columns - 1); ++dc)
              grown[static_cast<size_t>(dr) * columns + dc] = 1;
    const auto upload = [&](const std::vector<unsigned char>& held, BlockCover& out) {
      std::vector<float> triangles;
      for (int g = 0; g < rows; g += kGroup) {
        std::vector<unsigned char> any(static_cast<size_t>(columns), 0);
        for (int r = g; r < std::min(g + kGroup, rows); ++r)
          for (int c = 0; c < columns; ++c) any[c] |= held[static_cast<size_t>(r) * columns + c];
        for (int c = 0; c < columns;) {
          if (!any[c]) {
            ++c;
            continue;
          }
          const int first = c;
          while (c < columns && any[c]) ++c;
          // Clip space, y up: the group's rows from the top.
          const float l = 2.0f * first * kBlock / kWidth - 1, r = 2.0f * c * kBlock / kWidth - 1;
          const float t = 1 - 2.0f * g * kBlock / kHeight,
                      b = 1 - 2.0f * std::min(g + kGroup, rows) * kBlock / kHeight;
          triangles.insert(triangles.end(), {l, b, r, b, l, t, l, t, r, b, r, t});
        }
      }
      out.vertices = static_cast<int>(triangles.size() / 2);
      glGenVertexArrays(1, &out.vao);
      glBindVertexArray(out.vao);
      glGenBuffers(1, &out.buffer);
      glBindBuffer(GL_ARRAY_BUFFER, out.buffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(float)),
                   triangles.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    upload(reached, sharpenBlocks_);
    upload(grown, recolourBlocks_);
  }
  bool Front() {
    int w = 0, h = 0, n = 0;
    unsigned char* face = stbi_load((kExamples / "haircolor/faces/front.png").c_str(), &w, &h, &n, 3);
    if (!face) return false;
    glUseProgram(recolour_);
    glUniform3f(glGetUniformLocation(recolour_, "target"), face[0] / 255.0f, face[1] / 255.0f,
                face[2] / 255.0f);
    stbi_image_free(face);
    return true;
  }

  RawFrames raw_;  // first: its context is current while the rest is made
  bool blocks_ = false;
  GLuint camera_ = 0, hair_ = 0, table_ = 0, recolour_ = 0, sharpen_ = 0, copy_ = 0;
  Target recoloured_;
  std::array<int, 4> reach_{};
  BlockCover recolourBlocks_, sharpenBlocks_;
  bool ready_ = false;
};

struct RawHairBlocks : RawHair {
  RawHairBlocks() : RawHair(true) {}
};

void RawHairColour(benchmark::State& state, bool blocks) {
  RawHair raw(blocks);
  if (!raw.ready()) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (auto _ : state) {
    raw.Frame();
    raw.ReadBack();
  }
}

// The camera picture alone: one copy into the host's target.
void RawBarePicture(benchmark::State& state) {
  RawFrames raw;
  const GLuint camera = ImageTexture(CameraPicture("face-walk"));
  const GLuint program = Program(R"(
uniform sampler2D camera;
void main() { colour = texture(camera, picture); })");
  if (!raw.ready() || !camera || !program) {
    state.SkipWithError("no raw context or program");
    return;
  }
  for (auto _ : state) {
    raw.Pass(raw.Output(), program, {{"camera", camera}});
    raw.ReadBack();
  }
}

void BM_BarePicture_Engine(benchmark::State& state) {
  RunEngine(state, {"face-walk", "", {}});
}
void BM_BarePicture_Raw(benchmark::State& state) {
  RawBarePicture(state);
}
// One frame each way, read back: the largest difference of a channel and the pixels that differ by
// more than the tolerance (the benchmark fails when any does).
template <class Raw>
void SamePicture(benchmark::State& state, const Feature& feature, int tolerance, const char* refusal) {
  std::vector<std::uint8_t> engine;
  {
    HostFrames frames(feature);
    if (!frames.ready) {
      state.SkipWithError("the runtime cannot draw the feature");
      return;
    }
    for (int i = 0; i < 3; ++i) frames.effects->Frame();
    std::optional<glimmora::Pixels> pixels = frames.effects->ReadPixels();
    if (!pixels || pixels->width != kWidth || pixels->height != kHeight) {
      state.SkipWithError("no engine picture");
      return;
    }
    engine = std::move(pixels->rgba);
  }
  Raw raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw context or program");
    return;
  }
  raw.Frame();
  const std::vector<unsigned char> bottomUp = raw.Pixels();
  int largest = 0, beyond = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) {
        const size_t top = (static_cast<size_t>(y) * kWidth + x) * 4 + c;
        const size_t bottom = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4 + c;
        worst = std::max(worst, std::abs(int(engine[top]) - int(bottomUp[bottom])));
      }
      largest = std::max(largest, worst);
      beyond += worst > tolerance ? 1 : 0;
    }
  for (auto _ : state) benchmark::DoNotOptimize(largest);
  state.counters["largest_difference"] = largest;
  state.counters["pixels_beyond_tolerance"] = beyond;
  if (beyond > 0)
    state.SkipWithError((std::string(refusal) + ": " + std::to_string(beyond) +
                         " pixels differ by more than " + std::to_string(tolerance) + ", the most by " +
                         std::to_string(largest))
                            .c_str());
}

void BM_FaceLift_SamePicture(benchmark::State& state) {
  SamePicture<RawLift>(state, {"face-walk", "", {"SetFaceliftLevel(80, 100, 100, 0, 0, false)"}}, 2,
                       "the raw face lift draws another picture");
}
// The engine keeps the hair in 8-bit targets between its passes, which the raw program folds. Along
// the shading's contour lines a fraction of a level before rounding becomes a whole level, which the
// brightness (x1.6) and the sharpen (x3.4 at the centre) grow to 3 or 4 (about 0.1% of the pixels,
// all inside the hair). Leaving out any stage of the reference gives 28 or more, so 4 still tells.
void BM_HairColour_SamePicture(benchmark::State& state) {
  SamePicture<RawHair>(state, {"hair-walk", "haircolor", {}, true}, 4,
                       "the raw hair colour draws another picture");
}
void BM_HairColour_RawBlocks_SamePicture(benchmark::State& state) {
  SamePicture<RawHairBlocks>(state, {"hair-walk", "haircolor", {}, true}, 4,
                             "the raw hair colour over the hair's blocks draws another picture");
}

// The engine keeps 8-bit targets between its passes as the raw program does.
void BM_SkinSmoothing_SamePicture(benchmark::State& state) {
  SamePicture<RawSkin>(state, {"face-walk", "", {"SetStrengthForSkinSmooth(0.8)"}}, 1,
                       "the raw skin smoothing draws another picture");
}
void BM_ChainOfFour_SamePicture(benchmark::State& state) {
  SamePicture<RawChain>(state, {"face-walk", "filmlook", {}}, 1,
                        "the raw chain of four draws another picture");
}

void BM_FaceLift_Engine(benchmark::State& state) {
  RunEngine(state, {"face-walk", "", {"SetFaceliftLevel(80, 100, 100, 0, 0, false)"}});
}
void BM_FaceLift_Raw(benchmark::State& state) {
  RawFaceLift(state);
}
void BM_SkinSmoothing_Engine(benchmark::State& state) {
  RunEngine(state, {"face-walk", "", {"SetStrengthForSkinSmooth(0.8)"}});
}
void BM_SkinSmoothing_Raw(benchmark::State& state) {
  RawSkinSmoothing(state);
}
void BM_ChainOfFour_Engine(benchmark::State& state) {
  RunEngine(state, {"face-walk", "filmlook", {}});
}
void BM_ChainOfFour_Raw(benchmark::State& state) {
  RawChainOfFour(state);
}
void BM_LookUpTable_Engine(benchmark::State& state) {
  RunEngine(state, {"face-walk", "lutgrade", {}});
}
void BM_LookUpTable_Raw(benchmark::State& state) {
  RawLookUp(state);
}
void BM_HairColour_Engine(benchmark::State& state) {
  RunEngine(state, {"hair-walk", "haircolor", {}, true});
}
void BM_HairColour_Raw(benchmark::State& state) {
  RawHairColour(state, false);
}
void BM_HairColour_RawBlocks(benchmark::State& state) {
  RawHairColour(state, true);
}

#define HOST_FRAME_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0)

HOST_FRAME_BENCHMARK(BM_BarePicture_Engine);
HOST_FRAME_BENCHMARK(BM_BarePicture_Raw);
BENCHMARK(BM_FaceLift_SamePicture)->Iterations(1);
HOST_FRAME_BENCHMARK(BM_FaceLift_Engine);
HOST_FRAME_BENCHMARK(BM_FaceLift_Raw);
BENCHMARK(BM_SkinSmoothing_SamePicture)->Iterations(1);
HOST_FRAME_BENCHMARK(BM_SkinSmoothing_Engine);
HOST_FRAME_BENCHMARK(BM_SkinSmoothing_Raw);
BENCHMARK(BM_ChainOfFour_SamePicture)->Iterations(1);
HOST_FRAME_BENCHMARK(BM_ChainOfFour_Engine);
HOST_FRAME_BENCHMARK(BM_ChainOfFour_Raw);
HOST_FRAME_BENCHMARK(BM_LookUpTable_Engine);
HOST_FRAME_BENCHMARK(BM_LookUpTable_Raw);
BENCHMARK(BM_HairColour_SamePicture)->Iterations(1);
HOST_FRAME_BENCHMARK(BM_HairColour_Engine);
HOST_FRAME_BENCHMARK(BM_HairColour_Raw);
BENCHMARK(BM_HairColour_RawBlocks_SamePicture)->Iterations(1);
HOST_FRAME_BENCHMARK(BM_HairColour_RawBlocks);

}  // namespace
