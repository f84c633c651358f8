// The ambient light of the forward pass. The toon surfaces take their shadow tone from TEXTURE_SKIN
// instead, so this library declares nothing.
