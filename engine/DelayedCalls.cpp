/*
 * Keeps a list of calls waiting on a clock and runs the due ones once per frame from an engine
 * hook. Schedule checks the owner and the name, stamps the entry and counts it under the owner's
 * life token. Run collects the due entries, sorts them and calls them, while cancelling just marks
 * entries dead through Drop. Compact erases the dead ones later and does nothing while Run is in
 * progress, so the pointers Run holds stay valid. The free functions at the end find the owner's
 * engine and forward to its instance.
 */
#include "engine/DelayedCalls.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr double kEps = 1e-6;  // as the timed sequences' waits, so both fire in the same frame
}

// One pending call. The owner pointer is followed only while token->alive holds; sharing the token
// keeps that test possible after the owner is gone.
struct DelayedCalls::Entry {
    uint64_t seq = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> token;
    std::string name;
    double due = 0;
    double period = 0;  // > 0: repeating
    DelayClock clock = DelayClock::Scaled;
    std::function<void()> call;  // empty: the registered operation `name`
    uint64_t sinceFrame = 0;     // never runs in the frame it was scheduled or last ran in
    bool dead = false;
};

DelayedCalls::DelayedCalls(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(FrameHook::DelayedCalls, [this] { Run(); });
}

DelayedCalls::~DelayedCalls() { engine_.RemoveHook(hook_); }

DelayedCalls& DelayedCalls::Of(Engine& engine) { return engine.Extension<DelayedCalls>(); }

double DelayedCalls::Now(DelayClock clock) const {
    const Clock& c = engine_.clock();
    return clock == DelayClock::Real ? c.unscaledTime() : c.time();
}

bool DelayedCalls::Invoke(Component& owner, std::string name, double delay, DelayClock clock) {
    return Schedule(owner, std::move(name), delay, 0, {}, clock);
}

bool DelayedCalls::Invoke(Component& owner, std::string name, double delay, std::function<void()> call,
                          DelayClock clock) {
    if (!call) {
        Log::Warning("Delayed call '" + name + "' on '" + owner.name() + "' has no function; not scheduled");
        return false;
    }
    return Schedule(owner, std::move(name), delay, 0, std::move(call), clock);
}

bool DelayedCalls::InvokeRepeating(Component& owner, std::string name, double delay, double period,
                                   DelayClock clock) {
    return InvokeRepeating(owner, std::move(name), delay, period, nullptr, clock);
}

bool DelayedCalls::InvokeRepeating(Component& owner, std::string name, double delay, double period,
                                   std::function<void()> call, DelayClock clock) {
    // Written as a negated test so that a NaN period is refused along with zero and negative ones.
    if (!(period > 0)) {
        Log::Warning("Repeating call '" + name + "' on '" + owner.name() + "' needs a period above 0, not " +
                     std::to_string(period) + "; not scheduled");
        return false;
    }
    return Schedule(owner, std::move(name), delay, period, std::move(call), clock);
}

bool DelayedCalls::Schedule(Component& owner, std::string name, double delay, double period,
                            std::function<void()> call, DelayClock clock) {
    if (!owner.IsAlive()) {
        Log::Warning("Delayed call '" + name + "' on a destroyed " + owner.TypeName() + "; not scheduled");
        return false;
    }
    if (!call && !Operations::Handles(owner, name)) {
        Log::Warning("Delayed call: " + owner.TypeName() + " has no operation '" + name + "'; not scheduled");
        return false;
    }
    auto e = std::make_unique<Entry>();
    e->seq = nextSeq_++;
    e->owner = &owner;
    e->token = owner.Token();
    e->name = std::move(name);
    // A negative, NaN or infinite delay counts as 0, so the call is due at once on its clock.
    e->due = Now(clock) + (std::isfinite(delay) && delay > 0 ? delay : 0.0);
    e->period = period;
    e->clock = clock;
    e->call = std::move(call);
    // Holds back a call with no delay: scheduled in frame 10 it is already due, but Run wants a
    // frame number above this one, so it runs in frame 11 at the earliest.
    e->sinceFrame = engine_.clock().frameCount();
    // Must match the number of entries not marked dead for this token, because Cancel, CancelAll
    // and Count return early on it.
    ++perOwner_[e->token.get()];
    entries_.push_back(std::move(e));
    return true;
}

// Marks the entry dead and lowers its owner's count, leaving the memory to Compact. The early
// return keeps a second Drop from counting down twice, as when a one-shot call throws after Run
// has already dropped it.
void DelayedCalls::Drop(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    auto it = perOwner_.find(e.token.get());
    if (it != perOwner_.end() && --it->second <= 0) perOwner_.erase(it);
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
    if (!perOwner_.count(owner.Token().get())) return;
    // Matching by token rather than by owner pointer keeps a new component at a reused address
    // from touching an old one's calls.
    for (auto& e : entries_)
        if (!e->dead && e->token == owner.Token() && e->name == name) Drop(*e);
    Compact();
}

