// The mouth meshes, lit per vertex by one directional light in eye space:
//   e = MODELVIEW * p, n = normalize((INVMODELVIEW * (normal, 0)).xyz), or (0, 0, 1) with ENABLENORMAL 0
//   l = normalize(LIGHTPOSN.xyz), h = normalize(l + (0, 0, 1))
//   light = EMISSION + AMBIENT + DIFFUSE * max(n . l, 0) * LIGHTCOLOR.rgb
//   shine = SPECULAR * pow(max(n . h, 0), SHININESS) * LIGHTCOLOR.rgb
//   colour = base * light + shine, base the texture (ENABLETEXTURE 1) or white
#VERTEX
uniform mat4 PROJECTION;
uniform mat4 MODELVIEW;
uniform mat4 INVMODELVIEW;
uniform float ENABLENORMAL;
uniform vec3 AMBIENT;
uniform vec3 SPECULAR;
uniform vec3 EMISSION;
uniform vec3 DIFFUSE;
uniform float SHININESS;
uniform vec4 LIGHTPOSN;
uniform vec4 LIGHTCOLOR;

out vec3 MOUTH_SHINE;

void MouthVertex() {
  vec4 eye = MODELVIEW * vec4(ATTRIBUTE_POSITION, 1.0);
  gl_Position = PROJECTION * eye;
  vec3 n = ENABLENORMAL > 0.5 ? normalize((INVMODELVIEW * vec4(ATTRIBUTE_NORMAL, 0.0)).xyz) : vec3(0.0, 0.0, 1.0);
  vec3 l = normalize(LIGHTPOSN.xyz);
  vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
  vec3 light = EMISSION + AMBIENT + DIFFUSE * max(dot(n, l), 0.0) * LIGHTCOLOR.rgb;
  MOUTH_SHINE = SPECULAR * pow(max(dot(n, h), 0.0), max(SHININESS, 1e-3)) * LIGHTCOLOR.rgb;
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(light, 1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform float ENABLETEXTURE;

in vec3 MOUTH_SHINE;

void MouthFragment() {
  vec4 base = ENABLETEXTURE > 0.5 ? texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) : vec4(1.0);
  FRAGMENT_COLOR = vec4(base.rgb * VARYING_COLOR0.rgb + MOUTH_SHINE, 1.0);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
