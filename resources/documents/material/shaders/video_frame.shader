// Parts of the video-frame materials. The quad is placed by VF_VIEW_PROJECT_MATRIX x VF_MODEL_MATRIX
// x VF_VIDEO_MATRIX (rotation and flip of the video). The sampling parts read the three channels of
// the planes (TEXTURE_1 onwards) into VIDEO_CHANNELS; ConvertVideoColour adds COLOR_OFFSET and
// multiplies by COLOR_MATRIX; the alpha parts take alpha from a plane of the alpha frame.
#VERTEX
uniform mat4 VF_VIEW_PROJECT_MATRIX;
uniform mat4 VF_MODEL_MATRIX;
uniform mat4 VF_VIDEO_MATRIX;

void VideoFramePosition() {
  gl_Position = VF_VIEW_PROJECT_MATRIX * VF_MODEL_MATRIX * VF_VIDEO_MATRIX * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(1.0);
}

#FRAGMENT
uniform sampler2D TEXTURE_1;
uniform sampler2D TEXTURE_2;
uniform sampler2D TEXTURE_3;
uniform sampler2D TEXTURE_4;
uniform vec3 COLOR_OFFSET;
uniform mat3 COLOR_MATRIX;
vec3 VIDEO_CHANNELS = vec3(0.0);
float VIDEO_ALPHA = 1.0;

void SampleThreePlanes() {
  VIDEO_CHANNELS = vec3(texture(TEXTURE_1, VARYING_TEXCOORD0).r, texture(TEXTURE_2, VARYING_TEXCOORD0).r,
                        texture(TEXTURE_3, VARYING_TEXCOORD0).r);
}

void SampleLumaAndChromaPairs() {
  vec2 chroma = texture(TEXTURE_2, VARYING_TEXCOORD0).rg;
  VIDEO_CHANNELS = vec3(texture(TEXTURE_1, VARYING_TEXCOORD0).r, chroma);
}

void SampleColourPlane() {
  vec4 c = texture(TEXTURE_1, VARYING_TEXCOORD0);
  VIDEO_CHANNELS = c.rgb;
  VIDEO_ALPHA = c.a;
}

void SampleOpaqueColourPlane() {
  VIDEO_CHANNELS = texture(TEXTURE_1, VARYING_TEXCOORD0).rgb;
}

void SampleGrayPlane() {
  VIDEO_CHANNELS = vec3(texture(TEXTURE_1, VARYING_TEXCOORD0).r);
}

void AlphaFromTexture3() {
  VIDEO_ALPHA = texture(TEXTURE_3, VARYING_TEXCOORD0).r;
}

void AlphaFromTexture4() {
  VIDEO_ALPHA = texture(TEXTURE_4, VARYING_TEXCOORD0).r;
}

void ConvertVideoColour() {
  FRAGMENT_COLOR = vec4(clamp(COLOR_MATRIX * (VIDEO_CHANNELS + COLOR_OFFSET), 0.0, 1.0), VIDEO_ALPHA);
}
