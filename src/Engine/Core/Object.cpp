/*
 * Ends objects in two stages: destruction runs the hook and marks the object dead, while its
 * memory stays until the last Own releases it.
 */
#include "Engine/Core/Object.h"

namespace Kivra {

DestroyQueue* DestroyQueue::current = nullptr;

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(new detail::LifeBlock{this}), id_(g_nextId++) {}

Object::~Object() {
  // Refs may still hold the block, so it is marked before the object gives up its own share.
  life_->alive = false;
  life_->object = nullptr;
  life_->DropWeak();
}

void Object::Destroy() {
  if (!life_->alive || destroyPending_) return;
  if (!DestroyQueue::current) {
    DestroyImmediate();
    return;
  }
  destroyPending_ = true;
  DestroyQueue::current->Enqueue(this);
}

void Object::DestroyImmediate() {
  if (!life_->alive || dying_) return;
  // Set before the hook runs, so a nested call returns at once.
  dying_ = true;
  Own<Object> keep(this);  // a hook may drop the last owner
  OnDestroyed();
  alive_ = false;
  life_->alive = false;
}

}  // namespace Kivra
