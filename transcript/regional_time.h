#pragma once
// The local date and time as text in the user's regional formats: the short
// date, then one space and the time with seconds (12- or 24-hour, separators
// and leading zeros as the settings say); the date alone at exactly 00:00:00.
// Linux: the LC_TIME locale's date and time formats, text in its charset.
// Windows: the short date and long time formats, text in UTF-8.
#include <ctime>
#include <string>

namespace transcript {

// `locale` names the regional settings to use ("cs_CZ.UTF-8" on Linux,
// "cs-CZ" on Windows); empty means the user's own. Throws TranscriptError
// when a named locale does not exist.
std::string regionalDateTime(const std::tm& local, const std::string& locale = {});

// The current local time, for regionalDateTime.
std::tm localNow();

}  // namespace transcript
