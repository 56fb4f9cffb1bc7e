// One tab owns the save at a time. The owner holds the Web Lock "ruvanta-save" for as long as
// it plays; a tab that cannot have it asks the player, and taking over asks the owner (on a
// BroadcastChannel) to save, stop and let go, or takes the lock from it when it does not answer
// within three seconds (a frozen background tab). Where there are no Web Locks (a page served
// over plain http to a phone, which is no secure context), the channel alone finds the owner:
// a tab asks, the owner answers. The storage (ruvanta-storage.js) fences every write by the
// owner it records, so even a tab that missed all of this cannot write over another's progress.
'use strict';
(function () {
  const ruvanta = (window.Ruvanta = window.Ruvanta || {});
  const NAME = 'ruvanta-save';
  const ANSWER_MS = 300;
  const HANDOVER_MS = 3000;
  const GONE_MS = 1000;
  const id = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(NAME) : null;
  let owner = false;
  let releaseLock = null;
  const waiting = new Map();  // message type -> resolver of a wait for it

  function post(type) {
    if (channel) channel.postMessage({ type, from: id });
  }

  function waitFor(type, ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => { waiting.delete(type); resolve(false); }, ms);
      waiting.set(type, () => { clearTimeout(timer); waiting.delete(type); resolve(true); });
    });
  }

  function lost(why) {
    if (!owner) return;
    owner = false;
    // Given up too where it is still held (the storage found another tab's mark first).
    if (releaseLock) releaseLock();
    releaseLock = null;
    console.warn('ruvanta: this tab no longer owns the save: ' + why);
    if (tabs.onLost) tabs.onLost();
  }

  // Asks for the lock; resolves true once held (`steal` takes it from its holder), false when
  // the request was given up (its signal aborted).
  function requestLock(options) {
    return new Promise((resolve) => {
      locks.request(NAME, options, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        owner = true;
        resolve(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch((e) => {
        if (e && e.name === 'AbortError' && owner) lost('another tab took it');
        else resolve(false);
      });
    });
  }

  if (channel) {
    channel.onmessage = (e) => {
      const m = e.data || {};
      if (m.from === id) return;
      if (m.type === 'who' && owner) post('mine');
      if (m.type === 'leave' && owner && tabs.onAskedToLeave) tabs.onAskedToLeave();
      const resolve = waiting.get(m.type);
      if (resolve) resolve();
    };
  }

  const tabs = {
    id,
    get owner() { return owner; },
    onAskedToLeave: null,  // set by the page: save, stop, then release()
    onLost: null,          // set by the page: the save is gone to another tab without a word

    // Whether this tab may own the save now (nobody else does). A page reloaded, or left and
    // come back to, finds the lock of the page it replaces still held for a moment: a holder
    // that lets go within a second was that page.
    async claim() {
      if (owner) return true;
      if (locks) {
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), GONE_MS);
        const granted = await requestLock({ signal: controller.signal });
        clearTimeout(timer);
        return granted;
      }
      if (channel) {
        post('who');
        if (await waitFor('mine', ANSWER_MS)) return false;
      }
      owner = true;
      return true;
    },

    // Asks the owner to let go and takes its place.
    async takeOver() {
      if (owner) return;
      post('leave');
      if (locks) {
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), HANDOVER_MS);
        const granted = await requestLock({ signal: controller.signal });
        clearTimeout(timer);
        if (!granted) await requestLock({ steal: true });
        return;
      }
      if (channel) await waitFor('left', HANDOVER_MS);
      owner = true;
    },

    // Lets another tab have the save.
    release() {
      if (!owner) return;
      owner = false;
      if (releaseLock) releaseLock();
      releaseLock = null;
      post('left');
    },

    // The storage found another tab's mark on the save: this tab is not the owner any more.
    lost,
  };
  ruvanta.tabs = tabs;
})();
