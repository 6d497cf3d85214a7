#include "ZorvFramework/Scripts/Tools/Helpers/Helper.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"

namespace ZorvFramework {

namespace {

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> SplitAt(std::string_view value, char c) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = value.find(c, from);
    out.emplace_back(value.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// An optional sign, digits, surrounding white space; nothing else.
template <class I>
std::optional<I> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  I v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// A float text with grouping commas before the point, an exponent, or one of
// the invariant words for the non-finite values.
template <class F>
std::optional<F> ParseFloating(std::string_view text) {
  text = Trim(text);
  if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
  if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<F>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
  std::string plain;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool beforePoint = true, digits = false;
  for (char c : text) {
    if (c == ',' && beforePoint && digits) continue;
    if (c == '.' || c == 'e' || c == 'E') beforePoint = false;
    if (c >= '0' && c <= '9') digits = true;
    plain += c;
  }
  if (plain.empty() || plain.front() == '+' || plain.front() == '-') return std::nullopt;
  for (char c : plain)  // no "inf", "nan" or hexadecimal spellings
    if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return std::nullopt;
  F v{};
  auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return std::nullopt;
  return negative ? -v : v;
}

std::optional<bool> ParseBoolWord(std::string_view text) {
  text = Trim(text);
  auto same = [&](std::string_view word) {
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (same("true")) return true;
  if (same("false")) return false;
  return std::nullopt;
}

// The reason a composite format would be refused, or "" when it is fine.
std::string FormatProblem(std::string_view format, size_t argCount) {
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        ++i;
        continue;
      }
      return "Input string was not in a correct format.";
    }
    if (c != '{') continue;
    if (i + 1 < format.size() && format[i + 1] == '{') {
      ++i;
      continue;
    }
    size_t end = format.find('}', i);
    if (end == std::string_view::npos) return "Input string was not in a correct format.";
    std::string_view item = format.substr(i + 1, end - i - 1);
    std::string_view index = item.substr(0, item.find_first_of(",:"));
    while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
    size_t n = 0;
    auto r = std::from_chars(index.data(), index.data() + index.size(), n);
    if (index.empty() || r.ec != std::errc() || r.ptr != index.data() + index.size())
      return "Input string was not in a correct format.";
    if (n >= argCount)
      return "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
    i = end;
  }
  return {};
}

}  // namespace

// ---- texts to values ---------------------------------------------------------

std::vector<std::string> Helper::String2ListString(std::string_view value, std::string_view splitter) {
  if (value.empty() || splitter.empty()) return {};
  return SplitAt(value, splitter.front());
}

std::vector<int32_t> Helper::String2ListInt(std::string_view value, std::string_view splitter) {
  std::vector<int32_t> out;
  for (auto& p : String2ListString(value, splitter)) out.push_back(String2Int(p));
  return out;
}

std::vector<float> Helper::String2ListFloat(std::string_view value, std::string_view splitter) {
  std::vector<float> out;
  for (auto& p : String2ListString(value, splitter)) out.push_back(String2Float(p));
  return out;
}

std::vector<bool> Helper::String2ListBool(std::string_view value, std::string_view splitter) {
  std::vector<bool> out;
  for (auto& p : String2ListString(value, splitter)) out.push_back(String2Bool(p));
  return out;
}

std::vector<std::string> Helper::String2ObjectArray(std::string_view value, std::string_view splitter) {
  return String2ListString(value, splitter);
}

std::vector<int32_t> Helper::String2IntArray(std::string_view data, std::string_view split) {
  std::vector<int32_t> out;
  if (split.empty()) return out;
  for (auto& p : SplitAt(data, split.front())) out.push_back(String2Int(p));
  return out;
}

int32_t Helper::String2Int(std::string_view value) { return ParseInteger<int32_t>(value).value_or(0); }
int64_t Helper::String2Int64(std::string_view value) { return ParseInteger<int64_t>(value).value_or(0); }
float Helper::String2Float(std::string_view value) { return ParseFloating<float>(value).value_or(0.0f); }
double Helper::String2Double(std::string_view value) { return ParseFloating<double>(value).value_or(0.0); }

bool Helper::String2Bool(std::string_view value) {
  if (auto n = ParseInteger<int32_t>(value)) return *n > 0;
  return ParseBoolWord(value).value_or(false);
}

