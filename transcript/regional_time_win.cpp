/*
 * Formats a local time by the user's or a named locale's rules and reads the current one.
 * regionalDateTime turns the std::tm into a SYSTEMTIME, formats date and time separately as wide
 * text and returns them joined in UTF-8. A formatting call that returns 0 ends in fail, which
 * throws.
 */
#include <windows.h>

#include "transcript/regional_time.h"
#include "platform/text_win.h"
#include "transcript/transcript_writer.h"

namespace transcript {

namespace {

using platform::errorText;
using platform::toUtf8;
using platform::toWide;

SYSTEMTIME toSystemTime(const std::tm& t) {
  SYSTEMTIME st{};
  // std::tm counts years from 1900 and months from 0, so 109 and 11 become 2009 and 12.
  st.wYear = static_cast<WORD>(t.tm_year + 1900);
  st.wMonth = static_cast<WORD>(t.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st.wDay = static_cast<WORD>(t.tm_mday);
  st.wHour = static_cast<WORD>(t.tm_hour);
  st.wMinute = static_cast<WORD>(t.tm_min);
  st.wSecond = static_cast<WORD>(t.tm_sec);
  return st;
}

[[noreturn]] void fail(const char* what, const std::string& locale) {
  // Read first, because building the strings below could overwrite the thread's last error.
  DWORD code = GetLastError();
  std::string name = locale.empty() ? std::string("uživatele") : "„" + locale + "“";
  throw TranscriptError(std::string(what) + " pro národní prostředí " + name +
                        " nelze zjistit: " + errorText(code));
}

}  // namespace

std::string regionalDateTime(const std::tm& local, const std::string& locale) {
  std::wstring wideName = toWide(locale);
  const wchar_t* name = locale.empty() ? LOCALE_NAME_USER_DEFAULT : wideName.c_str();
  const SYSTEMTIME st = toSystemTime(local);

  wchar_t date[256];
  int n = GetDateFormatEx(name, DATE_SHORTDATE, &st, nullptr, date, 256, nullptr);
  if (n == 0) fail("Datum", locale);
  // n includes the terminating null: "21.12.2009" gives 11, and 10 characters are kept.
  std::wstring text(date, static_cast<std::size_t>(n - 1));

  if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0) {
    wchar_t time[256];
    n = GetTimeFormatEx(name, 0, &st, nullptr, time, 256);  // the long time format
    if (n == 0) fail("Čas", locale);
    text += L' ';
    text.append(time, static_cast<std::size_t>(n - 1));
  }
  return toUtf8(text);
}

std::tm localNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  std::tm t{};
  t.tm_year = st.wYear - 1900;
  t.tm_mon = st.wMonth - 1;
  t.tm_mday = st.wDay;
  t.tm_wday = st.wDayOfWeek;
  t.tm_hour = st.wHour;
  t.tm_min = st.wMinute;
  t.tm_sec = st.wSecond;
  // Daylight saving is left unknown, so mktime would work it out itself.
  t.tm_isdst = -1;
  return t;
}

}  // namespace transcript
