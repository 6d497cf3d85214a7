#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Log.h"

namespace Kivra {

namespace {
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 11025;  // a quarter second at 44.1 kHz

// OpenAL's ALSA backend probes the cards, and ALSA prints each failed probe
// to stderr; with no sound card that is a screenful on every start. The game
// runs silently then, which it says once itself.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

ALenum FormatOf(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

class OpenAlAudioDevice final : public AudioDevice {
 public:
  bool Open() {
    snd_lib_error_set_handler(QuietAlsa);
    device_ = alcOpenDevice(nullptr);
    if (!device_) return false;
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) return false;
    return true;
  }
  ~OpenAlAudioDevice() override {
    for (size_t i = 0; i < voices_.size(); ++i) Release(voices_[i]);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }
  bool silent() const override { return false; }

  int Play(const Own<AudioClip>& clip, float volume, float pitch, bool loop) override {
    if (!clip || clip->channels() < 1 || clip->channels() > 2) return -1;
    size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].clip) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& v = voices_[slot];
    v = Voice{};
    v.clip = clip;
    v.loop = loop;
    alGenSources(1, &v.source);
    alSourcef(v.source, AL_GAIN, volume);
    alSourcef(v.source, AL_PITCH, pitch);
    if (clip->streamed()) {
      // The clip, which the voice holds, keeps the bytes.
      v.stream = SoundStream::Open(clip->encoded());
      alGenBuffers(kStreamBuffers, v.streamBuffers);
      for (ALuint b : v.streamBuffers)
        if (Fill(v, b)) alSourceQueueBuffers(v.source, 1, &b);
    } else {
      alSourcei(v.source, AL_BUFFER, ALint(BufferOf(clip)));
      alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    alSourcePlay(v.source);
    return int(slot);
  }
  void Stop(int id) override {
    if (Valid(id)) Release(voices_[size_t(id)]);
  }
  void SetPaused(int id, bool paused) override {
    if (!Valid(id)) return;
    Voice& v = voices_[size_t(id)];
    v.paused = paused;
    if (paused)
      alSourcePause(v.source);
    else if (!allPaused_)
      alSourcePlay(v.source);
  }
  void SetVolume(int id, float volume) override {
    if (Valid(id)) alSourcef(voices_[size_t(id)].source, AL_GAIN, volume);
  }
  void SetPitch(int id, float pitch) override {
    if (Valid(id)) alSourcef(voices_[size_t(id)].source, AL_PITCH, pitch);
  }
  void SetLoop(int id, bool loop) override {
    if (!Valid(id)) return;
    Voice& v = voices_[size_t(id)];
    v.loop = loop;
    if (!v.stream) alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  bool IsPlaying(int id) const override { return Valid(id) && !voices_[size_t(id)].paused; }
  float Position(int id) const override {
    if (!Valid(id)) return 0;
    const Voice& v = voices_[size_t(id)];
    float offset = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
    if (v.stream) return float(double(v.consumedFrames) / v.clip->rate()) + offset;
    return offset;
  }

  void Update(double) override {
    for (auto& v : voices_) {
      if (!v.clip) continue;
      if (v.stream) Refill(v);
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED && !v.paused && !allPaused_) {
        if (v.stream && !v.ended)
          alSourcePlay(v.source);  // starved, not finished
        else
          Release(v);
      }
    }
    // Buffers of clips nobody holds any more.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (!it->second.clip.IsAlive() && !InUse(it->second.buffer)) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void PauseAll(bool paused) override {
    allPaused_ = paused;
    for (auto& v : voices_) {
      if (!v.clip || v.paused) continue;
      if (paused)
        alSourcePause(v.source);
      else
        alSourcePlay(v.source);
    }
  }

 private:
  struct Voice {
    Own<AudioClip> clip;
    ALuint source = 0;
    bool loop = false;
    bool paused = false;
    std::unique_ptr<SoundStream> stream;
    ALuint streamBuffers[kStreamBuffers] = {};
    int64_t consumedFrames = 0;
    bool ended = false;
  };
  struct Buffer {
    Ref<AudioClip> clip;
    ALuint buffer = 0;
  };

  bool Valid(int id) const { return id >= 0 && size_t(id) < voices_.size() && voices_[size_t(id)].clip; }

  ALuint BufferOf(const Own<AudioClip>& clip) {
    auto it = buffers_.find(clip.Get());
    if (it != buffers_.end() && it->second.clip.IsAlive()) return it->second.buffer;
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& s = clip->samples();
    alBufferData(b, FormatOf(clip->channels()), s.data(), ALsizei(s.size() * sizeof(int16_t)), clip->rate());
    buffers_[clip.Get()] = Buffer{Ref<AudioClip>(clip.Get()), b};
    return b;
  }

  bool InUse(ALuint buffer) const {
    for (auto& v : voices_) {
      if (!v.clip || v.stream) continue;
      ALint b = 0;
      alGetSourcei(v.source, AL_BUFFER, &b);
      if (ALuint(b) == buffer) return true;
    }
    return false;
  }

  bool Fill(Voice& v, ALuint buffer) {
    const int ch = v.clip->channels();
    std::vector<int16_t> pcm(size_t(kStreamFrames) * size_t(ch));
    if (!v.stream) return false;
    int64_t got = v.stream->Read(pcm.data(), kStreamFrames);
    if (got < kStreamFrames && v.loop) {
      v.stream->Rewind();  // the loop joins without a gap
      got += v.stream->Read(pcm.data() + got * ch, kStreamFrames - got);
    }
    if (got <= 0) {
      v.ended = true;
      return false;
    }
    alBufferData(buffer, FormatOf(ch), pcm.data(), ALsizei(got * ch * sizeof(int16_t)), v.clip->rate());
    return true;
  }

  void Refill(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(v.source, 1, &b);
      ALint size = 0;
      alGetBufferi(b, AL_SIZE, &size);
      v.consumedFrames += size / (2 * v.clip->channels());
      if (v.loop && v.clip->frames() > 0) v.consumedFrames %= v.clip->frames();
      if (Fill(v, b)) alSourceQueueBuffers(v.source, 1, &b);
    }
  }

  void Release(Voice& v) {
    if (!v.clip) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    if (v.clip->streamed()) alDeleteBuffers(kStreamBuffers, v.streamBuffers);
    v.stream.reset();  // before the clip whose bytes it reads
    v = Voice{};
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  bool allPaused_ = false;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice() {
  auto d = std::make_unique<OpenAlAudioDevice>();
  if (!d->Open()) return nullptr;
  return d;
}

}  // namespace Kivra
