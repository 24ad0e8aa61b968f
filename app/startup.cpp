/*
 * Fills the panel from the stored login, then runs the parameters' steps, turning an exception on
 * the way into a report and an exit status.
 */
#include "app/startup.h"

#include <exception>

#include "cmdline/command_line_runner.h"
#include "settings/settings.h"

namespace app {

namespace {

void show(const settings::LoadedLogin& login, router::RouterPanel& panel) {
  if (login.host) panel.setHost(QString::fromLocal8Bit(QByteArray::fromStdString(*login.host)));
  // User name and password are handed over as raw bytes, while the host is decoded to text.
  if (login.user) panel.setUserName(QByteArray::fromStdString(*login.user));
  if (login.password) panel.setPassword(QByteArray::fromStdString(*login.password));
}

}  // namespace

std::optional<int> loadLoginThenRun(
    const std::vector<std::string>& parameters, router::RouterPanel& panel,
    router::RouterControl& router, const std::function<void(const settings::ValueMarks&)>& loaded) {
  std::optional<int> status;
  // Set in advance, so that an exception from loading, from `loaded` or from the steps leaves the
  // error status standing.
  if (!parameters.empty()) status = cmdline::kExitOtherError;
  try {
    try {
      show(settings::loadLogin(), panel);
    } catch (const settings::LoadError& e) {
      show(e.partial(), panel);  // what was read before the bad value still shows
      if (loaded) loaded(e.unread());
      // Goes on to the outer handler, so no step runs with a partly loaded login.
      throw;
    }
    if (loaded) loaded({});
    if (!parameters.empty()) {
      status = cmdline::runSteps(cmdline::planSteps(parameters), router, panel);
    }
  } catch (const std::exception& e) {
    panel.reportError(QString::fromUtf8(e.what()));
  }
  return status;
}

}  // namespace app
