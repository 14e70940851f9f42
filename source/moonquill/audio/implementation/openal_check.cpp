/*
 * Turns OpenAL error codes into their names and reports a pending error with the caller's file and
 * line, which the mq_check_openal macro passes after each OpenAL call.
 */
#include "moonquill/audio/implementation/openal_check.h"

#include "moonquill/core/error.h"

#include <AL/al.h>

namespace mqImplementation {

std::string OpenALErrorString(int error)
{
  switch (error) {
  case AL_NO_ERROR:
    return "AL_NO_ERROR";
  case AL_INVALID_NAME:
    return "AL_INVALID_NAME";
  case AL_INVALID_ENUM:
    return "AL_INVALID_ENUM";
  case AL_INVALID_VALUE:
    return "AL_INVALID_VALUE";
  case AL_INVALID_OPERATION:
    return "AL_INVALID_OPERATION";
  case AL_OUT_OF_MEMORY:
    return "AL_OUT_OF_MEMORY";
  default:
    return "UNKNOWN_OPENAL_ERROR";
  }
}

bool CheckOpenALError(const char* file, int line)
{
  // alGetError also clears the pending error, so a second check right after this one sees
  // AL_NO_ERROR.
  const ALenum error = alGetError();
  Moonquill::Core::Error::TriggerErrorIf(error != AL_NO_ERROR, file, line, "ERROR: %s from:    File: %s : Line: %d",
      OpenALErrorString(error).c_str(), file, line);
  return error == AL_NO_ERROR;
}

}  // namespace mqImplementation
