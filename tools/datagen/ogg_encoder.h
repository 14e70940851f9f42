#ifndef TOOLS_DATAGEN_OGG_ENCODER_H
#define TOOLS_DATAGEN_OGG_ENCODER_H

// Ogg Vorbis files through the oggenc program (vorbis-tools), which must be
// on PATH. A fixed stream serial number keeps the bytes the same from run
// to run.

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen {

// Encodes mono samples (-1..1) at sampleRate into the Ogg Vorbis file at
// path, through a WAV file beside it that is removed again. A failed run of
// oggenc throws a DatagenError naming the file and what went wrong, and
// leaves neither file behind.
void WriteOggFile(const std::string& path, const std::vector<float>& samples, std::uint32_t sampleRate);

}  // namespace Datagen

#endif
