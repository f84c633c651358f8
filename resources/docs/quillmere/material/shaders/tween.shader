// Written by tools/authoring/tween_shaders.py; edit that script, not this file.
// The frame of every text line's programs: TweenVertex starts the quad's position (on the outline
// pass, RECT_SCALE above 0, grown by RECT_SCALE about RECT_CENTER and moved by OUTLINE_OFFSET times
// RECT_SCALE), InProgress and OutProgress hand the in and out progress to the parts that follow them,
// TweenVertexOutput writes the position. TweenFragment reads the line's picture; TweenFragmentOutput
// takes the vertex colour (USE_ORIGIN_COLOR 1: the picture times the line's colour), lays the cover
// colour of an effect in progress over it (USE_INSERT_COLOR 1), draws the outline pass in OUTLINE_COLOR,
// and writes the colour with the picture's alpha times what the alpha parts left.
#COMMON
void InProgress() {
  EASING_PROGRESS = EASING_PROGRESS_PRE;
}

void OutProgress() {
  EASING_PROGRESS = EASING_PROGRESS_POST;
}

#VERTEX
void TweenVertex() {
  ORIGIN_SCREEN_POSITION = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  POSITION_PRE = ORIGIN_SCREEN_POSITION;
  POSITION_PRE.xy = RECT_CENTER.xy + (POSITION_PRE.xy - RECT_CENTER.xy) * (1.0 + RECT_SCALE) +
                    OUTLINE_OFFSET.xy * RECT_SCALE;
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

void TweenVertexOutput() {
  gl_Position = POSITION_PRE;
}

#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void TweenFragment() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
  ALPHA_VALUE_PRE = 1.0;
  INSERT_COLOR = vec4(0.0);
}

void TweenFragmentOutput() {
  vec4 picture = FRAGMENT_COLOR;
  vec3 rgb = USE_ORIGIN_COLOR > 0.5 ? picture.rgb * VARYING_COLOR0.rgb : picture.rgb;
  bool outline = RECT_SCALE > 0.0;
  if (USE_INSERT_COLOR > 0.5) {
    if (EASING_PROGRESS_PRE > 0.0 && EASING_PROGRESS_PRE < 1.0)
      INSERT_COLOR = outline ? IN_COVER_OUTLINE_COLOR : IN_COVER_COLOR;
    if (EASING_PROGRESS_POST > 0.0 && EASING_PROGRESS_POST < 1.0)
      INSERT_COLOR = outline ? OUT_COVER_OUTLINE_COLOR : OUT_COVER_COLOR;
  }
  float alpha = picture.a * ALPHA_VALUE_PRE;
  if (outline) {
    rgb = OUTLINE_COLOR.rgb;
    alpha *= OUTLINE_COLOR.a;
  }
  rgb = mix(rgb, INSERT_COLOR.rgb, INSERT_COLOR.a);
  FRAGMENT_COLOR = vec4(rgb, alpha);
  OUTPUT_COLOR0 = FRAGMENT_COLOR;
}
