#include "Engine/Audio/AudioClip.h"

#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Audio/SndMemory.h"
#include "Engine/Core/Log.h"

namespace Kivra {

Own<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes, bool stream) {
  SndMemory mem{bytes.data(), bytes.size(), 0};
  SF_INFO info{};
  SNDFILE* f = mem.Open(info);
  if (!f) {
    Log::Errorf("audio clip \"{}\" is damaged: {}", name, sf_strerror(nullptr));
    return {};
  }
  Own<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = info.channels;
  clip->rate_ = info.samplerate;
  clip->frames_ = info.frames;
  clip->stream_ = stream;
  if (stream) {
    sf_close(f);
    clip->encoded_ = std::move(bytes);
    return clip;
  }
  clip->samples_.resize(size_t(info.frames) * size_t(info.channels));
  sf_count_t got = sf_readf_short(f, clip->samples_.data(), info.frames);
  sf_close(f);
  clip->samples_.resize(size_t(got) * size_t(info.channels));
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
