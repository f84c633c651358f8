/*
 * Translates the description of a video frame into what is needed to draw it: a material path, a
 * colour offset with its matrix, and a matrix for rotation and mirroring. The three public
 * functions are independent and keep no state. Unsupported colour combinations come back as an
 * empty optional, while the material choice falls back to a default name.
 */
#include "render/nodes/video_frame_colour.h"

namespace glimmora::render {

using namespace videoprocess;

namespace {

// Rows of the conversion to red, green and blue from (Y, Cb, Cr).
struct YuvCoefficients {
  // The two green factors are stored as positive numbers and negated when the matrix rows are
  // built.
  float luma, crToR, cbToG, crToG, cbToB;
  float lumaOffset;
};

std::optional<YuvCoefficients> CoefficientsOf(ColorStandard standard, ColorRange range) {
  if (standard == BT_601 && range == FULL_RANGE)
    return YuvCoefficients{1.0f, 1.402f, 0.344f, 0.714f, 1.772f, 0.0f};
  if (standard == BT_601 && range == VIDEO_RANGE)
    return YuvCoefficients{1.164f, 1.596f, 0.392f, 0.813f, 2.017f, -16.0f / 255.0f};
  if (standard == BT_709 && range == FULL_RANGE)
    return YuvCoefficients{1.0f, 1.5748f, 0.1873f, 0.4681f, 1.8556f, 0.0f};
  if (standard == BT_709 && range == VIDEO_RANGE)
    return YuvCoefficients{1.1644f, 1.7927f, 0.2132f, 0.5329f, 2.1124f, -16.0f / 255.0f};
  return std::nullopt;
}

// The matrix whose rows are given.
maths::Matrix33 FromRows(const maths::vector3& r, const maths::vector3& g, const maths::vector3& b) {
  // The matrix constructor takes columns, so the transpose turns the three vectors into rows.
  return glm::transpose(maths::Matrix33(r, g, b));
}

// An identity matrix with two axes swapped: Exchange(0, 2) turns (r, g, b) into (b, g, r).
maths::Matrix33 Exchange(int a, int b) {
  maths::Matrix33 p(1.0f);
  p[a][a] = p[b][b] = 0.0f;
  p[a][b] = p[b][a] = 1.0f;
  return p;
}

bool IsYuv(PixelFormat f) {
  return f == PF_I420 || f == PF_I420SP || f == PF_I444;
}

}  // namespace

std::string VideoFrameMaterial(PixelFormat format, bool withAlpha) {
  // The default serves PF_RGB and unlisted formats. withAlpha matters only for the YUV formats.
  const char* name = "r_g_b.material";
  switch (format) {
    case PF_I420:
    case PF_I444:
      name = withAlpha ? "y_cr_cb_a.material" : "y_cr_cb.material";
      break;
    case PF_I420SP:
      name = withAlpha ? "y_cr_cb_sp_a.material" : "y_cr_cb_sp.material";
      break;
    case PF_RGBA:
      name = "r_g_b_a.material";
      break;
    case PF_GRAY:
      name = "gray.material";
      break;
    default:
      break;
  }
  return std::string(kVideoFrameMaterialFolder) + name;
}

std::optional<VideoColour> ColorOffsetAndMatrix(const FrameParam& param) {
  const PixelFormat format = param.GetPixelFormat();
  if (format == PF_RGB || format == PF_RGBA)
    return VideoColour{maths::vector3(0.0f),
                       param.GetRBOrder() == RB_BGR ? Exchange(0, 2) : maths::Matrix33(1.0f)};
  if (format == PF_GRAY) return VideoColour{};
  if (!IsYuv(format)) return std::nullopt;
  const std::optional<YuvCoefficients> k = CoefficientsOf(param.GetColorMatrix(), param.GetColorRange());
  if (!k) return std::nullopt;
  VideoColour colour;
  // The offset is meant to be added before the matrix is applied. In video range BT.601, luma
  // 16/255 becomes 0 and 235/255 becomes 219/255 * 1.164, about 1. Chroma is centred on zero by
  // the -0.5.
  colour.offset = maths::vector3(k->lumaOffset, -0.5f, -0.5f);
  colour.matrix =
      FromRows({k->luma, 0.0f, k->crToR}, {k->luma, -k->cbToG, -k->crToG}, {k->luma, k->cbToB, 0.0f});
  // Multiplying on the right swaps the two chroma inputs before the conversion. The offset needs
  // no swap, since both chroma offsets are equal.
  if (param.GetUVOrder() == UV_YVU) colour.matrix = colour.matrix * Exchange(1, 2);
  return colour;
}

maths::Matrix44 VideoMatrix(Rotation rotation, Flip flip) {
  using maths::vector4;
  // The vectors are columns, so each one is the image of an axis: ROTATE_90 sends (1, 0) to (0,
  // 1). Values without a match leave the identity.
  const vector4 z(0, 0, 1, 0), w(0, 0, 0, 1);
  maths::Matrix44 rot(1.0f), mirror(1.0f);
  if (rotation == ROTATE_90) rot = maths::Matrix44(vector4(0, 1, 0, 0), vector4(-1, 0, 0, 0), z, w);
  if (rotation == ROTATE_180) rot = maths::Matrix44(vector4(-1, 0, 0, 0), vector4(0, -1, 0, 0), z, w);
  if (rotation == ROTATE_270) rot = maths::Matrix44(vector4(0, -1, 0, 0), vector4(1, 0, 0, 0), z, w);
  if (flip == FLIP_HORZ) mirror = maths::Matrix44(vector4(-1, 0, 0, 0), vector4(0, 1, 0, 0), z, w);
  if (flip == FLIP_VERT) mirror = maths::Matrix44(vector4(1, 0, 0, 0), vector4(0, -1, 0, 0), z, w);
  // Rotation applies first, then the mirror. With ROTATE_90 and FLIP_HORZ, (0, 1) goes to (-1, 0)
  // and then to (1, 0); the reverse order would give (-1, 0).
  return mirror * rot;
}

}  // namespace glimmora::render
