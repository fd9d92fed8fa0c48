// DurEdodu.glsl: the lighting shader file of Orvanel, read from the working
// directory at start-up. Its code blocks are still to be written.
