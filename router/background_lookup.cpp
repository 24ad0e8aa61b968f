#include "router/background_lookup.h"

#include <mutex>
#include <thread>
#include <utility>

namespace router {

struct BackgroundLookup::Listener {
  std::mutex mutex;
  BackgroundLookup* owner;  // null once given up
};

BackgroundLookup::BackgroundLookup(const std::string& name, Resolver resolve, QObject* parent)
    : QObject(parent), listener_(std::make_shared<Listener>()) {
  listener_->owner = this;
  std::thread([listener = listener_, name, resolve = std::move(resolve)] {
    HostAddresses result = resolve(name);
    const std::lock_guard lock(listener->mutex);
    // Posted while the owner lives; an owner destroyed before the event is
    // delivered takes the event with it.
    if (BackgroundLookup* owner = listener->owner) {
      QMetaObject::invokeMethod(
          owner, [owner, result = std::move(result)] { emit owner->finished(result); },
          Qt::QueuedConnection);
    }
  }).detach();
}

BackgroundLookup::~BackgroundLookup() {
  const std::lock_guard lock(listener_->mutex);
  listener_->owner = nullptr;
}

}  // namespace router
