#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Log.h"

namespace Kivra {

namespace {
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 11025;  // a quarter second at 44.1 kHz
// The driver's copies of effects no voice plays, kept for the next play.
constexpr size_t kBufferBudget = 4u << 20;

// OpenAL's ALSA backend probes the cards, and ALSA prints each failed probe
// to stderr; with no sound card that is a screenful on every start. The game
// runs silently then, which it says once itself.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

ALenum FormatOf(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// One thread that decodes effects in the order asked, so that the main thread
// never does.
class Decoder {
 public:
  ~Decoder() {
    {
      std::lock_guard guard(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void Post(std::function<void()> job) {
    {
      std::lock_guard guard(lock_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

class OpenAlAudioDevice final : public AudioDevice {
 public:
  OpenAlAudioDevice() : AudioDevice(true) {}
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

  int Start(const Own<AudioClip>& clip, float volume, float pitch, bool loop) override {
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
    } else if (!clip->decoded() && !HasBuffer(clip)) {
      // Heard from the frame its samples are ready, usually the next.
      v.pending = true;
      decoder_.Post(clip->DecodeJob());
      return int(slot);
    } else {
      Attach(v);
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
    if (v.pending) return;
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
    if (!v.stream && !v.pending) alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  bool IsPlaying(int id) const override { return Valid(id) && !voices_[size_t(id)].paused; }
  float Position(int id) const override {
    if (!Valid(id)) return 0;
    const Voice& v = voices_[size_t(id)];
    if (v.pending) return 0;
    float offset = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
    if (v.stream) return float(double(v.consumedFrames) / v.clip->rate()) + offset;
    return offset;
  }

  void Update(double) override {
    ++frame_;
    for (auto& v : voices_) {
      if (!v.clip) continue;
      if (v.pending) {
        if (!v.clip->decoded() && !HasBuffer(v.clip)) continue;
        Attach(v);
        if (!v.paused && !allPaused_) alSourcePlay(v.source);
        continue;
      }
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
    // Buffers of clips nobody holds any more, and the least recently played
    // over the budget.
    size_t kept = 0;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (!it->second.clip.IsAlive() && !InUse(it->second.buffer)) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        kept += it->second.bytes;
        ++it;
      }
    }
    while (kept > kBufferBudget) {
      auto oldest = buffers_.end();
      for (auto it = buffers_.begin(); it != buffers_.end(); ++it)
        if ((oldest == buffers_.end() || it->second.used < oldest->second.used) && !InUse(it->second.buffer))
          oldest = it;
      if (oldest == buffers_.end()) break;
      kept -= oldest->second.bytes;
      alDeleteBuffers(1, &oldest->second.buffer);
      buffers_.erase(oldest);
    }
  }

  void PauseAll(bool paused) override {
    allPaused_ = paused;
    for (auto& v : voices_) {
      if (!v.clip || v.paused || v.pending) continue;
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
    bool pending = false;  // an effect waiting for its samples
    ALuint buffer = 0;     // an effect's
  };
  struct Buffer {
    Ref<AudioClip> clip;
    ALuint buffer = 0;
    size_t bytes = 0;
    int64_t used = 0;  // the frame it was last played in
  };

  bool Valid(int id) const { return id >= 0 && size_t(id) < voices_.size() && voices_[size_t(id)].clip; }

  // An effect's buffer on its voice.
  void Attach(Voice& v) {
    v.pending = false;
    v.buffer = BufferOf(v.clip);
    alSourcei(v.source, AL_BUFFER, ALint(v.buffer));
    alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  }

  bool HasBuffer(const Own<AudioClip>& clip) const {
    auto it = buffers_.find(clip.Get());
    return it != buffers_.end() && it->second.clip.IsAlive();
  }

  ALuint BufferOf(const Own<AudioClip>& clip) {
    auto it = buffers_.find(clip.Get());
    if (it != buffers_.end() && it->second.clip.IsAlive()) {
      it->second.used = frame_;
      return it->second.buffer;
    }
    // A dead clip's, whose memory this one took: no voice plays it, as a
    // voice holds its clip.
    if (it != buffers_.end()) alDeleteBuffers(1, &it->second.buffer);
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& s = clip->samples();
    const size_t bytes = s.size() * sizeof(int16_t);
    alBufferData(b, FormatOf(clip->channels()), s.data(), ALsizei(bytes), clip->rate());
    buffers_[clip.Get()] = Buffer{Ref<AudioClip>(clip.Get()), b, bytes, frame_};
    // The driver has its own copy.
    clip->DropSamples();
    return b;
  }

  bool InUse(ALuint buffer) const {
    for (auto& v : voices_)
      if (v.clip && v.buffer == buffer) return true;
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
  int64_t frame_ = 0;
  Decoder decoder_;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice() {
  auto d = std::make_unique<OpenAlAudioDevice>();
  if (!d->Open()) return nullptr;
  return d;
}

}  // namespace Kivra
