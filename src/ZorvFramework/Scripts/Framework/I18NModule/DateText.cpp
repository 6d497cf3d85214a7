/*
 * Builds date texts by looking up a month name and passing it as an argument to a pattern of the
 * current language. The patterns take their arguments by number, so the order in each list here is
 * a contract with the text tables.
 */
#include "ZorvFramework/Scripts/Framework/I18NModule/DateText.h"

#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

namespace ZorvFramework::DateText {

namespace {
std::string Numbered(const char* prefix, int month) {
  // Month 6 with "DC_Month_" asks for "DC_Month_6"; month 0 or 13 returns before a key without a
  // text is asked for.
  if (month < 1 || month > 12) return {};
  return I18NMgr::GetCurStr(prefix + std::to_string(month));
}
}  // namespace

std::string Month(int month) { return Numbered("DC_Month_", month); }

std::string MonthInDate(int month) { return Numbered("DC_Date_Month_", month); }

std::string Date(const Kivra::DateTime& date) {
  // {0} is the month, {1} the day and {2} the year, whatever order the pattern shows them in.
  return I18NMgr::GetCurStr(LanguageDefine::DC_Format_Date, {MonthInDate(date.Month()), date.Day(), date.Year()});
}

std::string DayMonth(const Kivra::DateTime& date) {
  return I18NMgr::GetCurStr(LanguageDefine::DC_Format_DayMonth, {MonthInDate(date.Month()), date.Day()});
}

std::string MonthYear(const Kivra::DateTime& date) {
  // A title: it starts with a capital, as "июнь" does not.
  return CustomExtensions::FirstToUpper(
      I18NMgr::GetCurStr(LanguageDefine::DC_Format_MonthYear, {Month(date.Month()), date.Year()}));
}

}  // namespace ZorvFramework::DateText
