/*
 * Copies the callback list, changes the copy and swaps it in under the lock, while Update only
 * fetches the current list under the lock and calls it with the lock released. A callback may
 * therefore add or remove without a deadlock, and the change counts from the next Update. A throw
 * skips the remaining callbacks of that frame.
 */
#include "ZorvFramework/Scripts/Framework/App/AppLoopMgr.h"

#include <exception>

#include "Engine/Core/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(AppLoopMgr)

void AppLoopMgr::AddOnUpdate(Action a) {
  std::lock_guard guard(m_Lock);
  auto next = std::make_shared<List>(onUpdate ? *onUpdate : List{});
  next->push_back(std::move(a));
  onUpdate = std::move(next);
}

void AppLoopMgr::RemoveOnUpdate(const Action& a) {
  std::lock_guard guard(m_Lock);
  if (!onUpdate) return;
  auto next = std::make_shared<List>(*onUpdate);
  // Searched from the back, so of equal callbacks the last one added goes.
  for (auto it = next->rbegin(); it != next->rend(); ++it)
    if (*it == a) {
      next->erase(std::next(it).base());
      onUpdate = next->empty() ? nullptr : std::move(next);
      return;
    }
}

void AppLoopMgr::Update() {
  std::shared_ptr<const List> list;
  {
    std::lock_guard guard(m_Lock);
    list = onUpdate;
  }
  if (!list) return;
  try {
    for (auto& a : *list) a();
  } catch (const std::exception& e) {
    Kivra::Log::Write(Kivra::LogLevel::Exception, e.what());
  } catch (...) {
    Kivra::Log::Write(Kivra::LogLevel::Exception, "unknown exception");
  }
}

}  // namespace ZorvFramework
