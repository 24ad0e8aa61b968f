#pragma once
// A host name looked up on a thread of its own, its answer delivered on the
// thread of this object. The system's resolver cannot be stopped: a look-up
// given up (this object destroyed) runs on unheard, and a program that ends
// does not wait for it, as it would for a look-up on Qt's own threads.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "router/host_lookup.h"

namespace router {

class BackgroundLookup : public QObject {
  Q_OBJECT
 public:
  // Asks `resolve` (the system's resolver unless a test holds one back).
  using Resolver = std::function<HostAddresses(const std::string& name)>;

  explicit BackgroundLookup(const std::string& name, Resolver resolve = lookUpHost,
                            QObject* parent = nullptr);
  ~BackgroundLookup() override;

 signals:
  void finished(const router::HostAddresses& result);

 private:
  struct Listener;
  std::shared_ptr<Listener> listener_;  // shared with the look-up's thread
};

}  // namespace router
