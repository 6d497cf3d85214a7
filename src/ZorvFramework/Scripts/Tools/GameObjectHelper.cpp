/*
 * Splits a slash-separated path into names and resolves them one level at a time, each under the
 * node found before it, creating missing ones on request. Also reparents nodes with a fresh local
 * position and scale.
 */
#include "ZorvFramework/Scripts/Tools/GameObjectHelper.h"

#include <string>

#include "Engine/Scene/Scene.h"

namespace ZorvFramework {

Kivra::Node* GameObjectHelper::FindGameObject(Kivra::Node*, std::string_view path, bool build, bool dontDestroy) {
  if (path.empty()) return nullptr;
  // Empty pieces are kept: "a//b" gives "a", "" and "b".
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    pieces.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return FindGameObject(nullptr, pieces, 0, build, dontDestroy);
}

// Unlike the path form, this one honours `root`: the search starts below it, or at scene level
// when it is null. An `index` past the end returns `root` unchanged.
Kivra::Node* GameObjectHelper::FindGameObject(Kivra::Node* root, const std::vector<std::string_view>& subPath,
                                              size_t index, bool build, bool dontDestroy) {
  for (; index < subPath.size(); ++index) {
    std::string_view name = subPath[index];
    Kivra::Node* found = root ? root->Find(name) : Kivra::Scene::Current().FindActiveNode(name);
    if (!found && build) {
      auto made = Kivra::Node::Create(std::string(name), root);
      if (index == 0 && dontDestroy) made->DontDestroyOnLoad();
      found = made.Get();
    }
    if (!found) return nullptr;
    root = found;
  }
  return root;
}

void GameObjectHelper::SetParent(Kivra::Node* root, Kivra::Node* parent) {
  root->SetParent(parent, true);
  root->SetLocalPosition(Kivra::Vec3(0));
  root->SetLocalScale(Kivra::Vec3(1));
}

}  // namespace ZorvFramework
