// Every line the page and the game write to the console (the game's trace among them, one line
// each) is also kept in window.ruvantaLog, with the page's uncaught errors: the browser tests read
// it there, since not every engine's driver can read the console (WebKit's cannot). Loaded first.
// A long run drops the oldest half now and then; `dropped` counts them. `id` tells one loaded
// document from the next.
'use strict';
(function () {
  const log = window.ruvantaLog = { id: Math.random().toString(36).slice(2), dropped: 0, lines: [], errors: [] };
  function keep(line) {
    log.lines.push(line);
    if (log.lines.length > 20000) {
      log.lines.splice(0, 10000);
      log.dropped += 10000;
    }
  }
  for (const level of ['log', 'info', 'warn', 'error']) {
    const write = console[level].bind(console);
    console[level] = (...parts) => {
      write(...parts);
      keep(parts.map(String).join(' '));
    };
  }
  window.addEventListener('error', (e) => log.errors.push(String(e.message || e.error)));
  window.addEventListener('unhandledrejection', (e) => log.errors.push('unhandled rejection: ' + e.reason));
})();
