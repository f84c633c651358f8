// Fragment parts of the contour extraction. Every pass reads a mask in the red channel of
// TEXTURE_DIFFUSE (the band pass reads two) and writes its result to all four channels, except the
// horizontal dilation, which hands the vertical one a distance in green. INPUTSIZE is the working
// size in texels; DILATE_STEP counts working texels, ERODE_STEP tenths of one.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_DIFFUSE_IN;
uniform sampler2D TEXTURE_DIFFUSE_OUT;
uniform vec2 GAUSSIAN_STEP;
uniform float FLAG;
uniform vec2 ERODE_STEP;
uniform vec2 DILATE_STEP;
uniform vec2 INPUTSIZE;
uniform float WIDTH;

// The farthest a dilation or erosion pass looks, in texels on each side.
const int CONTOUR_MAX_REACH = 64;

float ContourMask(vec2 uv) {
  return texture(TEXTURE_DIFFUSE, uv).r;
}

// A one-dimensional Gaussian along GAUSSIAN_STEP: FLAG >= 0 smooths with the five binomial taps
// (1 4 6 4 1) / 16, FLAG < 0 feathers with nine taps of sigma 2 steps.
void ContourGaussian() {
  vec2 uv = VARYING_TEXCOORD0;
  float sum = 0.0;
  float weights = 0.0;
  if (FLAG < 0.0) {
    for (int k = -4; k <= 4; ++k) {
      float w = exp(-float(k * k) / 8.0);
      sum += w * ContourMask(uv + GAUSSIAN_STEP * float(k));
      weights += w;
    }
  } else {
    float binomial[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
    for (int k = -2; k <= 2; ++k) {
      float w = binomial[k + 2];
      sum += w * ContourMask(uv + GAUSSIAN_STEP * float(k));
      weights += w;
    }
  }
  FRAGMENT_COLOR = vec4(sum / weights);
}

// The two mask smoothings between the blurs: a steep smooth step that drops faint specks and fills
// faint holes, then the gentle one m^2 (3 - 2 m). Both keep half coverage where it is.
void ContourSmooth1() {
  FRAGMENT_COLOR = vec4(smoothstep(0.15, 0.85, ContourMask(VARYING_TEXCOORD0)));
}

void ContourSmooth2() {
  FRAGMENT_COLOR = vec4(smoothstep(0.0, 1.0, ContourMask(VARYING_TEXCOORD0)));
}

int ContourReach(float radius) {
  return min(int(ceil(radius)) + 1, CONTOUR_MAX_REACH);
}

// The distance from uv along +-`texel` to the nearest place where the mask (red) crosses half
// coverage, found between neighbouring texels by linear interpolation; 1e4 when none lies within
// `reach` texels.
float ContourCrossing(vec2 uv, vec2 texel, int reach) {
  float nearest = 1.0e4;
  for (int s = -1; s <= 1; s += 2) {
    float here = ContourMask(uv);
    for (int k = 0; k <= reach; ++k) {
      float next = ContourMask(uv + texel * float(s * (k + 1)));
      if ((here >= 0.5) != (next >= 0.5)) {
        nearest = min(nearest, float(k) + (here - 0.5) / (here - next));
        break;
      }
      here = next;
    }
  }
  return nearest;
}

// Circular dilation by r = |DILATE_STEP.x| texels, horizontal half: green holds h, the horizontal
// distance to the mask's half-coverage edge for a texel outside the mask (-0.5 inside), stored as
// (h + 0.5) / (reach + 1.5); red keeps the mask for the vertical half.
void ContourDilateX() {
  vec2 uv = VARYING_TEXCOORD0;
  int reach = ContourReach(abs(DILATE_STEP.x));
  float m = ContourMask(uv);
  float h = m >= 0.5 ? -0.5 : min(ContourCrossing(uv, vec2(1.0 / INPUTSIZE.x, 0.0), reach), float(reach) + 1.0);
  FRAGMENT_COLOR = vec4(m, (h + 0.5) / (float(reach) + 1.5), 0.0, 1.0);
}

// The vertical half: the distance d to the edge, the least of the vertical distance along the
// column (from red) and sqrt(h^2 + k^2) over the rows k within reach that lie outside the mask (h
// from the horizontal half); negative inside the mask. The dilated mask is clamp(r + 0.5 - d, 0, 1),
// so its half coverage lies r texels beyond the mask's.
void ContourDilateY() {
  vec2 uv = VARYING_TEXCOORD0;
  float radius = abs(DILATE_STEP.y);
  int reach = ContourReach(radius);
  float scale = float(reach) + 1.5;
  vec2 texel = vec2(0.0, 1.0 / INPUTSIZE.y);
  float across = ContourCrossing(uv, texel, reach);
  float d;
  if (ContourMask(uv) >= 0.5) {
    d = -min(across, 0.5);
  } else {
    d = min(across, texture(TEXTURE_DIFFUSE, uv).g * scale - 0.5);
    for (int k = 1; k <= reach; ++k) {
      for (int s = -1; s <= 1; s += 2) {
        float h = texture(TEXTURE_DIFFUSE, uv + texel * float(k * s)).g * scale - 0.5;
        if (h >= 0.0) d = min(d, sqrt(h * h + float(k * k)));
      }
    }
  }
  FRAGMENT_COLOR = vec4(clamp(radius + 0.5 - d, 0.0, 1.0));
}

// One-dimensional erosion along ERODE_STEP by |ERODE_STEP| / 10 texels: s, the distance to the
// mask's half-coverage edge along that line (negative outside), gives clamp(s - r + 0.5, 0, 1).
void ContourErode() {
  vec2 uv = VARYING_TEXCOORD0;
  float radius = length(ERODE_STEP) / 10.0;
  vec2 along = radius > 0.0 ? normalize(ERODE_STEP) : vec2(1.0, 0.0);
  float across = ContourCrossing(uv, along / INPUTSIZE, ContourReach(radius));
  float s = ContourMask(uv) >= 0.5 ? across : -across;
  FRAGMENT_COLOR = vec4(clamp(s - radius + 0.5, 0.0, 1.0));
}

// The band between the inner boundary (TEXTURE_DIFFUSE_IN) and the outer one (TEXTURE_DIFFUSE_OUT):
// |outer - inner|.
void ContourExtract() {
  float inner = texture(TEXTURE_DIFFUSE_IN, VARYING_TEXCOORD0).r;
  float outer = texture(TEXTURE_DIFFUSE_OUT, VARYING_TEXCOORD0).r;
  FRAGMENT_COLOR = vec4(clamp(abs(outer - inner), 0.0, 1.0));
}

// One-dimensional glow: a Gaussian of sigma WIDTH / 2 steps over the taps within WIDTH steps of
// GAUSSIAN_STEP (at most 16), never darker than the texel itself.
void ContourGlow() {
  vec2 uv = VARYING_TEXCOORD0;
  int reach = clamp(int(WIDTH + 0.5), 0, 16);
  float sigma = max(WIDTH, 1.0) * 0.5;
  float sum = 0.0;
  float weights = 0.0;
  for (int k = -reach; k <= reach; ++k) {
    float w = exp(-float(k * k) / (2.0 * sigma * sigma));
    sum += w * ContourMask(uv + GAUSSIAN_STEP * float(k));
    weights += w;
  }
  FRAGMENT_COLOR = vec4(max(ContourMask(uv), sum / weights));
}

// The mask texture as it is (the contour's mask pass).
uniform sampler2D TEXTURE_MASK;

void ContourAlphaMask() {
  FRAGMENT_COLOR = texture(TEXTURE_MASK, VARYING_TEXCOORD0);
}
