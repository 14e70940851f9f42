#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_GL_DEBUG_OUTPUT_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_GL_DEBUG_OUTPUT_H

// Logging of the driver's debug messages (GL_ARB_debug_output).

namespace mqImplementation::Renderer {

// Registers the logging callback when the driver offers GL_ARB_debug_output;
// does nothing otherwise. Needs a current context with GLEW loaded.
void RegisterDebugOutputCallback();

}  // namespace mqImplementation::Renderer

#endif
