// The game's command line from the page's address: ?args=--seed,525,--autoplay,--boards,2
// (comma-separated, the desktop's options). A --script names a file of this site; it is fetched
// here, at most a byte past the game's own limit, and handed to the game as a local file, which
// then says whether it is too long or wrong like the desktop does.
'use strict';
(function () {
  const ruvanta = (window.Ruvanta = window.Ruvanta || {});
  // The game reads at most this much of a script (and says so past it); one byte more is enough
  // for it to tell.
  const SCRIPT_LIMIT = 4 * 1024 * 1024;
  const SCRIPT_FILE = '/script.txt';

  const list = (new URLSearchParams(location.search).get('args') || '').split(',').filter((a) => a.length > 0);
  const at = list.indexOf('--script');

  // The script's address when it belongs to this site; an error naming it otherwise. A link
  // from anywhere can carry ?args=: a script from another site could tap through the game.
  function scriptUrl() {
    if (at < 0) return null;
    if (at + 1 >= list.length) return null;  // the game reports the missing value
    let url;
    try {
      url = new URL(list[at + 1], location.href);
    } catch (e) {
      throw new Error('the script address ' + list[at + 1] + ' is not an address');
    }
    if (url.origin !== location.origin) throw new Error('the script ' + url.href + ' is not on this site');
    return url;
  }

  async function fetchCapped(url) {
    const response = await fetch(url, { credentials: 'same-origin', redirect: 'error' });
    if (!response.ok) throw new Error('HTTP ' + response.status);
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      size += value.length;
      if (size > SCRIPT_LIMIT) {
        reader.cancel();
        break;
      }
    }
    const bytes = new Uint8Array(Math.min(size, SCRIPT_LIMIT + 1));
    let offset = 0;
    for (const part of parts) {
      const take = Math.min(part.length, bytes.length - offset);
      bytes.set(part.subarray(0, take), offset);
      offset += take;
      if (offset === bytes.length) break;
    }
    return bytes;
  }

  ruvanta.args = {
    list,
    // Resolves with the arguments for main(), the script (if any) written to the game's file
    // system by `write(path, bytes)`; rejects with an Error whose message says what is wrong.
    async prepare(write) {
      const url = scriptUrl();
      if (!url) return list.slice();
      let bytes;
      try {
        bytes = await fetchCapped(url);
      } catch (e) {
        throw new Error('cannot fetch the script ' + list[at + 1] + ': ' + e.message);
      }
      write(SCRIPT_FILE, bytes);
      const out = list.slice();
      out[at + 1] = SCRIPT_FILE;
      return out;
    },
  };
})();
