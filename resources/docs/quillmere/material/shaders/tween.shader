// The tween programs of the photo-to-video template's text lines, which combine the attribute
// tweens of a line's in and out effects. It holds no program yet: the programs come with the line
// sequences, which name them in their own shader sections (the mask renders, which include this
// file too, use none of it).
