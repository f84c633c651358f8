// Spot lights of the forward pass. The toon pass lights by the directional light alone, so this
// library declares nothing.