void DelayedCalls::CancelAll(const Component& owner) {
    if (!perOwner_.count(owner.Token().get())) return;
    for (auto& e : entries_)
        if (!e->dead && e->token == owner.Token()) Drop(*e);
    Compact();
}

int DelayedCalls::Count(const Component& owner, std::string_view name) const {
    // A destroyed owner counts as having none, even while its entries still wait to be swept.
    if (!owner.IsAlive() || !perOwner_.count(owner.Token().get())) return 0;
    int n = 0;
    for (const auto& e : entries_)
        if (!e->dead && e->token == owner.Token() && (name.empty() || e->name == name)) ++n;
    return n;
}

size_t DelayedCalls::size() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e->dead && e->token->alive) ++n;
    return n;
}

void DelayedCalls::Run() {
    if (entries_.empty()) return;
    const uint64_t frame = engine_.clock().frameCount();
    // An entry due at 0.5 is taken at clock 0.4999995, since adding kEps gives 0.5000005. The
    // pointers survive growth of entries_ when a call schedules another, because each Entry is its
    // own heap object.
    std::vector<Entry*> due;
    for (auto& e : entries_)
        if (!e->dead && e->sinceFrame < frame && Now(e->clock) + kEps >= e->due) due.push_back(e.get());
    // std::sort isn't stable, so seq is what keeps equal due times in scheduling order.
    std::sort(due.begin(), due.end(),
              [](const Entry* a, const Entry* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    // A count rather than a flag, so a Run nested inside a call leaves compaction to the outermost
    // one.
    ++running_;  // entries stay in memory until the pass is over
    for (Entry* e : due) {
        if (e->dead) continue;  // cancelled by an earlier call of this pass
        Component* owner = e->token->alive ? e->owner : nullptr;
        if (!owner) {
            Drop(*e);
            continue;
        }
        // Settled before the call, so the call sees itself as over (or as
        // next pending, when repeating) and may schedule its name again.
        if (e->period > 0) {
            // Counts from the due time, not from now: with period 1 and due 5, a frame at 7.5 runs
            // it once and sets 6, and the next two frames run it for 6 and 7.
            e->due += e->period;
            e->sinceFrame = frame;
        } else {
            Drop(*e);
        }
        try {
            if (e->call)
                e->call();
            else if (!Operations::Invoke(*owner, e->name))
                Log::Warning("Delayed call: " + owner->TypeName() + " has no operation '" + e->name + "'");
        } catch (const std::exception& ex) {
            Log::Error("Exception in delayed call '" + e->name + "': " + ex.what());
            Drop(*e);
        }
    }
    --running_;
    Compact();
}

void DelayedCalls::Compact() {
    if (running_ > 0) return;
    // Goes through Drop rather than erasing directly, so perOwner_ loses its key while the entry
    // still holds the token.
    for (auto& e : entries_)
        if (!e->token->alive) Drop(*e);  // destroyed owners' calls end with them
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

namespace {
// The owner's engine's calls; a destroyed owner is refused here, before
// anything is made (a component torn down with its engine may still try,
// from OnRemove, when the engine's world is already going).
DelayedCalls* CallsFor(Component& owner, const std::string& name) {
    if (!owner.IsAlive()) {
        Log::Warning("Delayed call '" + name + "' on a destroyed " + owner.TypeName() + "; not scheduled");
        return nullptr;
    }
    return &DelayedCalls::Of(owner.gameObject().world().engine());
}
}  // namespace

bool Invoke(Component& owner, std::string name, double delay) {
    DelayedCalls* calls = CallsFor(owner, name);
    return calls && calls->Invoke(owner, std::move(name), delay);
}

bool Invoke(Component& owner, std::string name, double delay, std::function<void()> call) {
    DelayedCalls* calls = CallsFor(owner, name);
    return calls && calls->Invoke(owner, std::move(name), delay, std::move(call));
}

bool InvokeRepeating(Component& owner, std::string name, double delay, double period) {
    DelayedCalls* calls = CallsFor(owner, name);
    return calls && calls->InvokeRepeating(owner, std::move(name), delay, period);
}

bool InvokeRepeating(Component& owner, std::string name, double delay, double period, std::function<void()> call) {
    DelayedCalls* calls = CallsFor(owner, name);
    return calls && calls->InvokeRepeating(owner, std::move(name), delay, period, std::move(call));
}

void CancelInvoke(const Component& owner, std::string_view name) {
    // Looks for an existing instance instead of using Of, since without one there is nothing to
    // cancel.
    if (auto* calls = owner.gameObject().world().engine().FindExtension<DelayedCalls>()) calls->Cancel(owner, name);
}

void CancelInvoke(const Component& owner) {
    if (auto* calls = owner.gameObject().world().engine().FindExtension<DelayedCalls>()) calls->CancelAll(owner);
}

bool IsInvoking(const Component& owner, std::string_view name) {
    auto* calls = owner.gameObject().world().engine().FindExtension<DelayedCalls>();
    return calls && calls->IsInvoking(owner, name);
}

}  // namespace engine
