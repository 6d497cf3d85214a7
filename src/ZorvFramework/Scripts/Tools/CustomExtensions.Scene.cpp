#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <deque>
#include <exception>
#include <map>

#include "Engine/Core/Clock.h"

namespace CustomExtensions {

using Kivra::Node;
using Kivra::Vec3;

void SetX(Node* t, float v) {
  Vec3 p = t->position();
  t->SetPosition({v, p.y, p.z});
}
void SetY(Node* t, float v) {
  Vec3 p = t->position();
  t->SetPosition({p.x, v, p.z});
}
void SetZ(Node* t, float v) {
  Vec3 p = t->position();
  t->SetPosition({p.x, p.y, v});
}
void SetLocalX(Node* t, float v) {
  Vec3 p = t->localPosition();
  t->SetLocalPosition({v, p.y, p.z});
}
void SetLocalY(Node* t, float v) {
  Vec3 p = t->localPosition();
  t->SetLocalPosition({p.x, v, p.z});
}
void SetLocalZ(Node* t, float v) {
  Vec3 p = t->localPosition();
  t->SetLocalPosition({p.x, p.y, v});
}

Kivra::Quat LookRotation(Vec3 forward) {
  if (glm::length(forward) < 1e-6f) return Kivra::Quat(1, 0, 0, 0);
  return glm::quatLookAtLH(glm::normalize(forward), Vec3(0, 1, 0));
}

void LookAtXZ(Node* trans, Vec3 target) {
  Vec3 p = trans->position();
  trans->SetRotation(LookRotation(Vec3(target.x, p.y, target.z) - p));
}

void ResetTrans(Node* trans, float scaleRate, bool) {
  trans->SetLocalPosition(Vec3(0));
  trans->SetLocalEulerAngles(Vec3(0));
  trans->SetLocalScale(Vec3(scaleRate));
}

void ResetTrs(Node* go) {
  go->SetLocalPosition(Vec3(0));
  go->SetLocalScale(Vec3(1));
  go->SetLocalRotation(Kivra::Quat(1, 0, 0, 0));
}

std::vector<Node*> GetChildTrsList(const Node* root) {
  std::vector<Node*> out;
  for (auto& c : root->children()) out.push_back(c.Get());
  return out;
}

void IterateGameObject(Node* go, const std::function<void(Node*)>& handle) {
  std::deque<Kivra::Own<Node>> queue{Kivra::Own<Node>(go)};
  while (!queue.empty()) {
    Kivra::Own<Node> n = std::move(queue.front());
    queue.pop_front();
    for (auto& c : n->children()) queue.push_back(c);
    if (handle) handle(n.Get());
  }
}

void SetAllLayer(Node* go, int layer) {
  IterateGameObject(go, [layer](Node* n) { n->SetLayer(layer); });
}

Node* FindFunc(const Node* transform, std::string_view name, bool fullMatch, bool ignoreCase) {
  if (Node* hit = transform->Find(name)) return hit;
  for (auto& c : transform->children())
    if (Node* hit = FindFunc(c.Get(), name, fullMatch, ignoreCase)) return hit;
  return nullptr;
}

namespace {
Kivra::Routine DoCallWithDelay(Kivra::Component* host, Kivra::CancelToken token, std::function<void()> call,
                               float delay) {
  if (delay <= 0) {
    co_await Kivra::NextFrame();
  } else {
    const float t0 = Kivra::Clock::Current().time();
    while (Kivra::Clock::Current().time() < t0 + delay) co_await Kivra::NextFrame();
  }
  if (call) call();
}

std::map<std::string, detail::HandlerFactory, std::less<>>& Handlers() {
  static std::map<std::string, detail::HandlerFactory, std::less<>> h;
  return h;
}
}  // namespace

DelayedCall CallWithDelay(Kivra::Component* obj, float delay, std::function<void()> call) {
  auto source = std::make_shared<Kivra::CancelSource>();
  Kivra::Routine r = DoCallWithDelay(obj, source->Token(), std::move(call), delay);
  return DelayedCall(std::move(r), std::move(source));
}

void detail::RegisterHandlerClass(std::string_view fullName, HandlerFactory factory) {
  Handlers()[std::string(fullName)] = factory;
}

Kivra::Own<Kivra::Object> detail::MakeHandler(std::string_view fullName) {
  auto it = Handlers().find(fullName);
  if (it == Handlers().end()) {
    Kivra::Log::Error("Not Find Handler Class:" + std::string(fullName));
    return {};
  }
  try {
    return it->second();
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
  } catch (...) {
    Kivra::Log::Error("handler construction failed");
  }
  return {};
}

}  // namespace CustomExtensions
