// The easings of the photo-to-video template's tweens, by the Interpolation names of its line
// configurations: QuillMereEase(progress, kind) for kind 0 "Linear", 1 "QuadIn", 2 "QuadOut" and
// 3 "QuadInOut"; the progress is clamped to [0, 1].
#COMMON
float QuillMereEase(float t, int kind) {
  float p = clamp(t, 0.0, 1.0);
  if (kind == 1) return p * p;
  if (kind == 2) return p * (2.0 - p);
  if (kind == 3) return p < 0.5 ? 2.0 * p * p : -1.0 + (4.0 - 2.0 * p) * p;
  return p;
}
