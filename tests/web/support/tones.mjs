// Records what the page asks of WebAudio, and turns the record into the tones a listener hears.
//
// The page's speaker may be one oscillator kept running and gated by a gain node, or one
// oscillator per tone: both are read the same way. Every scheduled change is recorded with the
// audio-clock time it was scheduled for.

// Runs in the page before any of its scripts (page.evaluateOnNewDocument).
export function recordAudioInPage() {
  const log = [];
  Object.defineProperty(window, '__zemmatAudio', {value: log});
  const ids = new WeakMap();
  let nextId = 1;
  const kinds = new WeakMap();  // AudioParam -> 'freq' | 'gain'
  const contexts = new WeakMap();
  const idOf = (object) => {
    if (!ids.has(object)) ids.set(object, nextId++);
    return ids.get(object);
  };
  const record = (what, target, value, time, context, method = null) => {
    log.push({what, id: idOf(target), value, time, now: context ? context.currentTime : null,
              wall: performance.now(), method});
  };
  // Tags the AudioParams of interest as the page takes them from their nodes.
  const tagParam = (proto, name, kind) => {
    const getter = Object.getOwnPropertyDescriptor(proto, name);
    Object.defineProperty(proto, name, {
      ...getter,
      get() {
        const param = getter.get.call(this);
        kinds.set(param, kind);
        contexts.set(param, this.context);
        return param;
      },
    });
  };
  tagParam(OscillatorNode.prototype, 'frequency', 'freq');
  tagParam(GainNode.prototype, 'gain', 'gain');

  const wrap = (proto, name, before) => {
    const original = proto[name];
    proto[name] = function(...args) {
      before(this, args);
      return original.apply(this, args);
    };
  };
  for (const name of ['setValueAtTime', 'linearRampToValueAtTime',
                      'exponentialRampToValueAtTime', 'setTargetAtTime']) {
    wrap(AudioParam.prototype, name, (param, [value, time]) => {
      const kind = kinds.get(param);
      if (kind) record(kind, param, value, time, contexts.get(param), name);
    });
  }
  for (const name of ['cancelScheduledValues', 'cancelAndHoldAtTime']) {
    wrap(AudioParam.prototype, name, (param, [time]) => {
      const kind = kinds.get(param);
      if (kind) record(`cancel-${kind}`, param, null, time, contexts.get(param));
    });
  }
  const value = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
  Object.defineProperty(AudioParam.prototype, 'value', {
    ...value,
    set(v) {
      const kind = kinds.get(this), context = contexts.get(this);
      if (kind) record(kind, this, v, context.currentTime, context);
      value.set.call(this, v);
    },
  });
  for (const name of ['start', 'stop']) {
    wrap(AudioScheduledSourceNode.prototype, name, (node, [time]) => {
      if (node instanceof OscillatorNode) {
        record(name, node, node.type, Math.max(time ?? 0, node.context.currentTime), node.context);
      }
    });
  }
}

// The tones heard, from a record: [{hz, start, end}] in seconds of the audio clock, in order.
// A tone sounds while an oscillator runs and the last gain set is above zero; a fade counts
// as a step at its middle, where it passes half its range, so short fades in and out add
// nothing to a tone's length.
export function tonesFrom(log) {
  // A cancel drops the changes scheduled on that parameter from its time on.
  let events = [];
  for (const e of log) {
    if (e.what.startsWith('cancel-')) {
      events = events.filter((x) => x.id !== e.id || x.time < e.time);
    } else {
      events.push({...e});
    }
  }
  const lastTime = new Map();  // parameter -> time of its latest change so far
  for (const e of [...events].sort((a, b) => a.time - b.time)) {
    const from = lastTime.get(e.id);
    lastTime.set(e.id, e.time);
    if (e.method?.endsWith('RampToValueAtTime') && from !== undefined) {
      e.time = (from + e.time) / 2;
    }
  }
  events.forEach((e, i) => { e.order = i; });
  events.sort((a, b) => a.time - b.time || a.order - b.order);

  const tones = [];
  let running = 0, hz = 440, gain = 1, current = null;
  const update = (time) => {
    const sounding = running > 0 && gain > 0 && hz > 0;
    if (current && (!sounding || current.hz !== hz)) {
      current.end = time;
      if (current.end > current.start) tones.push(current);
      current = null;
    }
    if (sounding && !current) current = {hz, start: time, end: null};
  };
  for (const e of events) {
    if (e.what === 'start') ++running;
    else if (e.what === 'stop') running = Math.max(0, running - 1);
    else if (e.what === 'freq') hz = e.value;
    else if (e.what === 'gain') gain = e.value;
    update(e.time);
  }
  if (current) tones.push(current);  // still sounding: end null
  // A tone set again to the same pitch goes on as one tone.
  return tones.reduce((out, t) => {
    const last = out[out.length - 1];
    if (last && last.hz === t.hz && Math.abs(last.end - t.start) < 1e-6) last.end = t.end;
    else out.push({...t});
    return out;
  }, []);
}

// One line per tone, for failure messages.
export function describeTones(tones) {
  return tones.map((t) => `${t.hz} Hz at ${(t.start * 1000).toFixed(1)} ms for ` +
                          (t.end === null ? 'ever' : `${((t.end - t.start) * 1000).toFixed(1)} ms`))
      .join('\n');
}

// The tones in order with the pieces of one tone, cut by the page's absence, joined: [{hz,
// start, length}].
export function joinedTones(heard) {
  return heard.reduce((out, t) => {
    const last = out.at(-1);
    if (last && last.hz === t.hz)
      last.length += t.end - t.start;
    else
      out.push({hz: t.hz, start: t.start, length: t.end - t.start});
    return out;
  }, []);
}

// Every oscillator's run on the audio clock, [start, stop], in order of start, from a record.
export function oscillatorRuns(log) {
  const runs = new Map();
  for (const e of log) {
    if (e.what === 'start') runs.set(e.id, [e.time, Infinity]);
    if (e.what === 'stop') runs.get(e.id)[1] = e.time;
  }
  return [...runs.values()].sort((a, b) => a[0] - b[0]);
}

// Why the oscillators of a record ever sound two at once, or null.
export function twoAtOnce(log) {
  const runs = oscillatorRuns(log);
  for (let i = 1; i < runs.length; ++i) {
    if (runs[i][0] < runs[i - 1][1] - 1e-9) {
      return `two oscillators at once: ${JSON.stringify(runs.slice(i - 1, i + 1))}`;
    }
  }
  return null;
}
