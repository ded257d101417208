// A page whose time the test steps: performance.now(), setTimeout and the audio clock follow a
// virtual clock that only moves when the page's next timer is due, so every timer wakes exactly
// when due (or exactly `lateness` ms late), whatever the machine is doing. The page can then be
// hidden or frozen at an exact moment of the program's, as often as the test likes, with the
// same outcome every time.
//
// Hidden, the page's timers wake on whole seconds, as browsers throttle them; frozen, they wait
// for the return, and the audio clock stands still (as Chromium's does) where hidden it runs on.

// Runs in the page before any of its scripts (page.evaluateOnNewDocument). Until engage() the
// clocks and timers are the real ones; window.__virtualTime is the test's handle.
export function installVirtualTime() {
  const realNow = performance.now.bind(performance);
  const realSetTimeout = window.setTimeout.bind(window);
  const realClearTimeout = window.clearTimeout.bind(window);

  let engaged = false;
  let v = 0;  // the virtual clock in ms, once engaged
  const clock = () => (engaged ? v : realNow());
  Object.defineProperty(performance, 'now', {value: clock, configurable: true});

  // Timers: before engage() real ones, remembered so that engage() can take them over.
  const real = new Map();    // id -> {due, fn, args}
  const queue = new Map();   // id -> {due, rank, order, fn, args, timer}
  let nextId = 1 << 30, order = 0;
  let hidden = false, frozen = false, lateness = 0;
  window.setTimeout = (fn, ms = 0, ...args) => {
    if (typeof fn !== 'function') throw new Error('setTimeout with a string');
    const delay = Math.max(0, Number(ms) || 0);
    if (!engaged) {
      const id = realSetTimeout(() => {
        real.delete(id);
        fn(...args);
      }, delay);
      real.set(id, {due: realNow() + delay, fn, args});
      return id;
    }
    const id = nextId++;
    queue.set(id, {due: v + delay + lateness, rank: 1, order: order++, fn, args, timer: true});
    pump();
    return id;
  };
  window.clearTimeout = (id) => {
    if (real.delete(id)) realClearTimeout(id);
    queue.delete(id);
  };

  // One task per timer or event, in order of due time, the clock set to it first.
  const channel = new MessageChannel();
  let posted = false;
  const pump = () => {
    if (!posted && queue.size > 0) {
      posted = true;
      channel.port2.postMessage(0);
    }
  };
  const when = (item) => {
    if (!item.timer) return item.due;
    if (frozen) return Infinity;
    return hidden ? Math.ceil(item.due / 1000) * 1000 : item.due;
  };
  channel.port1.onmessage = () => {
    posted = false;
    let next = null, nextId = null;
    for (const [id, item] of queue) {
      const a = when(item);
      if (a === Infinity) continue;
      if (!next || a < when(next) || (a === when(next) && (item.rank < next.rank ||
          (item.rank === next.rank && item.order < next.order)))) {
        next = item;
        nextId = id;
      }
    }
    if (!next) return;
    queue.delete(nextId);
    v = Math.max(v, when(next));
    try {
      next.fn(...next.args);
    } finally {
      pump();
    }
  };
  // `fn` at `at` on the virtual clock: before any timer due then when `first`, else after.
  const at = (time, fn, first = false) => {
    queue.set(nextId++, {due: time, rank: first ? 0 : 2, order: order++, fn, args: []});
    pump();
  };

  // The audio clock: runs while the context runs and the page is not frozen.
  let audioTime = 0, audioFrom = clock(), audioRunning = false;
  const audioNow = () => {
    const t = clock();
    if (audioRunning && !frozen) audioTime += (t - audioFrom) / 1000;
    audioFrom = t;
    return audioTime;
  };
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      audioNow();
      this.virtualState = super.state;
      audioRunning = this.virtualState === 'running';
      window.__zemmatContext = this;
    }
    get currentTime() { return audioNow(); }
    get state() { return this.virtualState; }
    resume() {
      audioNow();
      this.virtualState = 'running';
      audioRunning = true;
      return super.resume();
    }
    suspend() {
      audioNow();
      this.virtualState = 'suspended';
      audioRunning = false;
      return super.suspend();
    }
  };

  // Hidden and frozen as the page sees them.
  const realVisibility = Object.getOwnPropertyDescriptor(Document.prototype, 'visibilityState');
  Object.defineProperty(document, 'visibilityState', {
    get() { return hidden ? 'hidden' : realVisibility.get.call(this); },
  });
  const realHidden = Object.getOwnPropertyDescriptor(Document.prototype, 'hidden');
  Object.defineProperty(document, 'hidden', {get() { return hidden || realHidden.get.call(this); }});

  // The program's speaker changes, with the virtual time of each; `plan` puts the page away
  // at a moment counted from the first tone the program asks for.
  const calls = [];
  const away = [];  // {how, from, to}: audio clock times
  let plan = null;  // {how, after, ms, first}
  // Hides or freezes the page (away true), or shows or resumes it, with the event a browser sends.
  const setAway = (how, isAway) => {
    if (how === 'hide') {
      hidden = isAway;
      document.dispatchEvent(new Event('visibilitychange'));
    } else {
      frozen = isAway;
      document.dispatchEvent(new Event(isAway ? 'freeze' : 'resume'));
    }
  };
  const goAway = (how, ms) => {
    const stretch = {how, from: audioNow(), to: null};
    away.push(stretch);
    setAway(how, true);
    at(v + ms, () => {
      audioNow();
      setAway(how, false);
      stretch.to = audioNow();
    }, true);
  };
  const onSpeaker = (hz, ms) => {
    calls.push({hz, ms, at: v});
    if (plan && hz > 0 && calls.length === 1) {
      const {how, after, ms: length, first} = plan;
      at(v + after, () => goAway(how, length), first);
    }
  };

  // The module's hooks, as the page hands them over.
  let factory = null;
  Object.defineProperty(window, 'createZemmat', {
    configurable: true,
    get() {
      return factory && ((module) => {
        const speaker = module.speaker;
        module.speaker = (hz, ms) => {
          if (engaged) onSpeaker(hz, ms);
          speaker(hz, ms);
        };
        return factory(module);
      });
    },
    set(f) { factory = f; },
  });

  Object.defineProperty(window, '__virtualTime', {value: {
    // From now on the clocks are virtual, and the timers set so far theirs.
    engage({late = 0, away: awayPlan = null} = {}) {
      audioNow();
      v = realNow();
      engaged = true;
      audioFrom = v;
      lateness = late;
      plan = awayPlan;
      for (const [id, t] of real) {
        realClearTimeout(id);
        queue.set(id, {due: Math.max(v, t.due), rank: 1, order: order++, fn: t.fn, args: t.args,
                       timer: true});
      }
      real.clear();
      pump();
    },
    calls,
    away,
  }});
}
