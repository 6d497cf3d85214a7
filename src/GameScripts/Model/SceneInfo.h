#pragma once
// One background scene: the levels it covers (after `lv`, up to and
// including `to`), its picture's scene name, and the scene-change screen's
// title and message (a localisation key wins over the literal text).
#include <cstdint>
#include <string>

#include "Engine/Core/Fields.h"

namespace MainGame {

struct SceneInfo {
  int32_t id = 0;
  int32_t lv = 0;
  int32_t to = 0;
  std::string sc;
  std::string title;
  std::string title_key;
  std::string content;
  std::string content_key;

  SceneInfo() = default;
  SceneInfo(int32_t id, std::string sc) : id(id), sc(std::move(sc)) {}
  SceneInfo(int32_t id, int32_t lv, int32_t to, std::string sc, std::string title, std::string title_key,
            std::string content, std::string content_key)
      : id(id),
        lv(lv),
        to(to),
        sc(std::move(sc)),
        title(std::move(title)),
        title_key(std::move(title_key)),
        content(std::move(content)),
        content_key(std::move(content_key)) {}

  KIVRA_FIELDS(SceneInfo, id, lv, to, sc, title, title_key, content, content_key)
};

}  // namespace MainGame
