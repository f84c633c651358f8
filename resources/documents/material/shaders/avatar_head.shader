// The avatar head's parts, lit by the scene's lights (SCENE_LIGHT_DIRECTION, SCENE_LIGHT_COLOR,
// SCENE_AMBIENT_COLOR, handed over by the engine for the camera's scene), with a tangent-space normal
// map (TEXTURE_BUMP) and a reflection of the sky box (SKY_BOX, a cube map) scaled by ENV_SCALE:
//
//   colour = diffuse * (ambient + light * max(dot(n, l), 0)) + ENV_SCALE * sky(reflect(v, n))
//
// diffuse is TEXTURE_DIFFUSE times the vertex colour, n the surface normal (bent by the normal map:
// its red along the texture's u, green along v, blue out of the surface; a black texel, as a map not
// bound samples, leaves the normal), l the direction towards the light and v the direction from the
// camera (CAMERA_POSITION) to the surface. The cube's faces: +x right, +y top, +z front.
#VERTEX
out vec3 VARYING_HEAD_NORMAL;
out vec3 VARYING_HEAD_WORLD;

void TransformHead() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
  VARYING_HEAD_NORMAL = mat3(MATRIX_WORLD) * ATTRIBUTE_NORMAL;
  VARYING_HEAD_WORLD = (MATRIX_WORLD * vec4(ATTRIBUTE_POSITION, 1.0)).xyz;
}

#FRAGMENT
in vec3 VARYING_HEAD_NORMAL;
in vec3 VARYING_HEAD_WORLD;
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_BUMP;
uniform samplerCube SKY_BOX;
uniform float ENV_SCALE;
uniform vec3 SCENE_LIGHT_DIRECTION;
uniform vec3 SCENE_LIGHT_COLOR;
uniform vec3 SCENE_AMBIENT_COLOR;
uniform vec3 CAMERA_POSITION;

vec3 headNormal = vec3(0.0, 0.0, 1.0);

// The surface normal, bent by the normal map in the frame of the texture's u and v on the surface
// (found from the screen-space changes of position and texture coordinates).
void HeadNormal() {
  vec3 dpx = dFdx(VARYING_HEAD_WORLD), dpy = dFdy(VARYING_HEAD_WORLD);
  vec2 dtx = dFdx(VARYING_TEXCOORD0), dty = dFdy(VARYING_TEXCOORD0);
  vec3 n = normalize(VARYING_HEAD_NORMAL);
  if (!gl_FrontFacing) n = -n;
  headNormal = n;
  vec3 bump = texture(TEXTURE_BUMP, VARYING_TEXCOORD0).rgb;
  if (max(bump.r, max(bump.g, bump.b)) < 0.004) return;
  vec3 py = cross(dpy, n), px = cross(n, dpx);
  vec3 tu = py * dtx.x + px * dty.x;
  vec3 tv = py * dtx.y + px * dty.y;
  float scale = max(dot(tu, tu), dot(tv, tv));
  if (scale <= 0.0) return;
  scale = inversesqrt(scale);
  vec3 t = bump * 2.0 - 1.0;
  headNormal = normalize(tu * scale * t.x + tv * scale * t.y + n * t.z);
}

void HeadLit() {
  vec4 base = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * VARYING_COLOR0;
  vec3 l = normalize(SCENE_LIGHT_DIRECTION);
  vec3 light = SCENE_AMBIENT_COLOR + SCENE_LIGHT_COLOR * max(dot(headNormal, l), 0.0);
  FRAGMENT_COLOR = vec4(base.rgb * light, base.a);
}

void HeadReflection() {
  vec3 v = normalize(VARYING_HEAD_WORLD - CAMERA_POSITION);
  vec3 sky = texture(SKY_BOX, reflect(v, headNormal)).rgb;
  FRAGMENT_COLOR.rgb += ENV_SCALE * sky;
}
