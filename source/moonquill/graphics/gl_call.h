#ifndef MOONQUILL_GRAPHICS_GL_CALL_H
#define MOONQUILL_GRAPHICS_GL_CALL_H

// The checked-call convention for every GL call of the system: a trace line
// that is never written (flip its condition while hunting a driver fault),
// the call, then the error check with the caller's file and line. A call
// with a result is written as glCall(name = glSomething(...)).

#include "moonquill/core/log.h"
#include "moonquill/graphics/renderer.h"

#include <GL/glew.h>

#define glCall(expression)                                                             \
  do {                                                                                 \
    ::Moonquill::Core::LogIf(false, "glCall: %s\n", #expression);                      \
    expression;                                                                        \
    ::mqImplementation::Renderer::CheckGLError(__FILE__, __LINE__, #expression);       \
  } while (false)

#endif
