#pragma once
// A calendar time as the clock gives it to the program, weekday included,
// for tests that format one.
#include <chrono>
#include <ctime>

namespace testing_support {

inline std::tm at(int year, int month, int day, int hour, int minute, int second) {
  namespace chrono = std::chrono;
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  const chrono::year_month_day date{chrono::year{year}, chrono::month{static_cast<unsigned>(month)},
                                    chrono::day{static_cast<unsigned>(day)}};
  t.tm_wday = static_cast<int>(chrono::weekday{chrono::sys_days{date}}.c_encoding());
  return t;
}

}  // namespace testing_support
