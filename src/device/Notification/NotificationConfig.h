#pragma once
// The shape of the configuration the notification plugin receives as JSON:
// the scheduled notifications and their texts per language.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Fields.h"

namespace Tarvo::Notification {

struct NotificationInfo {
  int32_t id = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  bool loop = false;
  bool supportFullScreen = false;
  // Event names the plugin reports for a sent and a tapped notification.
  std::optional<std::string> sendEvent;
  std::optional<std::string> clickEvent;
  KIVRA_FIELDS(NotificationInfo, id, hour, minute, loop, supportFullScreen, sendEvent, clickEvent)
};

struct NotificationMessageContent {
  std::string language;
  std::string title;
  std::string message;
  KIVRA_FIELDS(NotificationMessageContent, language, title, message)
};

struct NotificationMessage {
  int32_t notification = 0;
  int32_t id = 0;
  std::vector<NotificationMessageContent> contents;
  KIVRA_FIELDS(NotificationMessage, notification, id, contents)
};

struct NotificationConfig {
  std::vector<NotificationInfo> notifications;
  std::vector<NotificationMessage> messages;
  std::vector<NotificationMessage> fullscreen;
  KIVRA_FIELDS(NotificationConfig, notifications, messages, fullscreen)

  void SetNotificationInfo(int32_t id, int32_t hour, int32_t minute, bool loop, bool supportFullScreen) {
    notifications.push_back({id, hour, minute, loop, supportFullScreen, std::nullopt, std::nullopt});
  }
  void SetNotificationInfos(const std::vector<NotificationInfo>& list) {
    notifications.insert(notifications.end(), list.begin(), list.end());
  }
  void SetNotificationMessage(const NotificationMessage& message) { messages.push_back(message); }
  void SetNotificationMessages(const std::vector<NotificationMessage>& list) {
    messages.insert(messages.end(), list.begin(), list.end());
  }
  void SetFullscreenMessage(const NotificationMessage& message) { fullscreen.push_back(message); }
  void SetFullscreenMessages(const std::vector<NotificationMessage>& list) {
    fullscreen.insert(fullscreen.end(), list.begin(), list.end());
  }
};

}  // namespace Tarvo::Notification
