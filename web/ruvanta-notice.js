// What the page tells the player in words: a question on the cover with one button (the save
// could not be read: Retry; the game is open in another tab: Play here), a failure that stops
// the page (a download that broke, a bad link), and a short note over the game (a save that did
// not reach the browser's storage). Every message is also one console line.
'use strict';
(function () {
  const ruvanta = (window.Ruvanta = window.Ruvanta || {});
  const style = document.createElement('style');
  style.textContent =
    '.cover button { margin-top: 18px; padding: 8px 22px; font: inherit; color: #f0d890; background: transparent;' +
    ' border: 1px solid #f0d890; border-radius: 4px; cursor: pointer; }' +
    '.cover button:focus-visible { outline: 2px solid #f0d890; outline-offset: 2px; }' +
    '#note { position: fixed; left: 50%; bottom: 24px; transform: translateX(-50%); max-width: 86vw; z-index: 3;' +
    ' padding: 10px 16px; background: rgba(29, 23, 18, .92); color: #f0d890; border: 1px solid #f0d890;' +
    ' border-radius: 4px; font: 15px/1.4 sans-serif; text-align: center; pointer-events: none;' +
    ' transition: opacity .6s; }';
  document.head.appendChild(style);

  const cover = () => document.getElementById('cover');
  const message = () => document.getElementById('message');
  let button = null;
  let saved = null;  // the cover as it was before a question took it over

  function showButton(label, onPress) {
    if (!button) {
      button = document.createElement('button');
      button.type = 'button';
      cover().appendChild(button);
    }
    button.textContent = label;
    button.style.display = '';
    // The cover starts the game on a tap: a press of the button is the button's alone.
    const press = (e) => {
      e.preventDefault();
      e.stopPropagation();
      onPress();
    };
    button.onclick = press;
    button.ontouchend = press;
    button.focus({ preventScroll: true });
  }

  function setBarShown(shown) {
    for (const id of ['bar', 'progress']) {
      const el = document.getElementById(id);
      if (el) el.style.display = shown ? '' : 'none';
    }
  }

  ruvanta.notice = {
    // True while a question or a failure holds the cover: its tap must not start the game.
    get busy() { return saved !== null || ruvanta.notice.failed; },
    failed: false,

    // Shows `text` on the cover with one button; resolves when it is pressed, with the cover
    // back as it was (hidden again if the game was running under it).
    ask(text, label) {
      console.log('ruvanta: ' + text);
      if (saved === null) {
        saved = { text: message().textContent, shown: cover().style.display !== 'none' };
      }
      cover().style.display = 'flex';
      message().textContent = text;
      setBarShown(false);
      return new Promise((resolve) => {
        showButton(label, () => {
          button.style.display = 'none';
          const was = saved;
          saved = null;
          message().textContent = was.text;
          setBarShown(true);
          if (!was.shown) cover().style.display = 'none';
          resolve();
        });
      });
    },

    // The page cannot go on: `text` on the cover for good, with a button to load it again
    // when that may help.
    fail(text, reload) {
      if (ruvanta.notice.failed) return;
      ruvanta.notice.failed = true;
      console.error('ruvanta: ' + text);
      cover().style.display = 'flex';
      message().textContent = text;
      setBarShown(false);
      if (reload) showButton('Load again', () => location.reload());
      else if (button) button.style.display = 'none';
    },

    // A short note over the game, gone after a few seconds.
    note(text) {
      console.warn('ruvanta: ' + text);
      let el = document.getElementById('note');
      if (!el) {
        el = document.createElement('div');
        el.id = 'note';
        el.setAttribute('role', 'status');
        document.body.appendChild(el);
      }
      el.textContent = text;
      el.style.opacity = '1';
      clearTimeout(el.fade);
      el.fade = setTimeout(() => { el.style.opacity = '0'; }, 7000);
    },
  };

  // A download that fails, a file the browser cannot compile, a script error before the game has
  // started: without a word the page would stay black or frozen.
  function loadFailed(what) {
    const text = String(what && what.message ? what.message : what || 'unknown error');
    ruvanta.notice.fail('Ruvanta could not load: ' + text.replace(/^Error: /, ''), true);
  }
  window.addEventListener('error', (e) => { if (!ruvanta.started) loadFailed(e.error || e.message); });
  window.addEventListener('unhandledrejection', (e) => { if (!ruvanta.started) loadFailed(e.reason); });
  ruvanta.loadFailed = loadFailed;
})();
