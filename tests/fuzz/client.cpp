/*
 * Plays the Java side for the fuzzer: it keeps the objects, makes the calls, answers the callbacks
 * and aborts when a promise is broken. A step enters at session::perform, which seeds the dice;
 * performonany() then finds a receiver, perform() adds the follow-up calls, and invoke() makes and
 * checks a single call. Recipes and callbacks come back in through pick() and performonany(), so
 * calls nest, and what belongs to one of them is set through scoped and put back afterwards. They
 * share one state, which the session empties at its end before it counts what is left.
 */
#include "client.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "finding.h"
#include "platform/fault.h"
#include "recipes.h"
#include "util/memorymanager/memorymanager.h"
#include "util/simd/width.h"
#include "w.h"

namespace tempera::fuzz::client {
namespace {

constexpr std::clock_t timelimit = CLOCKS_PER_SEC;  // of the processor, for a call
constexpr int deepestcallback = 3;
constexpr int texturesperstep = 8;  // storing one is slow

// Set FUZZ_TRACE to see the calls of an input.
const bool tracing = std::getenv("FUZZ_TRACE") != nullptr;

// Gives a variable another value for a scope.
template <class T>
class scoped {
 public:
  scoped(T& variable, T value) : variable_(variable), outer_(std::exchange(variable, value)) {}
  scoped(const scoped&) = delete;
  scoped& operator=(const scoped&) = delete;
  ~scoped() { variable_ = outer_; }

 private:
  T& variable_;
  T outer_;
};

struct {
  std::map<std::string_view, std::array<objectptr, 3>> slots;
  // Holds each object that keep() gets, so one that loses its slot can still be destroyed at the
  // end of the session.
  std::vector<objectptr> everything;
  objectptr camera;
  objectptr focus;  // picked whenever its class is wanted
  int mischief = 0;
  int textures = 0;
  int depth = 0;  // of callbacks
  std::clock_t callbacktime = 0;
} state;

// Printed at the end, beside the fuzzer's own figures.
struct calltally {
  void add(const call& made, std::clock_t time) {
    ++count;
    // Only a new longest time gets as far as the limit. That misses nothing: a call at the limit
    // aborts, so `longest` stays below it.
    if (time <= longest) return;
    longest = time;
    slowest = made.name;
    if (time >= timelimit) expect(false, std::string(made.name) + " takes under a second");
  }

  // Runs at a normal exit, as `tally` is static; a finding aborts and prints no figures.
  ~calltally() {
    std::fprintf(stderr, "stat::calls: %ld\nstat::slowest_call_ms: %ld %s\n", count,
                 longest * 1000 / CLOCKS_PER_SEC, slowest.data());
  }

