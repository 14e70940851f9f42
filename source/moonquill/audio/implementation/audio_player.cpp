/*
 * Wraps one OpenAL source that plays one sound at a time, either from a whole buffer or as a
 * stream decoded into two alternating buffers. PlayAudio attaches the data and starts playback.
 * The owner calls Update regularly: it advances any fade, refills each buffer the source has
 * finished, and tells whether the sound is done. A player's volume is multiplied by the music or
 * effects master volume before it reaches the source gain. Streaming state is created on the first
 * fill, and its buffers are deleted with the player.
 */
#include "moonquill/audio/implementation/audio_player.h"

#include "moonquill/audio/implementation/audio_data.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/audio/implementation/ogg_decoder.h"
#include "moonquill/audio/implementation/openal_check.h"
#include "moonquill/audio/implementation/streaming_state.h"
#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

namespace {

using Moonquill::Core::Log;
using Moonquill::Core::LogIf;

// Passed to ReadStreamSamples as its retry count for each fill.
constexpr std::uint8_t kStreamReadRetries = 5;

// Queries an integer property of a source; 0 when the query writes nothing.
ALint GetSourceInteger(ALuint source, ALenum property)
{
  ALint value = 0;
  alGetSourcei(source, property, &value);
  return value;
}

// Queries a float property of a source; 1 when the query writes nothing.
ALfloat GetSourceFloat(ALuint source, ALenum property)
{
  ALfloat value = 1.0f;
  alGetSourcef(source, property, &value);
  mq_check_openal();
  return value;
}

}  // namespace

