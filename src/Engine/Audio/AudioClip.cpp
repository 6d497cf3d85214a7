#include "Engine/Audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Log.h"

namespace Kivra {

Own<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream) {
  std::string why;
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
  clip->stream_ = stream;
  if (stream) {
    sound.reset();
    clip->encoded_ = std::move(bytes);
    return clip;
  }
  clip->samples_.resize(size_t(sound->frames()) * size_t(sound->channels()));
  const int64_t got = sound->Read(clip->samples_.data(), sound->frames());
  clip->samples_.resize(size_t(got) * size_t(sound->channels()));
  clip->frames_ = got;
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
