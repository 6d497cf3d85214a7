#pragma once
// The framework's general toolbox: texts into lists, vectors and colours,
// safe formatting, paths and files, scene-tree operations, angles and
// argument arrays. Number texts are read by the desktop's culture, which is
// the invariant one: "1,234.5" is a float, "1.5" never an int. A failed
// parse gives 0 (false).
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Format.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Render/Material.h"
#include "Engine/Scene/Node.h"

namespace ZorvFramework {

class Helper {
 public:
  // ---- texts to values ----
  // "Split" cuts at every occurrence of the first character of `splitter`,
  // keeping empty pieces; an empty value or splitter gives nothing.
  static std::vector<std::string> String2ListString(std::string_view value, std::string_view splitter);
  static std::vector<int32_t> String2ListInt(std::string_view value, std::string_view splitter);
  static std::vector<float> String2ListFloat(std::string_view value, std::string_view splitter);
  static std::vector<bool> String2ListBool(std::string_view value, std::string_view splitter);
  static std::vector<std::string> String2ObjectArray(std::string_view value, std::string_view splitter);
  static std::vector<int32_t> String2IntArray(std::string_view data, std::string_view split);
  static int32_t String2Int(std::string_view value);
  static int64_t String2Int64(std::string_view value);
  static float String2Float(std::string_view value);
  static double String2Double(std::string_view value);
  // An int above 0, or "true"/"false" in any case.
  static bool String2Bool(std::string_view value);
  static std::string StringClone(std::string_view value) { return std::string(value); }
  static Kivra::Vec2 String2Vector2(std::string_view pos, std::string_view split = ",");
  static Kivra::Vec3 String2Vector3(std::string_view pos, std::string_view split = ",");
  // "r,g,b[,a]" of 0..255; white for an empty text.
  static Kivra::Color String2Color(std::string_view value, std::string_view split);
  // Two hexadecimal digits per channel ("FF8" reads FF, 8); white for an
  // empty text or a bad digit (logged).
  static Kivra::Color String2ColorHex(std::string_view value);
  static std::string ListInt2String(const std::vector<int32_t>& list, char split);
  // "a=1&b=2"; a piece that is not exactly key=value is skipped; a repeated
  // key is std::invalid_argument.
  static Kivra::OrderedMap<std::string, std::string> GetUrlParmDict(std::string_view parmStr);

  // ---- formatting and call texts ----
  // Like Kivra::Format, but a format that names a missing argument or has a
  // stray brace is logged and returned as it is.
  static std::string SafeFormat(std::string_view format, const std::vector<Kivra::FormatArg>& args);
  static std::string SafeFormat(std::string_view format, std::string_view paramList);  // ";"-separated
  // "10K" from 10000 on (whole thousands), the plain number below.
  static std::string FormatAmount(int32_t count);
  // False for "", "-1" and the null words.
  static bool IsConfigStringValid(std::string_view value);
  static bool StringStartWith(std::string_view str, std::string_view value) { return str.starts_with(value); }
  // Characters, one at code 128 and above counting twice.
  static int32_t GetCharacterCount(std::string_view str);
  static std::string GetFuncName(std::string_view func);
  static std::vector<std::string> GetFuncParams(std::string_view func);
  // "Panel_#3.cfg" gives "Panel.cfg"; "" without "_#".
  static std::string GetClassName(std::string_view name);
  // "Outer::Method()->...->Caller()": the callers, outermost first, up to the
  // first frame outside the game's own code.
  static std::string GetStackTraceModelName();
  // "Type::Method" of each caller, the nearest first, at most `maxFrames`,
  // ending at the first frame outside the executable.
  static std::vector<std::string> GetCallerNames(int maxFrames);
  // The same callers with the source file (its name only) and line of each
  // call, read from the executable's line tables by the system's symbolizer
  // (once per address); "?" and 0 where it cannot tell.
  struct CallerFrame {
    std::string method, file;
    int line = 0;
  };
  static std::vector<CallerFrame> GetCallerFrames(int maxFrames);

  // ---- files and paths ----
  // Whole UTC seconds since the start of year 1.
  static int64_t GetCurrentTimeSecond();
  // Null (and an error line) when the file cannot be read.
  static std::optional<std::vector<uint8_t>> LoadDataFromFile(const std::string& path);
  static std::string GetFileNameFromPath(std::string_view url);
  // std::out_of_range without a "/".
  static std::string GetDirFromPath(std::string_view url);
  // The last `floor` segments removed; std::out_of_range past the first.
  static std::string BackDir(std::string_view dir, int floor);