  long count = 0;
  std::clock_t longest = 0;
  std::string_view slowest = "none";
} tally;

const call& named(std::string_view name) {
  const auto found = std::ranges::find(calls(), name, &call::name);
  expect(found != calls().end(), "the table has the calls that it names");
  return *found;
}

objectptr keep(const objectptr& made) { return state.everything.emplace_back(made); }

// Most calls share one object of these classes, so that they work together.
objectptr& slotof(std::string_view type) {
  constexpr std::array sharedtypes{"w", "b", "k", "fa", "pa"};
  const bool shared = std::ranges::count(sharedtypes, type) != 0;
  // A shared class uses slots 0 and 1 alone: w takes slot 1 once in 64 times, the others once in
  // 8. Any other class has its three slots picked evenly.
  const int index = shared ? int(luck.onein(type == "w" ? 64 : 8)) : luck.below(3);
  // The map holds only a view of the name, so its characters must outlive the entry.
  objectptr& slot = state.slots[type][index];
  if (!slot) slot = keep(newobject(type));
  return slot;
}

// The call itself, and what must hold after any call.
outcome invoke(const call& chosen, const objectptr& self, int wildness, int64_t blocks) {
  const scoped sizes(plan, shape::random(wildness));
  jvm::frame frame;
  const invocation run = chosen.prepare(frame);
  jobject receiver = frame.pass(self);
  if (tracing) std::fprintf(stderr, "%*s%s\n", 2 * state.depth, "", chosen.name.data());

  // Read after prepare(), since a recipe may make calls of its own that bind this object or take
  // memory.
  const jlong nativeid = self->nativeid;
  const jint bytes = Java_w_pa(jvm::env(), receiver);
  const int mischief = state.mischief;
  // A callback adds its whole time here, nested calls included, and each call starts from zero. If
  // the clock shows 900 ms and the callbacks took 700, the tally gets 200.
  const scoped callbacktime(state.callbacktime, std::clock_t(0));
  const std::clock_t start = std::clock();
  ration account{blocks};
  const objectptr result = [&] {
    // The ration is in force for the run alone, so this call's own arguments and tally do not use
    // up its blocks.
    const charging charged(&account);
    return run(receiver);
  }();
  tally.add(chosen, std::clock() - start - state.callbacktime);

  const objectptr raised = std::exchange(jvm::pending, nullptr);
  if (raised) {
    if (tracing) std::fprintf(stderr, "  -> %s: %s\n", raised->type.c_str(), raised->text.c_str());
    expect(raised->text != "System exception occured" || account.refused == memorykind::ordinary,
           "only a failed allocation is a system exception");
  }
  // A callback that misbehaved may itself have bound or destroyed this object, so the comparison
  // holds only if no mischief was spent during the call.
  if (chosen.creator && raised && mischief == state.mischief) {
    expect(self->nativeid == nativeid, "a refused create method binds nothing");
    expect(Java_w_pa(jvm::env(), receiver) == bytes, "a refused create method keeps no memory");
  }
  if (result && result->type == "pa") slotof("pa") = result;
  return {raised, account.refused};
}

outcome perform(const call& chosen, const objectptr& self, int wildness = 0,
                int64_t blocks = ration::plenty) {
  outcome result = invoke(chosen, self, wildness, blocks);
  if (result.exception) return result;
  // While the sequel runs, pick() returns `self` for its class, so the follow-up calls work on
  // this object. They have sequels too, so a circle of them in the table would recurse until a
  // call raises.
  const scoped focus(state.focus, self);
  for (const std::string_view name : chosen.sequel) {
    const call& next = named(name);
    perform(next, pick(next.type()));
  }
  return result;
}

// A create method may well be given an object that is bound already.
outcome performonany(const call& chosen, int wildness, int64_t blocks = ration::plenty) {
  // Set before the receiver is chosen, because create() reads the wildness from the plan.
  const scoped sizes(plan, shape{.wildness = wildness});
  const objectptr self = chosen.creator ? slotof(chosen.type()) : pick(chosen.type());
  return perform(chosen, self, wildness, blocks);
}

void destroy(const objectptr& doomed) {
  // An id of 0 means that nothing is bound, so destroying twice does no second call. Each class
  // that can be bound needs a ".p" entry in the table, or named() aborts.
  if (doomed->nativeid != 0) invoke(named(doomed->type + ".p"), doomed, 0, ration::plenty);
}

void create(const objectptr& self) {
  const auto makesit = [&](const call& each) { return each.creator && each.type() == self->type; };
  // Without this the loop below would never end for a class that has no create method. Drawing
  // until one fits keeps the weights among those that do.
  if (std::ranges::none_of(calls(), makesit)) return;
  const call* chosen = nullptr;
  while (chosen == nullptr || !makesit(*chosen)) chosen = &weightedcall(luck.word());
  // Three times in four the arguments are sound even within a wild call. The call may still be
  // refused, which leaves the object unbound.
  perform(*chosen, self, luck.onein(4) ? plan.wildness : 0);
}

// What a callback should not do.
void misbehave(const objectptr& context) {
  const auto callany = [](std::initializer_list<const char*> names) {
    performonany(named(luck.oneof(names)), luck.oneof({0, 8}));
  };
  switch (luck.below(8)) {
    case 0:
      return destroy(state.everything[luck.below(int(state.everything.size()))]);
    case 1: {  // every array moves
      const scoped moving(memorymanager::restless, true);
      return callany({"va.BA", "v.V"});
    }
    case 2:
      return callany(
          {"w.e", "w.ea", "w.N", "b.U", "b.p", "w.ba", "w.HA", "w.QA", "w.d", "w.s", "g.IA"});
    case 3:
      return callany({"xa.SA", "xa.D", "xa.L", "xa.u", "xa.KA", "k.s", "k.MA", "k.va", "fa.a"});
    case 4:
      context->collected = luck.onein(16);
      return;
    default:
      performonany(weightedcall(luck.word()), luck.oneof({0, 8}));
  }
}

objectptr answer(const objectptr& context, std::string_view method, int id) {
  if (method == "qa") return keep(newobject("pa"));
  // With 8 textures for a step, eight requests are answered and the ninth gets null. A call to R
  // does not use one up.
  if (method == "R" || state.textures-- <= 0) return nullptr;
  const scoped requested(requestedtexture, std::optional(id));
  perform(named(method == "m" ? "w.J" : "w.l"), context, plan.wildness);
  return context;
}

objectptr callback(const objectptr& context, std::string_view method, int id) {
  // A model may ask for thousands of textures, and reading the clock for each would slow its call.
  if (method != "qa" && state.textures <= 0 && state.mischief == 0) return nullptr;
  const std::clock_t start = std::clock();
  const scoped depth(state.depth, state.depth + 1);
  // Nested calls should choose their own objects, not the one that the outer call is focused on.
  const scoped focus(state.focus, objectptr());
  // The depth includes this callback, so the fourth level and below only answer plainly, which
  // bounds the nesting of mischief.
  const bool naughty = state.mischief > 0 && state.depth <= deepestcallback && !luck.onein(3);
  state.mischief -= int(naughty);

  objectptr result = naughty && luck.onein(4) ? nullptr : answer(context, method, id);
  if (naughty) {
    do misbehave(context);
    while (luck.onein(2));
    if (luck.onein(4)) result = luck.oneof({objectptr(), context, slotof("pa")});
    // Comes after the nested calls, since invoke() clears whatever is pending.
    if (luck.onein(8)) jvm::pending = newobject("CallbackException");
  }
  state.callbacktime += std::clock() - start;
  return result;
}

}  // namespace

const call& weightedcall(uint32_t number) {
  // Each call fills as many lots as its weight: with weights 10 and 30, number 45 falls on lot 5,
  // the first call. The pointers need calls() to return the same vector each time.
  static const std::vector<const call*> lots = [] {
    std::vector<const call*> all;
    for (const call& each : calls()) all.insert(all.end(), each.weight, &each);
    return all;
  }();
  return *lots[number % lots.size()];
}

objectptr pick(std::string_view type) {
  if (state.focus && state.focus->type == type) return state.focus;
  if (type == "qa" && state.camera && luck.onein(32)) return state.camera;
  objectptr chosen = slotof(type);
  // The caller must cope with an unbound object, as creation can be skipped or refused.
  if (chosen->nativeid == 0 && !spoilt()) create(chosen);
  return chosen;
}

objectptr camera() {
  state.camera = keep(newobject("qa"));
  for (const char* name : {"qa.pa", "qa.P"}) {
    invoke(named(name), state.camera, plan.wildness, ration::plenty);
  }
  return state.camera;
}

session::session() {
  translatefaults = false;
  jvm::runmethod = callback;
  // Builds the table before the blocks are counted; built later, it would look like a leak.
  weightedcall(0);  // the tables stay
  blocksbefore_ = liveblocks;
}

session::~session() {
  std::vector<objectptr>& left = state.everything;
  left.insert(left.end(), jvm::displaced.begin(), jvm::displaced.end());
  while (!left.empty()) {
    std::swap(left[luck.below(int(left.size()))], left.back());
    destroy(left.back());
    left.pop_back();
  }
  state = {};
  // Assigning a new vector gives up the buffer too. clear() would keep it, and the block count
  // below would find it.
  jvm::displaced = std::vector<objectptr>();
  expect(Java_w_pa(jvm::env(), nullptr) == 0, "w.pa is back where it started");
  expect(jvm::weakreferencecount() == 0, "no weak reference is left");
  expect(liveblocks == blocksbefore_, "no memory is left");
}

outcome session::perform(const call& chosen, const manner& how) {
  // Seeding anew for each step makes its draws independent of how many the steps before it took.
  luck = dice(how.seed);
  state.mischief = how.mischief;
  state.textures = texturesperstep;
  simd::activewidth = how.narrow ? simd::width::sse2 : simd::widest();
  // Set for each step because ration::grant may have turned it off during the last one.
  memorymanager::restless = how.restless;
  return performonany(chosen, how.wildness, how.blocks);
}

}  // namespace tempera::fuzz::client
