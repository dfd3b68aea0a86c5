// Texture-mapped triangle fillers. Each reads the whole PolyJob and DrawState and leaves the job
// unchanged; texture coordinates wrap modulo 256. The unclipped members send a job with a corner
// off the page to their span-clipping twin.
#pragma once

// Affine mappers: texture coordinates stepped linearly across each span, both ends drawn.
void fillTextured();        // textureA texel stored
void fillTexturedOnPage();  // fillTextured for a job with every corner on the page
void fillTexturedClipped();
void fillTexturedBlend();  // textureA texel ORed over the old pixel divided by four per channel
void fillTexturedBlendClipped();
void fillTexturedKeyed();  // textureB texel stored unless it is 0
void fillTexturedKeyedClipped();

// Perspective-correct mapper: u/z, v/z and 1/z stepped, divided every eighth pixel; the right end
// of each span is not drawn.
void fillPerspective();  // textureA texel stored
void fillPerspectiveClipped();
