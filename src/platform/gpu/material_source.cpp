/*
 * Assembles the vertex and fragment source of one material define. Each stage starts from a fixed
 * prelude, takes its share of every include in the definition's order, and ends with a generated
 * main() that calls the define's parts. SplitShaderFile deals the lines of an include out to the
 * two stages, and Main writes the calls. The first include that cannot be resolved or read ends
 * the assembly with a logged error, so no partial source is returned.
 */
#include "platform/gpu/material_source.h"

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {
namespace {

// GLSL wants #version ahead of everything but comments and white space, so the prelude has to stay
// first. The locations must match the kAttribute constants in the header; note that TEXCOORD2 is 4
// and TEXCOORD1 is 5.
constexpr std::string_view kVertexPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "layout(location = 0) in vec3 ATTRIBUTE_POSITION;\n"
    "layout(location = 1) in vec2 ATTRIBUTE_TEXCOORD0;\n"
    "layout(location = 2) in vec4 ATTRIBUTE_COLOR0;\n"
    "layout(location = 3) in vec3 ATTRIBUTE_NORMAL;\n"
    "layout(location = 4) in vec2 ATTRIBUTE_TEXCOORD2;\n"
    "layout(location = 5) in vec2 ATTRIBUTE_TEXCOORD1;\n"
    "uniform mat4 MATRIX_MVP;\n"
    "uniform mat4 MATRIX_WORLD;\n"
    "out vec2 VARYING_TEXCOORD0;\n"
    "out vec4 VARYING_COLOR0;\n";

// FRAGMENT_COLOR is a global that starts as opaque black, which is what a part reads if none
// before it has written it.
constexpr std::string_view kFragmentPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "layout(location = 0) out vec4 OUTPUT_COLOR0;\n"
    "layout(location = 1) out vec4 OUTPUT_COLOR1;\n"
    "in vec2 VARYING_TEXCOORD0;\n"
    "in vec4 VARYING_COLOR0;\n"
    "vec4 FRAGMENT_COLOR = vec4(0.0, 0.0, 0.0, 1.0);\n";

struct Sections {
  std::string vertex;
  std::string fragment;
};

Sections SplitShaderFile(std::string_view text, std::string_view name) {
  Sections out;
  enum { Common, Vertex, Fragment } section = Common;
  size_t start = 0;
  int number = 0;
  auto mark = [&](std::string& into) {
    into += "#line " + std::to_string(number + 1) + "\n";  // compiler messages count lines of the file
  };
  (void)name;
  mark(out.vertex);
  mark(out.fragment);
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    // Trimmed only for the comparison, so that section lines with trailing blanks or Windows line
    // ends still match; the line itself is copied whole.
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' ' || trimmed.back() == '\t'))
      trimmed.remove_suffix(1);
    if (trimmed == "#COMMON" || trimmed == "#VERTEX" || trimmed == "#FRAGMENT") {
      section = trimmed == "#COMMON" ? Common : trimmed == "#VERTEX" ? Vertex : Fragment;
      // A stage that skipped lines has lost count, so its numbering is set anew whenever a section
      // it takes part in begins.
      if (section != Fragment) mark(out.vertex);
      if (section != Vertex) mark(out.fragment);
    } else {
      if (section != Fragment) (out.vertex += line) += '\n';
      if (section != Vertex) (out.fragment += line) += '\n';
    }
    // For the last line end is text.size(), so this steps past it and ends the loop.
    start = end + 1;
  }
  return out;
}

// For the parts "Base" and "Fog" the body calls Base(); and then Fog();, so later parts see what
// earlier ones left in the globals.
std::string Main(const std::vector<std::string>& parts, bool fragment) {
  std::string main = "void main() {\n";
  // Colour attachment 1 is transparent black unless a part writes it, so a second attachment holds
  // only what materials meant to put there.
  if (fragment) main += "  OUTPUT_COLOR1 = vec4(0.0);\n";
  for (const auto& part : parts) main += "  " + part + "();\n";
  return main + "}\n";
}

}  // namespace

std::optional<ShaderSources> AssembleShaderSources(const material_text::MaterialDefinition& definition,
                                                   const material_text::MaterialDefine& define,
                                                   const PathResolver& resolver, std::string_view source,
                                                   const DeviceServices& services) {
  auto& log = *services.log;
  const std::string where = "material " + std::string(source) + " (" + define.name + "): ";
  if (define.vertex_parts.empty() || define.fragment_parts.empty()) {
    log.Error(where + "VERTEX_SHADER and FRAGMENT_SHADER must each name at least one part");
    return std::nullopt;
  }
  ShaderSources out{std::string(kVertexPrelude), std::string(kFragmentPrelude)};
  for (const auto& include : definition.includes) {
    // Without a resolver the include's name is used as the path; an empty path from either counts
    // as unresolved.
    std::string file = resolver ? resolver(include) : include;
    if (file.empty()) {
      log.Error(where + "include " + include + " cannot be resolved");
      return std::nullopt;
    }
    // Includes are what a material names: read through the file service's package rule.
    std::string error;
    auto bytes = services.files->ReadPackageFileBytes(
        file, "shader include of material " + std::string(source), kMaxReadBytes, error);
    if (!bytes) {
      log.Error(where + "include " + include + " cannot be read: " + error);
      return std::nullopt;
    }
    Sections sections = SplitShaderFile(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), include);
    out.vertex += sections.vertex;
    out.fragment += sections.fragment;
  }
  // main() comes last because GLSL needs the parts declared before they are called.
  out.vertex += Main(define.vertex_parts, false);
  out.fragment += Main(define.fragment_parts, true);
  return out;
}

}  // namespace glimmora::gpu
