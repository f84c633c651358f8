/*
 * Rewrites a render's vertex positions so that a mouth mesh follows detected face landmarks. The
 * mesh is a run of equal blocks, one per face, and both entry points share one mover that differs
 * in block size and in where the lip vertices come from. Each vertex index is mapped to a landmark
 * index, scaled to clip space and written back as a whole new position array.
 */
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/imageutility/image_utility.h"

namespace glimmora::imageutility {
namespace {

constexpr int kDesktopLipVertices = 20;  // landmarks 84-103 (from 0)
constexpr int kPhoneLipVertices = 64;    // extra landmarks 70-133 (from 0)
constexpr int kFirstDesktopLip = 84;
constexpr int kFirstPhoneLip = 70;

// The 28 points around the mouth, after the lip vertices: the jaw, the lower nose edge, the nose sides.
int SurroundingLandmark(int s) {
  // Three landmark runs are joined: s 0-20 gives 6-26, s 21-25 gives 47-51, and s 26-27 gives
  // 82-83.
  if (s < 21) return 6 + s;
  if (s < 26) return 47 + (s - 21);
  return 82 + (s - 26);
}

bool Fail(const std::string& text) {
  corelib::LogError("[ImageUtility] " + text);
  return false;
}

// Whether every point of a block is detected (no negative coordinate).
bool Detected(std::span<const maths::vector2> block) {
  // Written as a negated "both are at least 0" so that a NaN coordinate also counts as not
  // detected.
  for (const maths::vector2& p : block)
    if (!(p.x >= 0.0f && p.y >= 0.0f)) return false;
  return true;
}

bool MoveVertices(const char* call, tamrixcore::RenderComponent& render, int block,
                  std::span<const maths::vector2> landmarks, std::span<const maths::vector2> extra,
                  bool useExtra, const maths::vector2& scale) {
  const tamrixcore::VertexStreamPtr stream = render.GetVertexStream();
  const auto* positions = stream ? stream->Find(tamrixcore::ATTRIBUTE_POSITION) : nullptr;
  if (!positions) return Fail(std::string(call) + ": the render has no vertex positions");
  const std::size_t count = stream->GetVertexCount();
  // The block count stands for the number of faces the mesh can show, so a partial block would
  // leave vertices without a landmark.
  if (count == 0 || count % block != 0)
    return Fail(std::string(call) + ": " + std::to_string(count) + " vertices are not whole blocks of " +
                std::to_string(block));
  const int components = positions->components;
  std::vector<float> values(positions->data);
  // Pads short data with zeros, so the writes below stay inside the array for all `count`
  // vertices.
  values.resize(count * components, 0.0f);
  const std::size_t faces = count / block;
  for (std::size_t f = 0; f < faces; ++f) {
    // A face gets its full set of landmarks or an empty span, never a partial one.
    const std::span<const maths::vector2> face = (f + 1) * kLandmarks <= landmarks.size()
                                                     ? landmarks.subspan(f * kLandmarks, kLandmarks)
                                                     : std::span<const maths::vector2>();
    const std::span<const maths::vector2> faceExtra =
        (f + 1) * kExtraLandmarks <= extra.size() ? extra.subspan(f * kExtraLandmarks, kExtraLandmarks)
                                                  : std::span<const maths::vector2>();
    // On the phone path a single negative coordinate among the extra points hides the whole face.
    const bool present = !face.empty() && (!useExtra || (!faceExtra.empty() && Detected(faceExtra)));
    for (int v = 0; v < block; ++v) {
      float* out = values.data() + (f * block + v) * components;
      // Vertices of an absent face all land on the same zero point, so its triangles have no area
      // and draw nothing.
      float place[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      if (present) {
        const VertexSource source = useExtra ? PhoneVertexSource(v) : DesktopVertexSource(v);
        const maths::vector2 p = source.extra ? faceExtra[source.index] : face[source.index];
        // With a scale of 2 / width, x = 0 goes to -1 and x = width to 1; y is flipped because
        // landmarks count downwards.
        place[0] = p.x * scale.x - 1.0f;
        place[1] = 1.0f - p.y * scale.y;
        place[3] = 1.0f;
      }
      for (int c = 0; c < components; ++c) out[c] = place[c];
    }
  }
  stream->SetAttributeData(tamrixcore::ATTRIBUTE_POSITION, std::move(values));
  render.ChangeVertexBuffer(stream);
  return true;
}

}  // namespace

VertexSource DesktopVertexSource(int v) {
  if (v < kDesktopLipVertices) return {false, kFirstDesktopLip + v};
  return {false, SurroundingLandmark(v - kDesktopLipVertices)};
}

VertexSource PhoneVertexSource(int v) {
  if (v < kPhoneLipVertices) return {true, kFirstPhoneLip + v};
  return {false, SurroundingLandmark(v - kPhoneLipVertices)};
}

bool ImageUtility::LipsVertex(tamrixcore::RenderComponent& render, std::span<const maths::vector2> landmarks,
                              const maths::vector2& scale) {
  return MoveVertices("LipsVertex", render, kDesktopBlock, landmarks, {}, false, scale);
}

bool ImageUtility::LipsVertexPhone(tamrixcore::RenderComponent& render,
                                   std::span<const maths::vector2> landmarks,
                                   std::span<const maths::vector2> extraLandmarks,
                                   const maths::vector2& scale) {
  return MoveVertices("LipsVertexPhone", render, kPhoneBlock, landmarks, extraLandmarks, true, scale);
}

}  // namespace glimmora::imageutility
