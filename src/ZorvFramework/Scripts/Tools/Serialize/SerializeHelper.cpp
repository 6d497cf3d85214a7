/*
 * Moves records between memory and files as JSON, binary graphs or XML, doing the untyped half of
 * the work for the templates in the header. On a write, path and object are checked first, the
 * template then produces the text or bytes, and a function here hands them to IOHelper. The three
 * JSON readers differ only in their source: each ends in one shared step that refuses empty text
 * and decrypts on request, and the template parses what comes back. Failures detected here come
 * back as false or an empty result.
 */
#include "ZorvFramework/Scripts/Tools/Serialize/SerializeHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iterator>
#include <sstream>

#include <pugixml.hpp>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/App/Settings.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"

namespace ZorvFramework {

namespace {
// Key and IV come from the settings at each call, so a text can be decrypted only while the
// settings still give the pair it was encrypted with.
std::string SaveKey() { return Settings::GetString("saveDataKey"); }
std::string SaveIV() { return Settings::GetString("saveDataIV"); }

// Shared last step of the three JSON readers. Emptiness is tested on the raw text, before the
// cipher sees it, so an empty file counts as no content with or without encryption.
std::optional<std::string> Decrypted(std::string text, bool encry) {
  if (text.empty()) return std::nullopt;
  if (encry) text = SerializeHelper::Decrypt(text);
  return text;
}

// Writes v into an element the caller has already appended, and recurses for children. A member
// "a" holding [1,2] becomes an element a with two children named item, whose texts are 1 and 2.
void XmlValue(pugi::xml_node node, const Kivra::Value& v) {
  switch (v.kind()) {
    case Kivra::Value::Kind::Null:
      // The attribute tells a null from an empty string, which leaves an element without text or
      // attribute.
      node.append_attribute("nil") = "true";
      break;
    case Kivra::Value::Kind::Array:
      for (auto& item : v.Items()) XmlValue(node.append_child("item"), item);
      break;
    case Kivra::Value::Kind::Object:
      for (auto& [key, member] : v.Members()) XmlValue(node.append_child(key.c_str()), member);
      break;
    case Kivra::Value::Kind::String:
      node.text().set(v.AsString().c_str());
      break;
    default:
      // Kinds without a case of their own are written with the text JSON gives them.
      node.text().set(Kivra::Json::Write(v).c_str());
      break;
  }
}
}  // namespace

std::string SerializeHelper::Encrypt(std::string_view text) { return EncryptUtil::AesStr(text, SaveKey(), SaveIV()); }
std::string SerializeHelper::Decrypt(std::string_view base64) {
  return EncryptUtil::UnAesStr(base64, SaveKey(), SaveIV());
}

// Has to run before the template converts the object, because SerializeJson dereferences the
// pointer right after this returns true.
bool SerializeHelper::CheckJsonWrite(std::string_view path, bool hasObject) {
  if (path.empty()) {
    Log::w("SerializeJson Without Valid Path.");
    return false;
  }
  if (!hasObject) {
    Log::w("SerializeJson obj is Null.");
    return false;
  }
  return true;
}

bool SerializeHelper::WriteJsonText(std::string_view path, const std::string& json, bool encry) {
  try {
    if (json.empty()) return false;
    std::string text = encry ? Encrypt(json) : json;
    // An empty result from the cipher counts as a failure, and returning here leaves a file
    // already at the path as it was.
    if (text.empty()) return false;
    return IOHelper::WriteFile(path, text);
  } catch (const std::exception& e) {
    Kivra::Log::Error("serialize json error:" + std::string(e.what()));
    return false;
  }
}

std::optional<std::string> SerializeHelper::ReadJsonText(std::string_view path, bool encry) {
  if (path.empty()) {
    Log::w("DeserializeJson Without Valid Path.");
    return std::nullopt;
  }
  // An absent file is an ordinary answer and is not logged, unlike an empty path.
  if (!IOHelper::IsFileExist(path)) return std::nullopt;
  try {
    auto text = IOHelper::ReadFile(path);
    if (!text) return std::nullopt;
    return Decrypted(std::move(*text), encry);
  } catch (const std::exception& e) {
    Kivra::Log::Error("deserialize json error:" + std::string(e.what()));
    return std::nullopt;
  }
}

std::optional<std::string> SerializeHelper::ReadJsonRelative(std::string_view path, bool encry) {
  if (path.empty()) {
    Log::w("DeserializeJson Without Valid Path.");
    return std::nullopt;
  }
  try {
    auto bytes = FileMgr::S().ReadSync(path);
    if (!bytes) return std::nullopt;
    return Decrypted(std::string(bytes->begin(), bytes->end()), encry);
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
    Log::w("DeserializeJson Failed!");
    return std::nullopt;
  }
}

// Takes over the handle it is given and reads from the stream's current position to its end.
std::optional<std::string> SerializeHelper::ReadJsonStream(ReadStream stream, bool encry) {
  if (!stream) {
    Log::w("DeserializeJson Failed!");
    return std::nullopt;
  }
  try {
    // istreambuf_iterator copies raw characters, so whitespace is kept. The extra parentheses stop
    // the line from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
    // This function's hold on the stream is given up before decryption, since the text is complete
    // by now.
    stream.reset();
    return Decrypted(std::move(text), encry);
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
    Log::w("DeserializeJson Failed: the stream could not be read");
    return std::nullopt;
  }
}

bool SerializeHelper::CheckBinaryWrite(std::string_view path, bool hasObject) {
  if (path.empty()) {
    Log::e("SerializeBinary Without Valid Path.");
    return false;
  }
  if (!hasObject) {
    Log::e("SerializeBinary obj is Null.");
    return false;
  }
  return true;
}

bool SerializeHelper::WriteBytes(std::string_view path, const std::string& bytes) {
  return IOHelper::WriteFile(path, bytes);
}

std::any SerializeHelper::DeserializeBinary(ReadStream stream) {
  if (!stream) {
    Log::w("DeserializeBinary Failed!");
    return {};
  }
  std::string bytes((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
  // The state has to be read before the reset below, after which there is no stream to ask.
  const bool readFailed = stream->bad();
  stream.reset();
  std::string error = readFailed ? "the stream could not be read" : "";
  std::any graph = readFailed ? std::any() : Nrbf::Read(bytes, &error);
  if (!graph.has_value()) {
    Kivra::Log::Error("binary graph: " + error);
    Log::w("DeserializeBinary Failed!");
  }
  return graph;
}

std::any SerializeHelper::DeserializeBinary(std::string_view path) {
  if (path.empty()) {
    Log::w("DeserializeBinary Without Valid Path.");
    return {};
  }
  if (!IOHelper::IsFileExist(path)) {
    Log::w("DeserializeBinary File Not Exit.");
    return {};
  }
  auto stream = FileMgr::S().OpenReadStream(path);
  // A stream that did not open leaves bytes empty, and Nrbf::Read then judges those like any other
  // content.
  std::string bytes =
      stream ? std::string((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>()) : std::string();
  std::string error;
  std::any graph = Nrbf::Read(bytes, &error);
  if (!graph.has_value()) Log::w("DeserializeBinary Failed:" + std::string(path) + " (" + error + ")");
  return graph;
}

void SerializeHelper::WarnXml(std::string_view what) { Log::w(what); }

// The whole document is built in memory before the old file is deleted, so an exception while
// building leaves that file in place. The declaration is appended before the root because XML
// requires it first.
bool SerializeHelper::WriteXml(std::string_view path, const Kivra::Value& value, const std::string& rootName) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  XmlValue(doc.append_child(rootName.c_str()), value);
  std::ostringstream out;
  doc.save(out, "  ");
  IOHelper::DeleteFile(path);
  return IOHelper::WriteFile(path, out.str());
}

// Reduces a C++ type name to its last part: ZorvFramework::Foo gives Foo, and Foo<int> gives Foo.
std::string SerializeHelper::RootName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates its result with malloc, so it is freed here, after name has copied
  // it. On failure the pointer is null, which free accepts.
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  if (auto angle = name.find('<'); angle != std::string::npos) name = name.substr(0, angle);
  return name.empty() ? "Object" : name;
}

}  // namespace ZorvFramework
