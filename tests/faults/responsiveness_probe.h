#pragma once
// How long the event loop went without running a 10 ms timer, while the
// probe lives: a wait that blocks the loop shows as a long gap.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace faults {

class ResponsivenessProbe {
 public:
  ResponsivenessProbe() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { longestGapMs_ = std::max(longestGapMs_, sinceTick_.restart()); });
    sinceTick_.start();
    timer_.start();
  }
  qint64 longestGapMs() const { return std::max(longestGapMs_, sinceTick_.elapsed()); }

 private:
  QTimer timer_;
  QElapsedTimer sinceTick_;
  qint64 longestGapMs_ = 0;
};

}  // namespace faults
