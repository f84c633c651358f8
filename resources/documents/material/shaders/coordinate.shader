// Vertex parts: the texture coordinate handed on as it is.
#VERTEX
void Base2DCoordinate() {
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
}