  // ---- scene trees (null arguments do nothing where tested) ----
  static void SetLocalPosition(Kivra::Node* tran, float x, float y, float z);
  static void SetLocalPosition(Kivra::Node* tran, Kivra::Vec3 pos);
  // Object form: nothing when either is null; keeps its world placement,
  // then resets the local transform.
  static void SetParent(Kivra::Node* go, Kivra::Node* parent);
  // Transform form: a null parent makes it a root.
  static void SetParent(Kivra::Node* objTrans, Kivra::Node* parent, bool resetPosition);
  static void ResetTransform(Kivra::Node* objTrans);
  static void DestroyChildren(Kivra::Node* parent);
  static bool IsMyChild(const Kivra::Node* parent, const Kivra::Node* child);
  static Kivra::Node* FindChildRecursively(Kivra::Node* parent, std::string_view name);
  static std::vector<Kivra::Node*> FindChildrenRecursively(Kivra::Node* parent, std::string_view name);
  template <class T>
  static std::vector<T*> FindChildrenRecursively(Kivra::Node* parent, std::string_view name) {
    std::vector<T*> out;
    for (Kivra::Node* n : FindChildrenRecursively(parent, name))
      if (T* t = n->GetComponent<T>()) out.push_back(t);
    return out;
  }
  template <class T>
  static T* FindChildComponent(Kivra::Node* parent, std::string_view childName) {
    if (!parent || childName.empty()) return nullptr;
    Kivra::Node* n = parent->Find(childName);
    return n ? n->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* AddComponent(Kivra::Node* go) {
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  static void PassLayer(const Kivra::Node* source, Kivra::Node* go);
  static void SetLayerRecursively(Kivra::Node* parent, int layer);
  static void SwitchLayerRecursively(Kivra::Node* parent, int newLayer, int layerToReplace);
  // Every graphic below draws with the given kind of material.
  static void SetShaderRecursively(Kivra::Node* parent, Kivra::Material::Kind shader);
  // Every collider on the node and its active descendants.
  static void SetCollider(Kivra::Node* go, bool hasColider);

  // ---- geometry ----
  static float Distance(Kivra::Vec3 a, Kivra::Vec3 b);
  static float Distance2D(Kivra::Vec3 a, Kivra::Vec3 b);  // in the x-z plane
  static bool IsDistanceLonger(Kivra::Vec3 a, Kivra::Vec3 b, float distance);
  static Kivra::Vec3 IgnoreHeight(Kivra::Vec3 p) { return {p.x, 0, p.z}; }
  static float AngleFit(float angle);   // [-180, 180)
  static float AngleFit2(float angle);  // [0, 360)
  static Kivra::Vec3 EulerFit(Kivra::Vec3 euler);
  // The destination reached by the shorter turn on each axis.
  static Kivra::Vec3 GetSmoothEulerDest(Kivra::Vec3 begin, Kivra::Vec3 dest);
  static float Angle2Radian(float angle) { return angle * 3.1415927f / 180.0f; }
  static float Radian2Angle(float radian) { return radian * 180.0f / 3.1415927f; }

  // ---- argument arrays ----
  template <class T>
  static std::vector<T> NewArgList(const std::vector<T>& args, int start) {
    if (start < 0 || size_t(start) >= args.size()) return {};
    return std::vector<T>(args.begin() + start, args.end());
  }
  static std::vector<std::string> NewStringList(const std::vector<std::string>& args, int start) {
    return NewArgList(args, start);
  }
  // A negative index is std::out_of_range; past the end or empty gives 0.
  static int32_t QueryIntArgs(const std::vector<std::any>& args, int index);
  static bool QueryBoolArgs(const std::vector<std::any>& args, int index);
  static float QueryFloatArgs(const std::vector<std::any>& args, int index);
  template <class T>
  static std::vector<T> MergerArray(const std::vector<T>& first, const std::vector<T>& second) {
    std::vector<T> out(first);
    out.insert(out.end(), second.begin(), second.end());
    return out;
  }
};

}  // namespace ZorvFramework
