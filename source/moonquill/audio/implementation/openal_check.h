#ifndef MOONQUILL_AUDIO_IMPLEMENTATION_OPENAL_CHECK_H
#define MOONQUILL_AUDIO_IMPLEMENTATION_OPENAL_CHECK_H

// Every OpenAL call of the audio code is followed by this check, so a failed
// call is reported where it happened, with the error's name.

#include <string>

namespace mqImplementation {

// The name of an OpenAL error code ("AL_INVALID_VALUE", ...);
// "UNKNOWN_OPENAL_ERROR" for a code OpenAL does not define.
std::string OpenALErrorString(int error);

// Reads alGetError once; a pending error is reported with its name and the
// given file and line. True when there was none.
bool CheckOpenALError(const char* file, int line);

}  // namespace mqImplementation

#define mq_check_openal() ::mqImplementation::CheckOpenALError(__FILE__, __LINE__)

#endif
