// The look-up thread's answer, with a resolver the test holds back and
// releases: no name is asked of the system.
#include "router/background_lookup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

// A resolver that answers only once released. Shared with the look-up's
// thread, which may outlive the test's objects.
class HeldResolver {
 public:
  router::BackgroundLookup::Resolver resolver() {
    return [state = state_](const std::string& name) {
      std::unique_lock lock(state->mutex);
      state->asked = name;
      state->changed.notify_all();
      // Bounded: a test that never releases does not leave a thread behind for ever.
      state->changed.wait_for(lock, 10s, [&] { return state->released; });
      state->answered = true;
      state->changed.notify_all();
      return router::HostAddresses{{"192.0.2.7"}, {}};
    };
  }
  bool waitUntilAsked(std::string& name) {
    std::unique_lock lock(state_->mutex);
    const bool asked =
        state_->changed.wait_for(lock, 5s, [&] { return state_->asked.has_value(); });
    if (asked) name = *state_->asked;
    return asked;
  }
  bool releaseAndWaitUntilAnswered() {
    std::unique_lock lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
    return state_->changed.wait_for(lock, 5s, [&] { return state_->answered; });
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::string> asked;
    bool released = false;
    bool answered = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

void runEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(BackgroundLookup, TheAnswerReachesTheOwnerOnItsThread) {
  HeldResolver held;
  router::BackgroundLookup lookup("router.example", held.resolver());
  std::optional<router::HostAddresses> heard;
  bool onOwnThread = false;
  QObject::connect(&lookup, &router::BackgroundLookup::finished, [&](const auto& found) {
    heard = found;
    onOwnThread = QThread::currentThread() == lookup.thread();
  });
  std::string asked;
  ASSERT_TRUE(held.waitUntilAsked(asked));
  EXPECT_EQ(asked, "router.example");
  ASSERT_TRUE(held.releaseAndWaitUntilAnswered());
  QElapsedTimer clock;
  clock.start();
  while (!heard && clock.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->addresses, std::vector<std::string>{"192.0.2.7"});
  EXPECT_TRUE(onOwnThread);
}

// An attempt given up (timed out, window closed) destroys its look-up while
// the resolver is still busy; the answer that comes later has nobody to go
// to and must not be handed to the destroyed object.
TEST(BackgroundLookup, AnAnswerAfterTheAttemptWasGivenUpIsDropped) {
  HeldResolver held;
  auto lookup = std::make_unique<router::BackgroundLookup>("router.example", held.resolver());
  int heard = 0;
  QObject::connect(lookup.get(), &router::BackgroundLookup::finished, [&] { ++heard; });
  std::string asked;
  ASSERT_TRUE(held.waitUntilAsked(asked));
  lookup.reset();
  ASSERT_TRUE(held.releaseAndWaitUntilAnswered());
  // Whatever the thread posts arrives within this time.
  runEventsFor(500);
  EXPECT_EQ(heard, 0);
}

}  // namespace
