/*
 * Writes the samples as a WAV file beside the target, then runs oggenc to encode it into a partial
 * Ogg file. The Ogg file is committed only when oggenc succeeds.
 */
#include "datagen/ogg_encoder.h"

#include "datagen/output_file.h"
#include "datagen/run_program.h"
#include "datagen/wave_file.h"

namespace Datagen {

void WriteOggFile(const std::string& path, const std::vector<float>& samples, std::uint32_t sampleRate)
{
  // Never committed, so the WAV exists only as its partial file and is removed when wave leaves
  // scope.
  const PartialFile wave(path + ".wav");
  wave.Write(MonoWaveFile(samples, sampleRate));
  PartialFile ogg(path);
  const std::string failure = RunProgram({"oggenc", "--quiet", "--serial", "19", "--quality", "3", "--output",
                                          ogg.GetPath(), wave.GetPath()});
  if (!failure.empty()) {
    throw DatagenError("oggenc " + failure + " encoding \"" + path + "\"");
  }
  ogg.Commit();
}

}  // namespace Datagen
