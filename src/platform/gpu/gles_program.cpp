/*
 * Turns shader sources into a linked GL program with a table of its active uniforms, and writes
 * values through that table. BuildGlProgram compiles, links and records the location, type, array
 * size and texture unit of the uniforms outside blocks. Fits then decides whether a value suits a
 * uniform, and SetUniform relies on that answer without checking again. SetUniform writes to
 * whichever program is bound, so the one the UniformInfo came from must be in use.
 */
#include "platform/gpu/gles_program.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <span>
#include <vector>

namespace glimmora::gpu {
namespace {

// Counts in whole four-component vectors, so a lone float costs as much as a vec4. A mat4[10]
// costs 4 * 10 = 40; samplers cost none.
int UniformVectorsOf(const UniformInfo& info) {
  if (IsSampler(info.type)) return 0;
  const int rows = info.type == GL_FLOAT_MAT3 ? 3 : info.type == GL_FLOAT_MAT4 ? 4 : 1;
  return rows * info.size;
}

// The whole array is written, so that the elements a shorter value leaves out read zero rather than
// what an earlier draw left there.
void SetUniformArray(const UniformInfo& info, const maths::AnyVectorArray& array) {
  const int components = maths::ComponentsOf(array);
  std::span<const float> floats = maths::FloatsOf(array);
  // Declared outside the branch because floats may point into it until the GL call has read it.
  std::vector<float> padded;
  // GL reads info.size elements whatever the array holds, so a short one would be read past its
  // end. Two elements for a vec3[4] give 12 floats: six copied, six left zero.
  if (maths::SizeOf(array) < info.size) {
    padded.assign(static_cast<std::size_t>(info.size) * static_cast<std::size_t>(components), 0.0f);
    std::copy(floats.begin(), floats.end(), padded.begin());
    floats = padded;
  }
  if (components == 2) glUniform2fv(info.location, info.size, floats.data());
  if (components == 3) glUniform3fv(info.location, info.size, floats.data());
  if (components == 4) glUniform4fv(info.location, info.size, floats.data());
}

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing null and is 0 when there is no log. One byte at least keeps the
  // buffer usable, and the loop below strips what is padding.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns a shader the caller must delete, or 0 with error filled in.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// The one list of sampler types: it decides which uniforms get a texture unit, cost no vectors and
// accept a TextureHandle, so a new sampler kind has to be added here.
bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_3D || type == GL_SAMPLER_CUBE ||
         type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_2D_ARRAY || type == GL_INT_SAMPLER_2D ||
         type == GL_UNSIGNED_INT_SAMPLER_2D;
}

std::optional<GlProgram> BuildGlProgram(const ShaderSources& sources, std::string& error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, sources.vertex, error);
  if (!vertex) return std::nullopt;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, sources.fragment, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return std::nullopt;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return std::nullopt;
  }
  GlProgram out;
  out.id = program;
  GLint count = 0, max_length = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &max_length);
  std::vector<char> name(static_cast<size_t>(std::max(max_length, 1)));
  int next_unit = 0;
  // glUniform1i writes to the program in use, so it has to be bound while the samplers get their
  // units.
  glUseProgram(program);
  for (GLint i = 0; i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    GLsizei length = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), max_length, &length, &size, &type, name.data());
    std::string uniform(name.data(), static_cast<size_t>(length));
    // GL lists an array under its first element, "weights[0]"; without the suffix it is found by
    // its plain name, "weights".
    if (uniform.ends_with("[0]")) uniform.resize(uniform.size() - 3);
    UniformInfo info;
    info.location = glGetUniformLocation(program, uniform.c_str());
    info.type = type;
    info.size = std::max<GLint>(size, 1);
    if (info.location < 0) continue;  // a member of a uniform block
    out.uniform_vectors += UniformVectorsOf(info);
    if (IsSampler(type)) {
      // Units are dealt out from 0 in the order GL lists the samplers. The program keeps the
      // number, so it need not be set again for a draw.
      info.unit = next_unit++;
      glUniform1i(info.location, info.unit);
    }
    out.uniforms.emplace(std::move(uniform), info);
  }
  // No program stays bound and an earlier binding is not restored, so one must be bound before
  // SetUniform.
  glUseProgram(0);
  return out;
}

