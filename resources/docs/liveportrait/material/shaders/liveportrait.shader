// The live portrait's face mesh.
//
// Vertex: p is the fitted point, f the projection flag (ATTRIBUTE_COLOR0.x):
//   gl_Position = PROJECTION * mix(p, MODELVIEW * p, f)
// so the face follows the model's pose and the frame ring (f = 0) stays on the photo's frame.
//
// Fragment: the photo at the vertex's texture coordinate. With ENABLE_WRINKLE 1, each anchor pair
// (a centre and its far point: head and forehead centres, a face centre and its mouth corner) gives
// a squeeze s = clamp(1 - |current pair| / |fitted pair|, 0, 1): how far the pair has drawn together.
// The wrinkle amount a = clamp(4 * (FOREHEAD_FACTOR * s_forehead * forehead mask
//                                  + DECREE_FACTOR * (s_left * left mask + s_right * right mask)), 0, 1)
// and the colour is multiplied by mix(1, 2 * wrinkle map, a): the map's mid grey (0.5) is flat skin,
// darker lines deepen, lighter ones lift. The masks are read from their red channel.
#VERTEX
uniform mat4 PROJECTION;
uniform mat4 MODELVIEW;

void LivePortraitVertex() {
  vec4 fitted = vec4(ATTRIBUTE_POSITION, 1.0);
  float flag = clamp(ATTRIBUTE_COLOR0.x, 0.0, 1.0);
  gl_Position = PROJECTION * mix(fitted, MODELVIEW * fitted, flag);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(flag, 0.0, 0.0, 1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform sampler2D TEXTURE_WRINKLE;
uniform sampler2D TEXTURE_FOREHEAD_MASK;
uniform sampler2D TEXTURE_LDECREE_MASK;
uniform sampler2D TEXTURE_RDECREE_MASK;
uniform vec3 ORIGIN_FOREHEAD_CENTER[2];
uniform vec3 CUR_FOREHEAD_CENTER[2];
uniform vec3 ORIGIN_LMOUTH_CORNER[2];
uniform vec3 CUR_LMOUTH_CORNER[2];
uniform vec3 ORIGIN_RMOUTH_CORNER[2];
uniform vec3 CUR_RMOUTH_CORNER[2];
uniform float ENABLE_WRINKLE;
uniform float FOREHEAD_FACTOR;
uniform float DECREE_FACTOR;

float PortraitSqueeze(vec3 fittedA, vec3 fittedB, vec3 currentA, vec3 currentB) {
  float rest = distance(fittedA, fittedB);
  if (rest <= 0.0) return 0.0;
  return clamp(1.0 - distance(currentA, currentB) / rest, 0.0, 1.0);
}

void LivePortraitFragment() {
  vec2 uv = VARYING_TEXCOORD0;
  vec4 colour = texture(TEXTURE_DIFFUSE, uv);
  if (ENABLE_WRINKLE > 0.5) {
    float forehead = PortraitSqueeze(ORIGIN_FOREHEAD_CENTER[0], ORIGIN_FOREHEAD_CENTER[1],
                                     CUR_FOREHEAD_CENTER[0], CUR_FOREHEAD_CENTER[1]);
    float left = PortraitSqueeze(ORIGIN_LMOUTH_CORNER[0], ORIGIN_LMOUTH_CORNER[1], CUR_LMOUTH_CORNER[0],
                                 CUR_LMOUTH_CORNER[1]);
    float right = PortraitSqueeze(ORIGIN_RMOUTH_CORNER[0], ORIGIN_RMOUTH_CORNER[1], CUR_RMOUTH_CORNER[0],
                                  CUR_RMOUTH_CORNER[1]);
    float amount = FOREHEAD_FACTOR * forehead * texture(TEXTURE_FOREHEAD_MASK, uv).r +
                   DECREE_FACTOR * (left * texture(TEXTURE_LDECREE_MASK, uv).r +
                                    right * texture(TEXTURE_RDECREE_MASK, uv).r);
    amount = clamp(4.0 * amount, 0.0, 1.0);
    colour.rgb *= mix(vec3(1.0), 2.0 * texture(TEXTURE_WRINKLE, uv).rgb, amount);
  }
  FRAGMENT_COLOR = vec4(colour.rgb, 1.0);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
