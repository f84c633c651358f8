// The picture passes of the photo-to-video template's rectangles (customtexture_blit): the built-in
// quad placed in clip space, its vertices scaled about the centre by VERTEX_SCALER, sampling
// TEXTURE_DIFFUSE at the quad's texture coordinate.
#VERTEX
uniform vec2 VERTEX_SCALER;

void PictureBlitVertex() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy * VERTEX_SCALER, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

void PictureBlitFullVertex() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void PictureBlitFragment() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}

// The cover's clip shape: white where the scaled quad lies.
void CoverShapeFragment() {
  FRAGMENT_COLOR = vec4(1.0);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
