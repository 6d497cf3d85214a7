/*
 * Turns typed values into text and back on top of two string functions. The number and bool
 * setters format their value and hand it to SetString; the getters parse what GetString returns,
 * mostly through ReadNumber, and fall back to a default when the text is unusable. Encryption
 * happens only inside those two string functions, so a value must be read with the same crypto
 * flag it was written with. Failures are not thrown: they go to the log, limited by one
 * mutex-guarded record shared by all keys.
 */
#include "GameScripts/Utilities/CPlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <set>

#include "Engine/Core/Format.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "device/KeyValueStore/MMKV.h"

namespace MainGame {

using Tarvo::MMKV::MMKV;

namespace {

// What has already been logged, for the life of the process. `keys` only grows, so a key that goes
// bad, is rewritten and goes bad again is not reported a second time. `writeFailing` is one flag
// for the whole store, not one per key.
struct Reports {
  std::mutex lock;
  std::set<std::string, std::less<>> keys;
  bool writeFailing = false;
};
// A function-local static is built on first use, so preferences can be used during static
// initialisation of other files.
Reports& Reported() {
  static Reports r;
  return r;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  // from_chars accepts neither leading blanks nor a plus sign, so both are removed first: " +42 "
  // reads as 42.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be consumed and must fit T: "12a" fails on `end`, and "3000000000" fails
  // as int32_t on `ec` but reads as int64_t.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Locale-free; a decimal comma, as texts written under such a locale hold, reads as a point.
template <class T>
std::optional<T> ParseReal(std::string_view text) {
  std::string t(Trim(text));
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  // Only a lone comma without any point is taken as the decimal sign. "1,5" becomes "1.5";
  // "1,234.5" and "1,2,3" stay as they are and then fail the full-length check below.
  if (t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1) t[t.find(',')] = '.';
  T v{};
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

// The stored text of a number, or nullopt (logged) when it is not one.
template <class T, class Parse>
T ReadNumber(std::string_view key, T defaultValue, const std::string& defaultText, bool crypto, Parse parse) {
  // Asking HasKey first keeps a missing key out of the log. An entry that exists but is empty
  // comes back from GetString as defaultText, so it parses to the default without a report.
  if (!CPlayerPrefs::HasKey(key)) return defaultValue;
  auto text = CPlayerPrefs::GetString(key, defaultText, crypto);
  if (!text) {
    CPlayerPrefs::ReportBadValue(key, "does not decrypt");
    return defaultValue;
  }
  if (auto v = parse(*text)) return *v;
  CPlayerPrefs::ReportBadValue(key, "is not a number");
  return defaultValue;
}

}  // namespace

void CPlayerPrefs::ReportBadValue(std::string_view key, std::string_view what) {
  auto& r = Reported();
  std::lock_guard guard(r.lock);
  // insert returns false in `second` for a key already present, which is what limits the log to
  // one line per key.
  if (r.keys.insert(std::string(key)).second)
    ZorvFramework::Log::w("[CPlayerPrefs] the stored value of \"" + std::string(key) + "\" " + std::string(what) +
                          "; it reads as absent");
}

void CPlayerPrefs::ReportBadRecord(std::string_view key, const std::string& error) {
  ReportBadValue(key, "is not a readable record (" + error + ")");
}

std::optional<std::string> CPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue, bool crypto) {
  std::string entry = MMKV::GetString(key, "");
  // An empty entry is answered before decryption, because DecryptString returns nullopt for empty
  // input and the key would look damaged.
  if (entry.empty()) return std::string(defaultValue);
  if (!crypto) return entry;
  return CryptoUtility::DecryptString(entry, Constants::CryptoKey());
}

void CPlayerPrefs::SetString(std::string_view key, std::string_view value, bool crypto) {
  std::optional<std::string> cipher;
  // EncryptString refuses empty text, so an empty value is stored as it is, even with crypto on.
  // GetString later reads it as the caller's default.
  const bool encrypt = crypto && !value.empty();
  if (encrypt) cipher = CryptoUtility::EncryptString(value, Constants::CryptoKey());
  const char* failure = nullptr;
  // When encryption fails the store is not touched, so the earlier entry under the key remains.
  if (encrypt && !cipher)
    failure = "cannot be encrypted: the setting \"prefsKey\" is not 16 bytes";
  else if (!MMKV::SaveString(key, cipher ? std::string_view(*cipher) : value))
    failure = "was refused by the key-value store";
  auto& r = Reported();
  // Taken after the store call, so the lock covers the flag and the log line but not the write.
  std::lock_guard guard(r.lock);
  if (!failure) {
    // A successful write of any key ends the run of failures, so the next failure is logged again.
    r.writeFailing = false;
  } else if (!r.writeFailing) {
    // Once per run of failures: while the store is down it refuses every write.
    r.writeFailing = true;
    ZorvFramework::Log::e("[CPlayerPrefs] \"" + std::string(key) + "\" " + failure + "; the value is not kept");
  }
}

int32_t CPlayerPrefs::GetInt(std::string_view key, int32_t defaultValue, bool crypto) {
  return ReadNumber(key, defaultValue, std::to_string(defaultValue), crypto, ParseInteger<int32_t>);
}
void CPlayerPrefs::SetInt(std::string_view key, int32_t value, bool crypto) {
  SetString(key, std::to_string(value), crypto);
}

bool CPlayerPrefs::GetBool(std::string_view key, bool defaultValue, bool crypto) {
  if (!HasKey(key)) return defaultValue;
  // Only the number 1 is true: a stored "2" reads as false whatever the default. Text that is not
  // a number makes GetInt return the default's own 1 or 0, so the default survives.
  return GetInt(key, defaultValue ? 1 : 0, crypto) == 1;
}
void CPlayerPrefs::SetBool(std::string_view key, bool value, bool crypto) { SetString(key, value ? "1" : "0", crypto); }

float CPlayerPrefs::GetFloat(std::string_view key, float defaultValue, bool crypto) {
  return ReadNumber(key, defaultValue, Kivra::ShortestText(defaultValue), crypto, ParseReal<float>);
}
void CPlayerPrefs::SetFloat(std::string_view key, float value, bool crypto) {
  SetString(key, Kivra::ShortestText(value), crypto);
}

int64_t CPlayerPrefs::GetLong(std::string_view key, int64_t defaultValue, bool crypto) {
  return ReadNumber(key, defaultValue, std::to_string(defaultValue), crypto, ParseInteger<int64_t>);
}
void CPlayerPrefs::SetLong(std::string_view key, int64_t value, bool crypto) {
  SetString(key, std::to_string(value), crypto);
}

double CPlayerPrefs::GetDouble(std::string_view key, double defaultValue, bool crypto) {
  if (!HasKey(key)) return defaultValue;
  auto text = GetString(key, DoubleToString(defaultValue), crypto);
  // Unlike the other numbers, a value that does not decrypt reads as 0.
  if (!text) ReportBadValue(key, "does not decrypt");
  // An empty stored entry does not end here, since GetString has already replaced it with the
  // default's text.
  if (!text || text->empty()) return 0;
  if (auto v = ParseReal<double>(*text)) return *v;
  ReportBadValue(key, "is not a number");
  return defaultValue;
}
void CPlayerPrefs::SetDouble(std::string_view key, double value, bool crypto) {
  SetString(key, DoubleToString(value), crypto);
}

std::string CPlayerPrefs::DoubleToString(double target) { return Kivra::ShortestText(target); }

double CPlayerPrefs::StringToDouble(const std::optional<std::string>& target) {
  if (!target || target->empty()) return 0;
  // Unlike GetDouble, bad text gives 0 without a log line, as there is no key to report.
  return ParseReal<double>(*target).value_or(0);
}

bool CPlayerPrefs::HasKey(std::string_view key) { return MMKV::HasKey(key); }
void CPlayerPrefs::DeleteKey(std::string_view key) { MMKV::RemoveKey(key); }
void CPlayerPrefs::DeleteAll() { MMKV::CleanAll(); }

}  // namespace MainGame
