// Fragment parts of the ripple package: up to three rings, ring i about UNIFORM_POINT[i] (texture
// coordinates) with radius UNIFORM_RADIUS[i] in relative screen units (the picture's width is 2),
// distances measured in those units across and down (UNIFORM_XYRATIO, height over width, makes the
// rings round). Within UNIFORM_WAVEWIDTH of its radius a ring moves the scene along its ray by
// 0.05 x UNIFORM_AMPFACTOR[i] x (1 - |d| / width) x sin(2 d x UNIFORM_DISFACTOR[i] + UNIFORM_TIME)
// texture units, d the distance past the radius; elsewhere the scene is unchanged.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform float UNIFORM_TIME;
uniform float UNIFORM_XYRATIO;
uniform vec2 UNIFORM_POINT[3];
uniform vec3 UNIFORM_RADIUS;
uniform float UNIFORM_WAVEWIDTH;
uniform vec3 UNIFORM_DISFACTOR;
uniform vec3 UNIFORM_AMPFACTOR;

void Ripple() {
  vec2 uv = VARYING_TEXCOORD0;
  vec2 moved = uv;
  float width = max(UNIFORM_WAVEWIDTH, 0.001);
  for (int i = 0; i < 3; ++i) {
    vec2 ray = uv - UNIFORM_POINT[i];
    ray.y *= UNIFORM_XYRATIO;
    float distance = 2.0 * length(ray);
    float d = distance - UNIFORM_RADIUS[i];
    if (abs(d) >= width || distance < 1e-5) continue;
    float wave = sin(2.0 * d * UNIFORM_DISFACTOR[i] + UNIFORM_TIME);
    vec2 along = normalize(vec2(ray.x, ray.y / max(UNIFORM_XYRATIO, 1e-5)));
    moved += along * 0.05 * UNIFORM_AMPFACTOR[i] * (1.0 - abs(d) / width) * wave;
  }
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, moved);
}
