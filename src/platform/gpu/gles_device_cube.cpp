// Cube textures of the GLES device: six square faces of one size and format, uploaded in GL's face
// order (+x, -x, +y, -y, +z, -z), rows top-down as every picture.
#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include "platform/corelib/log.h"
#include "platform/gpu/gles_device_state.h"

namespace glimmora::gpu {
namespace {

// The three values glTexImage2D takes for one pixel format: how GL stores the texels, then the
// layout and the component type of the bytes handed in.
struct CubeFormat {
  GLenum internal = 0;
  GLenum format = 0;
  GLenum type = 0;
};

// Cubes hold 8-bit colour or half floats (a sky box's pictures, or a lighting probe).
std::optional<CubeFormat> CubeFormatOf(PixelFormat format) {
  switch (format) {
    case PixelFormat::Auto:
    case PixelFormat::RGBA8:
      return CubeFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case PixelFormat::RGB8:
      return CubeFormat{GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case PixelFormat::RGBA16F:
      return CubeFormat{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    default:
      return std::nullopt;
  }
}

// Auto counts as RGBA8, so one cube may mix Auto and RGBA8 faces, and a cube's record holds a
// concrete format to compare later levels with.
PixelFormat Plain(PixelFormat format) {
  return format == PixelFormat::Auto ? PixelFormat::RGBA8 : format;
}

// The fault of the faces, or "".
std::string CheckFaces(const CubeFaces& faces) {
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const TextureBuffer& face = faces[i];
    const std::string which = "face " + std::to_string(i);
    if (std::string fault = CheckBuffer(face); !fault.empty()) return which + ": " + fault;
    if (face.width != face.height) return which + " is not square";
    // The face is known to be square here, so comparing widths compares sizes; face 0 passes
    // against itself.
    if (face.width != faces[0].width || Plain(face.format) != Plain(faces[0].format))
      return which + " is not of the size and format of face 0";
  }
  // One check does for the whole cube, as the faces share face 0's format by now. Callers
  // dereference CubeFormatOf without a test because of it.
  if (!CubeFormatOf(Plain(faces[0].format))) return "the pixel format cannot make a cube";
  return "";
}

}  // namespace

// The faces are checked before a GL name is made, so a refusal has nothing to free and answers an
// empty handle.
TextureHandle GlesDevice::CreateCubeTexture(const CubeFaces& faces, const Sampling& sampling) {
  if (std::string fault = CheckFaces(faces); !fault.empty()) {
    state_->Log().Error("cube texture: " + fault);
    return {};
  }
  const CubeFormat gl = *CubeFormatOf(Plain(faces[0].format));
  TextureRecord record;
  record.cube = true;
  record.width = record.height = faces[0].width;
  record.format = Plain(faces[0].format);
  // The record keeps the sampling as it was asked for; GL gets what Usable makes of it.
  record.sampling = sampling;
  glGenTextures(1, &record.id);
  ApplySampling(record.id, state_->Usable(sampling), GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, record.id);
  // Rows are read as tightly packed: an RGB8 row 3 pixels wide is 9 bytes, where GL's default
  // alignment of 4 would step 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (std::size_t i = 0; i < faces.size(); ++i)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, static_cast<GLint>(gl.internal),
                 faces[i].width, faces[i].height, 0, gl.format, gl.type, faces[i].Bytes().data());
  // Has to follow the upload of all six faces, since GL builds the smaller levels from a complete
  // level 0.
  if (UsesMipmaps(sampling.min_filter)) glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  TextureHandle handle{state_->Next()};
  state_->textures.emplace(handle.id, std::move(record));
  return handle;
}

bool GlesDevice::SetCubeLevel(TextureHandle cube, int level, const CubeFaces& faces) {
  const TextureRecord* record = state_->Texture(cube);
  // The record is tested before its fields are used, and the bound of 30 keeps the shift below
  // within an int's width. Level 0 is filled by CreateCubeTexture.
  std::string fault = !record || !record->cube  ? "not a cube texture"
                      : level < 1 || level > 30 ? "no such level"
                                                : CheckFaces(faces);
  // A cube 256 wide takes faces 32 wide at level 3 (256 >> 3); the max stops the side at 1 where
  // the shift would give 0.
  if (fault.empty() &&
      (faces[0].width != std::max(1, record->width >> level) || Plain(faces[0].format) != record->format))
    fault = "the faces are not of the level's size and the cube's format";
  if (!fault.empty()) {
    state_->Log().Error("cube texture level " + std::to_string(level) + ": " + fault);
    return false;
  }
  const CubeFormat gl = *CubeFormatOf(record->format);
  glBindTexture(GL_TEXTURE_CUBE_MAP, record->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (std::size_t i = 0; i < faces.size(); ++i)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), level,
                 static_cast<GLint>(gl.internal), faces[i].width, faces[i].height, 0, gl.format, gl.type,
                 faces[i].Bytes().data());
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  return true;
}

}  // namespace glimmora::gpu
