// The face-lift editor's background (facelift_editor_background.material): the picture's point
// under each fragment, its top row at the top of the view.
#VERTEX
void EditorBackgroundVertex() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  vec2 clip = gl_Position.xy / gl_Position.w;
  VARYING_TEXCOORD0 = vec2(clip.x * 0.5 + 0.5, 0.5 - clip.y * 0.5);
  VARYING_COLOR0 = ATTRIBUTE_COLOR0;
}

#FRAGMENT
uniform sampler2D _MainTex;

void EditorBackgroundSample() {
  FRAGMENT_COLOR = vec4(texture(_MainTex, VARYING_TEXCOORD0).rgb, 1.0);
}