Kivra::Vec2 Helper::String2Vector2(std::string_view pos, std::string_view split) {
  Kivra::Vec3 v = String2Vector3(pos, split);
  return {v.x, v.y};
}

Kivra::Vec3 Helper::String2Vector3(std::string_view pos, std::string_view split) {
  Kivra::Vec3 v{0};
  auto pieces = String2ListString(pos, split);
  for (size_t i = 0; i < pieces.size() && i < 3; ++i) v[int(i)] = String2Float(pieces[i]);
  return v;
}

Kivra::Color Helper::String2Color(std::string_view value, std::string_view split) {
  if (value.empty()) return Kivra::Color::White();
  auto pieces = String2ListString(value, split.empty() ? std::string_view(",") : split);
  auto channel = [&](size_t i, float missing) {
    return i < pieces.size() ? float(String2Int(pieces[i])) / 255.0f : missing;
  };
  return {channel(0, 0), channel(1, 0), channel(2, 0), channel(3, 1)};
}

Kivra::Color Helper::String2ColorHex(std::string_view value) {
  if (value.empty()) return Kivra::Color::White();
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0, k = 0; i < value.size() && k < 4; i += 2, ++k) {
    std::string_view piece = value.substr(i, 2);
    int n = 0;
    auto r = std::from_chars(piece.data(), piece.data() + piece.size(), n, 16);
    if (r.ec != std::errc() || r.ptr != piece.data() + piece.size() || n < 0) {
      Kivra::Log::Error("Could not find any recognizable digits. " + std::string(value));
      return Kivra::Color::White();
    }
    c[k] = float(n) / 255.0f;
  }
  return {c[0], c[1], c[2], c[3]};
}

std::string Helper::ListInt2String(const std::vector<int32_t>& list, char split) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += split;
    out += std::to_string(list[i]);
  }
  return out;
}

Kivra::OrderedMap<std::string, std::string> Helper::GetUrlParmDict(std::string_view parmStr) {
  Kivra::OrderedMap<std::string, std::string> out;
  for (auto& piece : SplitAt(parmStr, '&')) {
    auto kv = SplitAt(piece, '=');
    if (kv.size() != 2) continue;
    if (out.contains(kv[0]))
      throw std::invalid_argument("An item with the same key has already been added. Key: " + kv[0]);
    out.set(kv[0], kv[1]);
  }
  return out;
}

// ---- formatting ----------------------------------------------------------------

std::string Helper::SafeFormat(std::string_view format, const std::vector<Kivra::FormatArg>& args) {
  if (std::string problem = FormatProblem(format, args.size()); !problem.empty()) {
    Kivra::Log::Error(problem + "\n" + GetStackTraceModelName());
    return std::string(format);
  }
  return Kivra::FormatWith(format, args);
}

std::string Helper::SafeFormat(std::string_view format, std::string_view paramList) {
  std::vector<Kivra::FormatArg> args;
  for (auto& p : SplitAt(paramList, ';')) args.emplace_back(p);
  return SafeFormat(format, args);
}

std::string Helper::FormatAmount(int32_t count) {
  if (count == 10000) return "10K";
  if (count < 10000) return std::to_string(count);
  return Kivra::Format("{0}K", count / 1000);
}

bool Helper::IsConfigStringValid(std::string_view value) {
  return !(value.empty() || value == "-1" || value == "null" || value == "Null" || value == "NULL");
}

int32_t Helper::GetCharacterCount(std::string_view str) {
  int32_t n = 0;
  for (unsigned char c : str) {
    if ((c & 0xC0) == 0x80) continue;  // inside a character
    n += c >= 0x80 ? 2 : 1;
  }
  return n;
}

std::string Helper::GetFuncName(std::string_view func) {
  std::string out;
  for (char c : func) {
    if (c == '(' || c == ')') break;
    if (c != ' ') out += c;
  }
  return out;
}

std::vector<std::string> Helper::GetFuncParams(std::string_view func) {
  size_t open = func.find('(');
  if (open == std::string_view::npos) return {};
  std::string inner;
  for (size_t i = open + 1; i < func.size() && func[i] != ')'; ++i)
    if (func[i] != '(') inner += func[i];
  std::vector<std::string> out;
  for (auto& p : SplitAt(inner, ',')) {
    std::string_view t = p;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    out.emplace_back(t);
  }
  return out;
}

