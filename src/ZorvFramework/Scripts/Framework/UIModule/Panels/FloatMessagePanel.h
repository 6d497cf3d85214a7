#pragma once
// Short floating messages: each shows at a start point, drifts to an end
// point and fades; the panel closes itself once none is left. Messages closer
// together than the send interval are dropped, not queued.
#include <string>
#include <vector>

#include "Engine/UI/Graphics/Text.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"

namespace ZorvFramework {

class FloatMsg {
 public:
  explicit FloatMsg(std::string message = {}) : m_Message(std::move(message)) {}
  const std::string& message() const { return m_Message; }
  void SetMessage(std::string m) { m_Message = std::move(m); }

 private:
  std::string m_Message;
};

// On the item template: grows its background with a text taller than the box.
class FloatMessageItem final : public Kivra::Component {
  KIVRA_COMPONENT(FloatMessageItem, Kivra::Component, m_Text, m_Bg)
 public:
  Kivra::Ref<Kivra::Text> m_Text;
  Kivra::Ref<Kivra::RectTransform> m_Bg;
  void Awake() override;
  void SetFloatMsg(const FloatMsg* msg);

 private:
  float m_StartTextHeight = 0;
  float m_BgStartHeight = 0;
};

class FloatMessagePanel final : public AbstractPanel {
  KIVRA_COMPONENT(FloatMessagePanel, AbstractPanel, m_Prefab, m_Root, m_StartPos, m_EndPos, m_AnimTime, m_FadeTime,
                  m_SendOffsetTime)
 public:
  static constexpr int32_t kUIID = int32_t(EngineUI::FloatMessagePanel);

  Kivra::Ref<Kivra::Node> m_Prefab;
  Kivra::Ref<Kivra::Node> m_Root;
  Kivra::Vec3 m_StartPos{0, 0, 0};
  Kivra::Vec3 m_EndPos{0, 0, 0};
  float m_AnimTime = 1;
  float m_FadeTime = 0.5f;
  float m_SendOffsetTime = 0.1f;

  // On the open panel, or opening it first.
  static void ShowFloatMsg(const std::string& msg);
  void ShowMsg(const std::string& msg) { PlayFloatMessage(msg); }
  void PlayFloatMessage(const std::string& msg);
  void PlayFloatMessage(const std::string& msg, Kivra::Vec3 from, Kivra::Vec3 to) { PlayFloatMessage(msg); }
  void ShowMsg(const FloatMsg& msgVo, bool check);
  bool CheckIsShowAble() const;
  int animItemCount() const { return m_AnimItemCount; }

  int32_t sortIndex() const override { return 20000001; }
  void OnUIInit() override {
    AbstractPanel::OnUIInit();
    InitFloatMessage();
  }
  void OnOpen() override { m_IsOpen = true; }
  void OnClose() override { m_IsOpen = false; }
  void OnPanelOpen(const UIArgs& args) override;
  void BeforeDestroy() override;
  void Update() override;

 private:
  void InitFloatMessage();
  std::vector<FloatMsg> m_MsgList;  // a stack: nothing pushes onto it
  Kivra::Own<GameObjectPool> m_GameObjectPool;
  // Long ago, so that a message in the app's first tenth of a second shows.
  float m_LastSendTime = -1e9f;
  int32_t m_AnimItemCount = 0;
  bool m_IsOpen = false;
  bool m_IsInit = false;
  Kivra::Color m_InitColor;
};

}  // namespace ZorvFramework
