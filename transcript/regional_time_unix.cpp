#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "transcript/regional_time.h"
#include "transcript/transcript_writer.h"

namespace transcript {

namespace {

class TimeLocale {
 public:
  explicit TimeLocale(const std::string& name) {
    // "" takes LC_ALL, LC_TIME or LANG from the environment, as setlocale does.
    handle_ = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
    if (handle_) return;
    if (!name.empty()) {
      throw TranscriptError("Národní prostředí „" + name +
                            "“ není k dispozici: " + std::generic_category().message(errno));
    }
    // A broken environment must not stop the transcript from being written.
    handle_ = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (!handle_) throw std::system_error(errno, std::generic_category(), "newlocale");
  }
  ~TimeLocale() { freelocale(handle_); }
  TimeLocale(const TimeLocale&) = delete;
  TimeLocale& operator=(const TimeLocale&) = delete;

  const char* item(nl_item what) const { return nl_langinfo_l(what, handle_); }

  std::string format(const char* pattern, const std::tm& t) const {
    if (*pattern == '\0') return {};
    for (std::size_t size = 64; size <= 4096; size *= 2) {
      std::string out(size, '\0');
      std::size_t n = strftime_l(out.data(), out.size(), pattern, &t, handle_);
      if (n > 0) {
        out.resize(n);
        return out;
      }
    }
    return {};
  }

 private:
  locale_t handle_;
};

// T_FMT is the locale's time with seconds, on the clock the locale uses
// (en_US gives "%r", the 12-hour form). A locale that leaves it empty
// names only its 12-hour form.
const char* timePattern(const TimeLocale& locale) {
  const char* pattern = locale.item(T_FMT);
  if (*pattern == '\0') pattern = locale.item(T_FMT_AMPM);
  if (*pattern == '\0') pattern = "%H:%M:%S";
  return pattern;
}

}  // namespace

std::string regionalDateTime(const std::tm& local, const std::string& locale) {
  TimeLocale time(locale);
  std::string text = time.format(time.item(D_FMT), local);
  if (local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0) return text;
  return text + ' ' + time.format(timePattern(time), local);
}

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace transcript
