/*
 * Plays a flip-book of sprites and spins a node without end. For the flip-book, UpdateSprites
 * drops the previous run, loads the named assets at once, draws a first frame and posts a
 * repeating timer whose ticks step the index in OnTimeReach. The loader and the timer id belong to
 * one run, and CleanPreRes releases them together. The spin is a single looping tween, started
 * again on each enable.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/SpriteAnim.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(SpriteAnim)
KIVRA_REGISTER_COMPONENT(RotateForever)

Kivra::UIImage* SpriteAnim::targetImage() {
  if (!m_TargetImage) m_TargetImage = GetComponent<Kivra::UIImage>();
  return m_TargetImage.Get();
}

void SpriteAnim::SetSpriteNames(std::vector<std::string> names) {
  m_SpritesNames = std::move(names);
  UpdateSprites();
}

void SpriteAnim::Start() {
  // Names a template sets play from the first frame on.
  if (!m_Started && !m_SpritesNames.empty() && m_TimerID == 0) UpdateSprites();
  // A timer already running here means the names were set before Start, so the list is not loaded
  // a second time.
  m_Started = true;
}

void SpriteAnim::UpdateSprites() {
  // The old timer has to go before its id is overwritten, or it would keep ticking beside the new
  // one. An emptied list therefore also stops the animation.
  CleanPreRes();
  Kivra::UIImage* image = targetImage();
  if (!image || m_SpritesNames.empty()) return;
  m_ResLoader = ResLoader::Allocate();
  m_ResLoader->Add2Load(m_SpritesNames);
  m_ResLoader->LoadSync();
  m_SpritesArray.clear();
  ResMgr* mgr = ResMgr::S();
  for (auto& name : m_SpritesNames) {
    auto asset = mgr ? mgr->GetAsset<Kivra::SpriteAsset>(name) : Kivra::Own<Kivra::SpriteAsset>();
    // A name without an asset still takes a slot with an empty sprite, so the frames keep the
    // order and timing of the names.
    m_SpritesArray.push_back(asset ? asset->sprite() : Kivra::Sprite{});
  }
  OnTimeReach(0);
  if (Timer* timer = Timer::S())
    m_TimerID = timer->Post2Scale(
        [self = Kivra::Ref<SpriteAnim>(this)](int count) {
          if (self) self->OnTimeReach(count);
        },
        m_Duration, -1);
}

void SpriteAnim::OnTimeReach(int) {
  if (m_SpritesArray.empty()) return;
  // The index moves on before the draw: from 0, three sprites show as 1, 2, 0, 1. UpdateSprites
  // does not reset it, and the modulo brings it into the range of a shorter list.
  m_CurrentIndex = (m_CurrentIndex + 1) % int(m_SpritesArray.size());
  if (Kivra::UIImage* image = targetImage()) image->sprite = m_SpritesArray[size_t(m_CurrentIndex)];
}

void SpriteAnim::CleanPreRes() {
  if (m_ResLoader) {
    m_ResLoader->Recycle2Cache();
    m_ResLoader = {};
  }
  m_SpritesArray.clear();
  // Ids start at 1; 0 stands for no timer.
  if (m_TimerID >= 1) {
    if (Timer* timer = Timer::S()) timer->Cancel(m_TimerID);
    m_TimerID = 0;
  }
}

void SpriteAnim::OnDestroy() {
  if (!MonoSingleton::isApplicationQuit()) CleanPreRes();
}

void RotateForever::OnEnable() { StartAnim(m_Target.Get()); }

void RotateForever::StartAnim(Kivra::Node* t) {
  Kivra::Node* target = t ? t : node();
  // One spin at a time: enabling again restarts it rather than adding speed.
  m_Tweener.Kill();
  // Each step sets the rotation from this fixed base instead of adding to the last one, so no
  // error builds up, and a full turn ends where the next begins.
  const Kivra::Quat base = target->localRotation();
  const Kivra::Vec3 axis = y_Axis ? Kivra::Vec3(0, 1, 0) : Kivra::Vec3(0, 0, 1);
  const float turn = clockwise ? -360.0f : 360.0f;
  Kivra::Ref<Kivra::Node> ref(target);
  m_Tweener = Kivra::Tween::Float(0, turn, m_Duration,
                                  [ref, base, axis](float degrees) {
                                    if (ref) ref->SetLocalRotation(base * glm::angleAxis(glm::radians(degrees), axis));
                                  })
                  .SetEase(Kivra::Ease::Linear)
                  .SetLoops(-1)
                  .SetTarget(target)
                  .SetLink(node());
}

}  // namespace ZorvFramework
