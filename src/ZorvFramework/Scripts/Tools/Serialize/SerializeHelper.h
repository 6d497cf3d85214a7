#pragma once
// Records to files and back: JSON (optionally encrypted with the save-data
// key and IV of the settings), MS-NRBF binary graphs of registered classes,
// and XML. Readers answer empty for a missing path, file or content, with the
// log lines of each call; none throws.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Core/Fields.h"
#include "ZorvFramework/Scripts/Tools/IO/FileMgr.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"
#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.h"

namespace ZorvFramework {

class SerializeHelper {
 public:
  template <class T>
  static bool SerializeJson(std::string_view path, const T* obj, bool encry) {
    if (!CheckJsonWrite(path, obj != nullptr)) return false;
    return WriteJsonText(path, JsonHelper::ToJson(*obj), encry);
  }
  template <class T>
  static std::optional<T> DeserializeJson(std::string_view path, bool encry) {
    auto text = ReadJsonText(path, encry);
    if (!text) return std::nullopt;
    return JsonHelper::ToObject<T>(*text);
  }
  // Through FileMgr: the downloaded copy first, then the package.
  template <class T>
  static std::optional<T> DeserializeJsonRelativePath(std::string_view path, bool encry) {
    auto text = ReadJsonRelative(path, encry);
    if (!text) return std::nullopt;
    return JsonHelper::ToObject<T>(*text);
  }
  template <class T>
  static std::optional<T> DeserializeJson(ReadStream stream, bool encry) {
    auto text = ReadJsonStream(std::move(stream), encry);
    if (!text) return std::nullopt;
    return JsonHelper::ToObject<T>(*text);
  }

  // T must be registered with Nrbf::RegisterClass.
  template <class T>
  static bool SerializeBinary(std::string_view path, const T* obj) {
    if (!CheckBinaryWrite(path, obj != nullptr)) return false;
    return WriteBytes(path, Nrbf::Write(*obj));
  }
  // The root as the std::shared_ptr of its registered class; empty for a
  // graph that is damaged or names a class that is not registered.
  static std::any DeserializeBinary(ReadStream stream);
  static std::any DeserializeBinary(std::string_view path);

  template <Kivra::Record T>
  static bool SerializeXML(std::string_view path, const T* obj) {
    if (path.empty() || !obj) {
      WarnXml(path.empty() ? "SerializeXML Without Valid Path." : "SerializeXML obj is Null.");
      return false;
    }
    return WriteXml(path, Kivra::ToValue(*obj), RootName(typeid(T)));
  }

  // The save-data cipher: AES-CBC with the settings' key and IV, as Base64.
  static std::string Encrypt(std::string_view text);
  static std::string Decrypt(std::string_view base64);

 private:
  static bool CheckJsonWrite(std::string_view path, bool hasObject);
  static bool WriteJsonText(std::string_view path, const std::string& json, bool encry);
  static std::optional<std::string> ReadJsonText(std::string_view path, bool encry);
  static std::optional<std::string> ReadJsonRelative(std::string_view path, bool encry);
  static std::optional<std::string> ReadJsonStream(ReadStream stream, bool encry);
  static bool CheckBinaryWrite(std::string_view path, bool hasObject);
  static bool WriteBytes(std::string_view path, const std::string& bytes);
  static void WarnXml(std::string_view what);
  static bool WriteXml(std::string_view path, const Kivra::Value& value, const std::string& rootName);
  static std::string RootName(const std::type_info& type);
};

}  // namespace ZorvFramework
