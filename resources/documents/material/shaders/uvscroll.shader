// Fragment parts: the diffuse texture scrolled by the running time. The texture coordinate moves by
// _ElapsedTime (seconds, fed by UvMoveBehavior) times UV_SCROLL_SPEED (texture widths and heights a
// second), wrapped: the colour at (u, v) is the texture's at fract((u, v) + t * speed).
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform float _ElapsedTime;
uniform vec2 UV_SCROLL_SPEED;

void ScrollDiffuse() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, fract(VARYING_TEXCOORD0 + _ElapsedTime * UV_SCROLL_SPEED));
}