std::string Helper::GetClassName(std::string_view name) {
  size_t mark = name.find("_#");
  if (mark == std::string_view::npos) return {};
  std::string out(name.substr(0, mark));
  if (size_t dot = name.find('.'); dot != std::string_view::npos) out += name.substr(dot);
  return out;
}

// ---- files and paths -----------------------------------------------------------

int64_t Helper::GetCurrentTimeSecond() { return Kivra::DateTime::UtcNow().ticks() / Kivra::TimeSpan::kTicksPerSecond; }

std::optional<std::vector<uint8_t>> Helper::LoadDataFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int err = errno;
    // A refused access is the caller's to handle; a missing or broken file is not.
    if (err == EACCES || err == EPERM) throw std::system_error(err, std::generic_category(), path);
    Kivra::Log::Error("Could not read file '" + path + "': " + std::generic_category().message(err));
    return std::nullopt;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Kivra::Log::Error("Could not read file '" + path + "'");
    return std::nullopt;
  }
  return data;
}

std::string Helper::GetFileNameFromPath(std::string_view url) {
  std::string s(url);
  std::replace(s.begin(), s.end(), '/', '\\');
  std::string name = s.substr(s.rfind('\\') == std::string::npos ? 0 : s.rfind('\\') + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

std::string Helper::GetDirFromPath(std::string_view url) {
  std::string s(url);
  std::replace(s.begin(), s.end(), '\\', '/');
  size_t at = s.rfind('/');
  if (at == std::string::npos) throw std::out_of_range("GetDirFromPath: no '/' in " + s);
  return s.substr(0, at);
}

std::string Helper::BackDir(std::string_view dir, int floor) {
  std::string s(dir);
  for (int i = 0; i < floor; ++i) {
    size_t at = s.rfind('/');
    if (at == std::string::npos) throw std::out_of_range("BackDir: fewer folders than steps in " + std::string(dir));
    s.erase(at);
  }
  return s;
}

// ---- geometry ------------------------------------------------------------------

float Helper::Distance(Kivra::Vec3 a, Kivra::Vec3 b) { return glm::length(a - b); }

float Helper::Distance2D(Kivra::Vec3 a, Kivra::Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool Helper::IsDistanceLonger(Kivra::Vec3 a, Kivra::Vec3 b, float distance) {
  Kivra::Vec3 d = a - b;
  return glm::dot(d, d) > distance * distance;
}

float Helper::AngleFit(float angle) {
  float r = std::fmod(angle, 360.0f);
  if (r < -180.0f) r += 360.0f;
  if (r >= 180.0f) r -= 360.0f;
  return r;
}

float Helper::AngleFit2(float angle) {
  float r = std::fmod(angle, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

Kivra::Vec3 Helper::EulerFit(Kivra::Vec3 e) { return {AngleFit(e.x), AngleFit(e.y), AngleFit(e.z)}; }

Kivra::Vec3 Helper::GetSmoothEulerDest(Kivra::Vec3 begin, Kivra::Vec3 dest) { return begin + EulerFit(dest - begin); }

// ---- argument arrays -----------------------------------------------------------

namespace {
const std::any* ArgAt(const std::vector<std::any>& args, int index) {
  if (index < 0) throw std::out_of_range("index must not be negative");
  if (size_t(index) >= args.size() || !args[size_t(index)].has_value()) return nullptr;
  return &args[size_t(index)];
}
}  // namespace

int32_t Helper::QueryIntArgs(const std::vector<std::any>& args, int index) {
  const std::any* a = ArgAt(args, index);
  if (!a) return 0;
  if (auto* i = std::any_cast<int32_t>(a)) return *i;
  if (auto* s = std::any_cast<std::string>(a)) return String2Int(*s);
  if (auto* c = std::any_cast<const char*>(a)) return *c ? String2Int(*c) : 0;
  return 0;
}

bool Helper::QueryBoolArgs(const std::vector<std::any>& args, int index) {
  const std::any* a = ArgAt(args, index);
  auto* b = a ? std::any_cast<bool>(a) : nullptr;
  return b && *b;
}

float Helper::QueryFloatArgs(const std::vector<std::any>& args, int index) {
  const std::any* a = ArgAt(args, index);
  auto* f = a ? std::any_cast<float>(a) : nullptr;
  return f ? *f : 0.0f;
}

}  // namespace ZorvFramework
