/*
 * Builds audio clips from files, encoded bytes or an earlier decode, and produces their 16-bit
 * samples either up front or on first use. The encoded bytes stay with the clip so that samples
 * can be dropped and decoded again. A lock and a ready flag in the sample buffer let a job and a
 * direct reader ask for the same decode while only one does it. Streamed clips hand out no
 * samples.
 */
#include "Engine/Audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Log.h"

namespace Kivra {

std::optional<AudioClip::Decoded> AudioClip::Decode(std::span<const uint8_t> bytes, std::string* error, bool samples) {
  auto sound = SoundStream::Open(bytes, error);
  if (!sound) return std::nullopt;
  Decoded d;
  d.channels = sound->channels();
  d.rate = sound->rate();
  d.frames = sound->frames();
  // Without samples, the frame count is the one the stream declares, not one proved by decoding.
  if (!samples) return d;
  d.samples.resize(size_t(sound->frames()) * size_t(sound->channels()));
  // Fewer frames may come out than declared, so count and buffer shrink to match: 900 stereo
  // frames read out of 1000 leave 1800 samples.
  d.frames = sound->Read(d.samples.data(), sound->frames());
  d.samples.resize(size_t(d.frames) * size_t(d.channels));
  return d;
}

void AudioClip::Pcm::Fill() {
  std::lock_guard guard(lock);
  // A caller that waited for the lock while another decoded finds the work done. Relaxed is
  // enough, as the lock already orders the two.
  if (ready.load(std::memory_order_relaxed)) return;
  samples.assign(size_t(frames) * size_t(channels), 0);
  // A damaged tail plays as silence, for as long as the header says.
  if (auto sound = SoundStream::Open(*bytes)) sound->Read(samples.data(), frames);
  // Set last, with release order, so a thread that sees the flag through an acquire load also sees
  // the filled samples.
  ready.store(true, std::memory_order_release);
}

Own<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream) {
  std::string why;
  auto header = Decode(bytes, &why, false);
  if (!header) {
    Log::Errorf("audio clip \"{}\" is damaged: {}", name, why);
    return {};
  }
  return FromDecoded(std::move(name), std::move(*header), std::move(bytes), stream);
}

Own<AudioClip> AudioClip::FromDecoded(std::string name, Decoded decoded, std::vector<uint8_t> bytes, bool stream) {
  Own<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->stream_ = stream;
  clip->channels_ = decoded.channels;
  clip->rate_ = decoded.rate;
  clip->frames_ = decoded.frames;
  clip->encoded_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  Pcm& pcm = *clip->pcm_;
  pcm.bytes = clip->encoded_;
  pcm.frames = decoded.frames;
  pcm.channels = decoded.channels;
  // No samples but a nonzero frame count means only the header was read, so the clip stays
  // undecoded until asked. A clip of zero frames has nothing to decode and is ready at once.
  if (!stream && (!decoded.samples.empty() || decoded.frames == 0)) {
    pcm.samples = std::move(decoded.samples);
    pcm.ready.store(true, std::memory_order_release);
  }
  return clip;
}

const std::vector<int16_t>& AudioClip::samples() const {
  static const std::vector<int16_t> none;
  if (stream_) return none;
  // Decodes on the calling thread, or waits on the lock if a job is already at it.
  if (!decoded()) pcm_->Fill();
  return pcm_->samples;
}

std::function<void()> AudioClip::DecodeJob() const {
  if (stream_ || decoded()) return [] {};
  // The job captures the sample buffer, not the clip.
  return [pcm = pcm_] { pcm->Fill(); };
}

void AudioClip::DropSamples() {
  // Without encoded bytes the samples could not be made again, so they are kept.
  if (stream_ || !decoded() || encoded_->empty()) return;
  std::lock_guard guard(pcm_->lock);
  pcm_->ready.store(false, std::memory_order_relaxed);
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<int16_t>().swap(pcm_->samples);
}

Own<AudioClip> AudioClip::FromFile(const std::string& path, bool stream) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("audio clip \"{}\" is missing", path);
    return {};
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto slash = path.find_last_of('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts only the last extension: "sfx/hit.loop.ogg" gives "hit.loop".
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return FromBytes(std::move(name), std::move(bytes), stream);
}

}  // namespace Kivra