bool Fits(const UniformInfo& info, const UniformValue& value) {
  if (const auto* array = std::get_if<VectorArrayPtr>(&value)) {
    if (!*array) return false;
    // 0 marks a type that is no float vector. For a vec4[30] uniform, arrays of up to 30
    // four-component elements pass and 31 are refused.
    const int components = info.type == GL_FLOAT_VEC2   ? 2
                           : info.type == GL_FLOAT_VEC3 ? 3
                           : info.type == GL_FLOAT_VEC4 ? 4
                                                        : 0;
    return components == maths::ComponentsOf(**array) && maths::SizeOf(**array) <= info.size;
  }
  switch (info.type) {
    case GL_FLOAT:
    case GL_INT:
    case GL_BOOL:
    case GL_UNSIGNED_INT:
      return std::holds_alternative<float>(value) || std::holds_alternative<int>(value);
    case GL_FLOAT_VEC2:
      return std::holds_alternative<maths::vector2>(value);
    case GL_FLOAT_VEC3:
      return std::holds_alternative<maths::vector3>(value);
    case GL_FLOAT_VEC4:
      return std::holds_alternative<maths::vector4>(value);
    case GL_FLOAT_MAT3:
      return std::holds_alternative<maths::Matrix33>(value);
    case GL_FLOAT_MAT4:
      return std::holds_alternative<maths::Matrix44>(value);
    default:
      return IsSampler(info.type) && std::holds_alternative<TextureHandle>(value);
  }
}

std::string UniformTypeText(const UniformInfo& info) {
  std::string text = GlTypeName(info.type);
  if (info.size > 1) text += "[" + std::to_string(info.size) + "]";
  return text;
}

const char* GlTypeName(GLenum type) {
  switch (type) {
    case GL_FLOAT:
      return "float";
    case GL_INT:
      return "int";
    case GL_BOOL:
      return "bool";
    case GL_UNSIGNED_INT:
      return "uint";
    case GL_FLOAT_VEC2:
      return "vec2";
    case GL_FLOAT_VEC3:
      return "vec3";
    case GL_FLOAT_VEC4:
      return "vec4";
    case GL_FLOAT_MAT3:
      return "mat3";
    case GL_FLOAT_MAT4:
      return "mat4";
    default:
      return IsSampler(type) ? "sampler" : "unsupported type";
  }
}

void SetUniform(const UniformInfo& info, const UniformValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The GL call follows the uniform's type, not the value's, since glUniform1f on an int
        // uniform is an error. A float 2.7 for an int uniform arrives as 2.
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
          if (info.type == GL_FLOAT)
            glUniform1f(info.location, static_cast<float>(v));
          else if (info.type == GL_UNSIGNED_INT)
            glUniform1ui(info.location, static_cast<GLuint>(v));
          else
            glUniform1i(info.location, static_cast<GLint>(v));
        } else if constexpr (std::is_same_v<T, maths::vector2>) {
          glUniform2fv(info.location, 1, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, maths::vector3>) {
          glUniform3fv(info.location, 1, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, maths::vector4>) {
          glUniform4fv(info.location, 1, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, maths::Matrix33>) {
          // glm stores matrices by column, as GL expects, so nothing is transposed.
          glUniformMatrix3fv(info.location, 1, GL_FALSE, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, maths::Matrix44>) {
          glUniformMatrix4fv(info.location, 1, GL_FALSE, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, VectorArrayPtr>) {
          // Fits refuses a null pointer, which is why it has to be asked before this dereference.
          SetUniformArray(info, *v);
        }
      },
      value);
}

}  // namespace glimmora::gpu