namespace mqImplementation {

AudioPlayer::AudioPlayer(const std::uint32_t& channel) :
  mChannel(channel)
{
  alGenSources(1, &mSource);
  mq_check_openal();
  // Relative positioning at a fixed small offset keeps playback independent of where the listener
  // is.
  alSourcei(mSource, AL_SOURCE_RELATIVE, 1);
  mq_check_openal();
  alSourcei(mSource, AL_ROLLOFF_FACTOR, 1);
  mq_check_openal();
  alSourcef(mSource, AL_REFERENCE_DISTANCE, 100.0f);
  mq_check_openal();
  alSourcef(mSource, AL_MAX_DISTANCE, 110.0f);
  mq_check_openal();
  alSourcef(mSource, AL_PITCH, 1.0f);
  mq_check_openal();
  // Player volume starts at 1, so the initial gain is the master volume alone.
  alSourcef(mSource, AL_GAIN, GetMasterVolume());
  mq_check_openal();
  alSource3f(mSource, AL_POSITION, 0.0f, 0.1f, 0.0f);
  mq_check_openal();
  alSource3f(mSource, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  mq_check_openal();
}

AudioPlayer::~AudioPlayer()
{
  alDeleteSources(1, &mSource);
  // Only the stream's own buffers are deleted here; a whole-sound buffer belongs to AudioData. The
  // source is deleted first, so these buffers are no longer queued.
  if (mStreamingState != nullptr) {
    alDeleteBuffers(2, mStreamingState->buffers);
  }
  LogIf(alGetError() != AL_NO_ERROR, "mqInternalWarning: Failed to delete source/buffer IDs for audio player.\n");
}

void AudioPlayer::PlayAudio(std::shared_ptr<AudioData> audioData, bool looping)
{
  // A player takes one sound at a time; Stop clears the current one before another can be played.
  if (mAudioData != nullptr) {
    mq_error_if(true, "mqInternalError: This player already has valid audio data.");
    return;
  }
  mAudioData = std::move(audioData);

  // Rewinding and detaching leave the source empty before anything is queued.
  alSourceRewind(mSource);
  mq_check_openal();
  alSourcei(mSource, AL_BUFFER, 0);
  mq_check_openal();
  mLooping = looping;
  if (mAudioData->IsStreaming()) {
    // On the first call this creates the streaming state and queues both halves.
    FillStreamingBuffer();
  }
  else {
    const ALuint buffer = mAudioData->GetBuffer();
    alSourceQueueBuffers(mSource, 1, &buffer);
  }
  LogIf(alGetError() != AL_NO_ERROR, "mqInternalWarning: Could not start audio player.\n");
  Play(looping);
}

void AudioPlayer::Play(bool looping)
{
  mLooping = looping;
  if (mAudioData == nullptr) {
    return;
  }
  // A stream loops by refilling its buffers, never by OpenAL's own looping.
  alSourcei(mSource, AL_LOOPING, looping && !mAudioData->IsStreaming() ? 1 : 0);
  mq_check_openal();
  alSourcePlay(mSource);
  LogIf(alGetError() != AL_NO_ERROR, "mqInternalWarning: Could not start audio player.\n");
}

void AudioPlayer::Pause()
{
  alSourcePause(mSource);
  mq_check_openal();
}

void AudioPlayer::Stop()
{
  alSourceStop(mSource);
  mq_check_openal();
  // A stopped source has processed all its buffers: detaching them all
  // leaves nothing queued, and stopping again finds nothing to detach.
  alSourcei(mSource, AL_BUFFER, 0);
  mq_check_openal();
  mAudioData.reset();
}

void AudioPlayer::StopLooping()
{
  alSourcei(mSource, AL_LOOPING, 0);
  mq_check_openal();
  mLooping = false;
}

void AudioPlayer::SetVolume(float volume)
{
  mq_error_if(volume < 0.0f || volume > 1.0f,
      "mqExternalError: Expected volume to remain within range: (0.0f <= volume <= 1.0f).");
  ApplyGain(volume);
  // Setting a volume directly cancels any fade in progress.
  mFadeDuration = 0;
  mTargetVolume = volume;
  mFadeStartVolume = volume;
  mCurrentVolume = volume;
}

void AudioPlayer::FadeVolume(float targetVolume, const std::uint32_t& fadeMilliseconds)
{
  mFadeDuration = fadeMilliseconds;
  mFadeStartTime = std::chrono::steady_clock::now();
  mTargetVolume = targetVolume;
  // The fade starts from the last volume applied, not from a value read back from the source.
  mFadeStartVolume = mCurrentVolume;
}

void AudioPlayer::SetPitch(float pitch)
{
  mq_error_if(pitch < 0.0f, "mqExternalError: Expected pitch to remain a positive value.");
  alSourcef(mSource, AL_PITCH, pitch);
  mq_check_openal();
}

void AudioPlayer::SetLoopPoints(std::uint32_t startSample, std::uint32_t endSample)
{
  mLoopStart = startSample;
  mLoopEnd = endSample;
}

void AudioPlayer::SetMusic(bool music)
{
  mMusic = music;
}

float AudioPlayer::GetSourceVolume() const
{
  // A muted master volume leaves nothing to divide out.
  const float masterVolume = GetMasterVolume();
  // Example: a gain of 0.4 under a master volume of 0.5 gives a player volume of 0.8.
  return masterVolume > 0.0f ? GetSourceFloat(mSource, AL_GAIN) / masterVolume : 0.0f;
}

float AudioPlayer::GetPitch() const
{
  return GetSourceFloat(mSource, AL_PITCH);
}

float AudioPlayer::GetMasterVolume() const
{
  return mMusic ? GetMusicMasterVolume() : GetEffectsMasterVolume();
}

bool AudioPlayer::IsFinished() const
{
  const ALint state = GetSourceInteger(mSource, AL_SOURCE_STATE);
  const ALint queued = GetSourceInteger(mSource, AL_BUFFERS_QUEUED);
  LogIf(alGetError() != AL_NO_ERROR, "mqInternalWarning: Could not get player information.\n");
  // A source with nothing queued counts as finished unless the player loops.
  return state == AL_STOPPED || (queued == 0 && !mLooping);
}

bool AudioPlayer::Update()
{
  if (mFadeDuration != 0) {
    AdvanceFade();
  }

  // Each buffer the source has finished is unqueued and, for a stream, refilled below.
  const ALint processed = GetSourceInteger(mSource, AL_BUFFERS_PROCESSED);
  mq_check_openal();
  for (ALint index = 0; index < processed; ++index) {
    ProcessReturnedBuffer();
  }
  if (processed >= 2) {
    Log("mqInternalWarning: Both buffers removed on same update.\n");
    // Both halves ran out before this update: the source ran dry and stopped.
    if (GetSourceInteger(mSource, AL_SOURCE_STATE) == AL_STOPPED) {
      alSourcePlay(mSource);
      mq_check_openal();
    }
  }
  return IsFinished();
}

std::uint64_t AudioPlayer::GetMemoryUsage() const
{
  std::uint64_t bytes = sizeof(AudioPlayer);
  if (mStreamingState != nullptr) {
    // Counts the staging buffer plus the data of the two OpenAL buffers, all bytesPerBuffer each;
    // a whole-sound buffer is counted by its AudioData.
    bytes += sizeof(StreamingState) + 3 * mStreamingState->bytesPerBuffer;
  }
  return bytes;
}

void AudioPlayer::AdvanceFade()
{
  // Measured from the fade's start, so the fade takes its time however late
  // or irregular the updates come.
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - mFadeStartTime;
  // Reaching the end calls SetVolume, which lands exactly on the target and clears the fade state.
  if (elapsed.count() >= mFadeDuration) {
    mFadeDuration = 0;
    SetVolume(mTargetVolume);
    return;
  }
  const double progress = elapsed.count() / mFadeDuration;
  // Example: a 1000 ms fade from 0.2 to 0.8 at 250 ms has progress 0.25 and gives 0.35.
  mCurrentVolume = static_cast<float>((mTargetVolume - mFadeStartVolume) * progress + mFadeStartVolume);
  mq_error_if(mCurrentVolume < 0.0f || mCurrentVolume > 1.0f,
      "mqInternalError: Expected volume to remain within range: (0.0f <= volume <= 1.0f).");
  ApplyGain(mCurrentVolume);
}

void AudioPlayer::ProcessReturnedBuffer()
{
  if (mAudioData != nullptr && mAudioData->IsStreaming()) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(mSource, 1, &buffer);
    mq_check_openal();
    // Halves are refilled in the order they were queued, alternating by index, so the unqueued
    // buffer must be the one index names.
    mq_error_if(buffer != mStreamingState->buffers[mStreamingState->index],
        "mqInternalError: Buffers out of sync, modifying buffer that is being processed.");
    FillStreamingBuffer();
  }
  else if (!mLooping && mAudioData != nullptr) {
    // A buffered sound that played out.
    ALuint buffer = 0;
    // Only a non-looping whole sound gets here; the data is dropped so the player counts as
    // finished.
    alSourceUnqueueBuffers(mSource, 1, &buffer);
    mq_check_openal();
    mAudioData.reset();
  }
}

void AudioPlayer::FillStreamingBuffer()
{
  mq_error_if(mAudioData == nullptr, "mqInternalError: Expected valid AudioData in this AudioPlayer.");
  mq_error_if(mAudioData != nullptr && !mAudioData->IsStreaming(),
      "mqInternalError: Expected AudioData to be for a streaming audio.");
  if (mAudioData == nullptr || !mAudioData->IsStreaming()) {
    return;
  }
  if (mStreamingState == nullptr) {
    // The first call fills and queues both buffers.
    if (StartStreaming()) {
      // The recursive call, now with state, fills buffer 0; this call then continues and fills
      // buffer 1.
      FillStreamingBuffer();
    }
    else {
      return;
    }
  }

  StreamingState& state = *mStreamingState;
  // bytes is the amount ReadStreamSamples wrote, and it sizes the upload below.
  const std::uint32_t bytes = ReadStreamSamples(state, *mAudioData, state.stagingBuffer.data(), state.samplesPerBuffer,
      mLooping, mLoopStart, mLoopEnd, kStreamReadRetries);
  const ALuint buffer = state.buffers[state.index];
  alBufferData(buffer, mAudioData->GetFormat(), state.stagingBuffer.data(), static_cast<ALsizei>(bytes),
      static_cast<ALsizei>(mAudioData->GetSampleRate()));
  mq_check_openal();
  alSourceQueueBuffers(mSource, 1, &buffer);
  mq_check_openal();
  // index alternates 0, 1, 0, 1, matching the queue order that ProcessReturnedBuffer checks.
  state.index = 1 - state.index;
  // The staging buffer is zeroed so that a short read never leaves old samples in the next fill.
  std::fill(state.stagingBuffer.begin(), state.stagingBuffer.end(), 0);
}

bool AudioPlayer::StartStreaming()
{
  const std::string& path = mAudioData->GetFilePath();
  std::unique_ptr<OggDecoder> decoder = OggDecoder::OpenFile(path);
  if (decoder == nullptr) {
    mq_error_if(true, "mqError: Was unable to open \"%s\" for streaming.", path.c_str());
    return false;
  }
  // The buffers are sized from the format the file had when it loaded.
  if (decoder->GetChannels() != mAudioData->GetChannels() || decoder->GetSampleRate() != mAudioData->GetSampleRate()) {
    mq_error_if(true, "mqDataError: Audio file \"%s\" changed since it loaded: it now holds %d channels at %llu Hz, "
        "not %d at %u Hz.", path.c_str(), decoder->GetChannels(),
        static_cast<unsigned long long>(decoder->GetSampleRate()), mAudioData->GetChannels(),
        mAudioData->GetSampleRate());
    return false;
  }

  mStreamingState = std::make_unique<StreamingState>();
  StreamingState& state = *mStreamingState;
  state.decoder = std::move(decoder);
  // Half a second of sound per buffer.
  state.samplesPerBuffer = std::max<std::uint32_t>(mAudioData->GetSampleRate() / 2, 1);
  state.bytesPerBuffer = static_cast<std::uint64_t>(mAudioData->GetBytesPerSample()) * state.samplesPerBuffer;
  state.index = 0;
  state.stagingBuffer.assign(state.bytesPerBuffer, 0);
  alGenBuffers(2, state.buffers);
  return mq_check_openal();
}

void AudioPlayer::ApplyGain(float volume)
{
  // Example: a master volume of 0.5 and a player volume of 0.8 set the source gain to 0.4.
  alSourcef(mSource, AL_GAIN, GetMasterVolume() * volume);
  mq_check_openal();
}

}  // namespace mqImplementation
