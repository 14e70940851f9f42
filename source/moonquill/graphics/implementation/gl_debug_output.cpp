#include "moonquill/graphics/implementation/gl_debug_output.h"

#include "moonquill/core/log.h"

#include <GL/glew.h>

#include <map>
#include <mutex>
#include <tuple>

namespace {

// While true, messages of notification severity are logged like the others.
constexpr bool kLogNotifications = true;

// Some drivers send the same message for every buffer or draw call; after
// this many of one kind the rest of that kind is dropped so that the log
// does not flood.
constexpr int kMaximumRepeatsLogged = 10;

using MessageKind = std::tuple<GLenum, GLenum, GLuint>;

std::mutex sMessageCountMutex;
std::map<MessageKind, int> sMessageCounts;

const char* SeverityName(GLenum severity)
{
  switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH_ARB: return "GL_DEBUG_SEVERITY_HIGH";
    case GL_DEBUG_SEVERITY_MEDIUM_ARB: return "GL_DEBUG_SEVERITY_MEDIUM";
    case GL_DEBUG_SEVERITY_LOW_ARB: return "GL_DEBUG_SEVERITY_LOW";
    case GL_DEBUG_SEVERITY_NOTIFICATION: return "GL_DEBUG_SEVERITY_NOTIFICATION";
    default: return "";
  }
}

// How many messages of this kind have arrived, this one included. The
// driver may call from a thread of its own, hence the lock.
int CountMessage(GLenum source, GLenum type, GLuint id)
{
  std::lock_guard<std::mutex> lock(sMessageCountMutex);
  return ++sMessageCounts[MessageKind(source, type, id)];
}

void GLAPIENTRY LogDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei /*length*/,
                                const GLchar* message, const void* /*userParameter*/)
{
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION && !kLogNotifications) {
    return;
  }
  const int count = CountMessage(source, type, id);
  if (count > kMaximumRepeatsLogged + 1) {
    return;
  }
  if (count == kMaximumRepeatsLogged + 1) {
    Moonquill::Core::LogIf(true,
                           "mqWarning: OpenGL debug message Source: %x, Type: %x, Id: %x repeats; "
                           "further ones are not logged.\n",
                           source, type, id);
    return;
  }
  Moonquill::Core::LogIf(true, "Source: %x, Type: %x, Id: %x, Severity: %s\n - %s\n", source, type, id,
                         SeverityName(severity), message);
}

}  // namespace

namespace mqImplementation::Renderer {

void RegisterDebugOutputCallback()
{
  if (!GLEW_ARB_debug_output) {
    return;
  }
  glDebugMessageCallbackARB(LogDebugMessage, nullptr);
  // Registering may leave an error behind on some drivers; it means nothing.
  glGetError();
}

}  // namespace mqImplementation::Renderer
