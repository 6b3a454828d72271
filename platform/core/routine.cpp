#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws just ends; the scheduler logs it when it sees the routine done.
    wait.kind = RoutineWait::Kind::None;
    wait.seconds = -1;
}

namespace {
RoutineAwait awaitOf(RoutineWait::Kind kind, double seconds = 0, std::shared_ptr<AsyncOperation> op = nullptr) {
    RoutineWait w;
    w.kind = kind;
    w.seconds = seconds;
    w.operation = std::move(op);
    return {w};
}
}  // namespace

RoutineAwait waitSeconds(double seconds) { return awaitOf(RoutineWait::Kind::GameSeconds, seconds); }
RoutineAwait nextFrame() { return awaitOf(RoutineWait::Kind::NextFrame); }
RoutineAwait waitRealSeconds(double seconds) { return awaitOf(RoutineWait::Kind::RealSeconds, seconds); }
RoutineAwait waitFor(std::shared_ptr<AsyncOperation> operation) {
    return awaitOf(RoutineWait::Kind::Operation, 0, std::move(operation));
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

void RoutineScheduler::start(Component& owner, Routine routine) {
    owner.ownsRoutines_ = true;
    Entry e{routine.release(), &owner, nextSerial_++};
    if (step(e)) {
        e.handle.destroy();
        return;
    }
    entries_.push_back(e);
}

void RoutineScheduler::stamp(RoutineWait& w) const {
    const GameTime& t = engine_.time();
    w.afterFrame = t.frameCount;
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until = t.time + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until = t.unscaledTime + w.seconds;
}

bool RoutineScheduler::step(Entry& e) {
    running_ = &e;
    stopRunning_ = false;
    e.handle.resume();
    running_ = nullptr;
    if (stopRunning_) return true;  // it stopped its own owner's routines
    if (e.handle.done()) {
        if (e.handle.promise().wait.seconds < 0) engine_.log().write("a waiting routine stopped on an error");
        return true;
    }
    stamp(e.handle.promise().wait);
    return false;
}

bool RoutineScheduler::due(const RoutineWait& w) const {
    const GameTime& t = engine_.time();
    if (t.frameCount <= w.afterFrame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case RoutineWait::Kind::GameSeconds: return t.time >= w.until;
        case RoutineWait::Kind::RealSeconds: return t.unscaledTime >= w.until;
        case RoutineWait::Kind::Operation: return !w.operation || w.operation->done();
        default: return true;
    }
}

void RoutineScheduler::resumeDue() {
    // Routines started during this pass wait for the next frame anyway (see due()).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].handle || !due(entries_[i].handle.promise().wait)) continue;
        Entry e = entries_[i];
        if (step(e)) {
            // the entry may have been stopped by its own routine; find it again by serial
            auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.serial == e.serial; });
            if (it != entries_.end()) it->handle = nullptr;
            e.handle.destroy();
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                   entries_.end());
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
    // The routine that is running now cannot be destroyed under itself: step() ends it.
    if (running_ && running_->owner == &owner) stopRunning_ = true;
    for (Entry& e : entries_) {
        if (e.owner != &owner || !e.handle) continue;
        if (!running_ || e.handle != running_->handle) e.handle.destroy();
        e.handle = nullptr;
    }
}

}  // namespace platform
