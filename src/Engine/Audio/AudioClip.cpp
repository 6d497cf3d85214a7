#include "Engine/Audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Log.h"

namespace Kivra {

std::optional<AudioClip::Decoded> AudioClip::Decode(std::span<const uint8_t> bytes, std::string* error) {
  auto sound = SoundStream::Open(bytes, error);
  if (!sound) return std::nullopt;
  Decoded d;
  d.channels = sound->channels();
  d.rate = sound->rate();
  d.samples.resize(size_t(sound->frames()) * size_t(sound->channels()));
  d.frames = sound->Read(d.samples.data(), sound->frames());
  d.samples.resize(size_t(d.frames) * size_t(d.channels));
  return d;
}

Own<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream) {
  std::string why;
  if (!stream) {
    auto decoded = Decode(bytes, &why);
    if (!decoded) {
      Log::Errorf("audio clip \"{}\" is damaged: {}", name, why);
      return {};
    }
    return FromDecoded(std::move(name), std::move(*decoded));
  }
  auto sound = SoundStream::Open(bytes, &why);
  if (!sound) {
    Log::Errorf("audio clip \"{}\" is damaged: {}", name, why);
    return {};
  }
  Own<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = sound->channels();
  clip->rate_ = sound->rate();
  clip->frames_ = sound->frames();
  clip->stream_ = true;
  sound.reset();
  clip->encoded_ = std::move(bytes);
  return clip;
}

Own<AudioClip> AudioClip::FromDecoded(std::string name, Decoded decoded) {
  Own<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = decoded.channels;
  clip->rate_ = decoded.rate;
  clip->frames_ = decoded.frames;
  clip->samples_ = std::move(decoded.samples);
  return clip;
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
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return FromBytes(std::move(name), std::move(bytes), stream);
}

}  // namespace Kivra
