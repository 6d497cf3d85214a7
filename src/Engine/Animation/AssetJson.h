#pragma once
// What the animation assets' FromJson share: the text parsed, then read by the
// asset's own FromValue; a text that is no JSON is named in the error with its
// kind and name.
#include <string>
#include <string_view>

#include "Engine/Core/Object.h"
#include "Engine/Core/Value.h"

namespace Kivra {

template <class T>
Own<T> AssetFromJson(std::string_view text, std::string* error, std::string name, const char* kind) {
  std::string why;
  auto v = Json::Parse(text, &why);
  if (!v) {
    if (error) *error = std::string(kind) + " \"" + name + "\": " + why;
    return {};
  }
  return T::FromValue(*v, error, std::move(name));
}

}  // namespace Kivra
