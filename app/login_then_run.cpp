#include "app/login_then_run.h"

#include <algorithm>
#include <exception>
#include <string>

#include "cmdline/command_line_runner.h"
#include "cmdline/standard_error.h"
#include "settings/settings.h"

namespace app {

namespace {

void show(const settings::LoadedLogin& login, router::RouterWindow& window) {
  if (login.host) window.setHost(QString::fromLocal8Bit(QByteArray::fromStdString(*login.host)));
  if (login.user) window.setUserName(QByteArray::fromStdString(*login.user));
  if (login.password) window.setPassword(QByteArray::fromStdString(*login.password));
}

// Whether the parameters give host, user and password: then the run needs
// nothing stored.
bool setsEveryField(const std::vector<cmdline::Step>& steps) {
  const auto sets = [&](cmdline::Step::Kind kind) {
    return std::any_of(steps.begin(), steps.end(),
                       [kind](const cmdline::Step& step) { return step.kind == kind; });
  };
  return sets(cmdline::Step::SetHost) && sets(cmdline::Step::SetUserName) &&
         sets(cmdline::Step::SetPassword);
}

// The load's error as the one line standard error gets.
std::string oneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

std::optional<int> loadLoginThenRun(
    const cmdline::Invocation& run, router::RouterWindow& window, router::RouterControl& router,
    const std::function<void(const settings::ValueMarks&)>& loaded) {
  std::optional<int> status;
  if (run.unattended()) status = cmdline::kExitOtherError;
  try {
    try {
      show(settings::loadLogin(), window);
      if (loaded) loaded({});
    } catch (const settings::LoadError& e) {
      show(e.partial(), window);  // what was read before the bad value still shows
      if (loaded) loaded(e.unread());
      // A run given the whole login needs nothing stored: the damage is
      // told, the run goes on (the store stays as it is).
      if (!run.unattended() || !setsEveryField(run.steps)) throw;
      cmdline::writeToStandardError(oneLine(e.what()));
    }
    if (run.unattended()) status = cmdline::runSteps(run.steps, router, window);
  } catch (const std::exception& e) {
    window.reportError(QString::fromUtf8(e.what()));
  }
  return status;
}

}  // namespace app
