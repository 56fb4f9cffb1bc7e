// The save folder (/persist) in the browser's IndexedDB. The game reads and writes a copy in
// memory; this file fills that copy before the game starts and copies every write the game
// finishes back, at once.
//
// The database is the one earlier builds kept through emscripten's IDBFS ("/persist", version
// 21, store "FILE_DATA", a file's path as its key and {timestamp, mode, contents} as its value),
// so their saves load. Unlike IDBFS this copy:
// - writes only the files this tab read or wrote, and deletes only those: a file another tab
//   put there (a save moved aside) is never removed by a tab that did not know it;
// - fences every write by the owner recorded in the database (the tab that read it last), so a
//   tab that lost the save to another cannot write over it, whatever it missed;
// - sees every failure (a full quota aborts the transaction, which IDBFS never heard of) and
//   tells it once on screen; the next save writes everything not yet stored again;
// - keeps each write in localStorage too until IndexedDB has it: a page that goes away (a
//   reload, a link followed) may drop the write it started, and the next visit replays it.
'use strict';
(function () {
  const ruvanta = (window.Ruvanta = window.Ruvanta || {});
  const DB_NAME = '/persist';
  const DB_VERSION = 21;
  const STORE = 'FILE_DATA';
  // The game's save folder: the one place that names it (the game reads it as Module.saveFolder).
  const FOLDER = '/persist';
  // No path, and no timestamp for IDBFS's index: earlier builds never see it.
  const OWNER_KEY = 'ruvanta:owner';
  const JOURNAL = 'ruvanta-journal:';
  const JOURNAL_FILE_LIMIT = 1 << 20;
  const OPEN_MS = 10000;

  let db = null;
  // What IndexedDB holds, as far as this tab knows: path -> contents.
  let known = new Map();
  // Read by open(), put into the game's file system by populate().
  let entries = new Map();
  let populated = false;
  let writing = null;  // the transaction under way
  let again = null;    // a write asked for while one was under way: the path it named
  let writes = 0;      // numbers the journals this tab writes
  let stopped = true;  // not this tab's to write
  let failing = false;
  let askedToPersist = false;
  let journalOf = null;  // the previous owner whose journal this tab replayed
  let marked = false;    // the database names this tab as the owner
  let replayed = false;  // files of the last visit's journal wait to be stored

  const notice = () => ruvanta.notice;
  const tabs = () => ruvanta.tabs;

  function describe(e) {
    if (!e) return 'unknown error';
    const text = e.message || (e.name === 'QuotaExceededError' ? 'the browser has no more room for this site' : String(e));
    return e.name && e.name !== 'Error' && !text.startsWith(e.name) ? e.name + ': ' + text : text;
  }

  function database() {
    if (db) return Promise.resolve(db);
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        reject(new Error('this browser gives the page no IndexedDB (a private window may not)'));
        return;
      }
      let request;
      try {
        request = indexedDB.open(DB_NAME, DB_VERSION);
      } catch (e) {
        reject(e);  // a SecurityError where storage is not allowed
        return;
      }
      const timer = setTimeout(() => reject(new Error('IndexedDB did not open within 10 seconds')), OPEN_MS);
      request.onupgradeneeded = () => {
        const opened = request.result;
        const store = opened.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE) : opened.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        clearTimeout(timer);
        db = request.result;
        db.onversionchange = () => { db.close(); db = null; };
        db.onclose = () => { db = null; };
        resolve(db);
      };
      request.onerror = (e) => {
        clearTimeout(timer);
        e.preventDefault();
        reject(request.error || new Error('IndexedDB did not open'));
      };
    });
  }

  // One transaction; `body(store, out, tx)` queues its requests. Resolves with `out` once
  // committed, rejects with why it was not.
  async function transaction(mode, body) {
    const opened = await database();
    return new Promise((resolve, reject) => {
      let tx;
      try {
        tx = opened.transaction([STORE], mode);
      } catch (e) {
        db = null;  // closed under us: the next attempt opens it again
        reject(e);
        return;
      }
      const out = {};
      tx.oncomplete = () => resolve(out);
      tx.onabort = () => reject(out.refused || tx.error || new Error('the transaction was cut off'));
      try {
        body(tx.objectStore(STORE), out, tx);
      } catch (e) {
        out.refused = e;
        tx.abort();
      }
    });
  }

  function readFiles(store, out) {
    out.files = new Map();
    store.get(OWNER_KEY).onsuccess = (e) => { out.owner = e.target.result || null; };
    store.openCursor().onsuccess = (e) => {
      const cursor = e.target.result;
      if (!cursor) return;
      const v = cursor.value;
      if (typeof cursor.key === 'string' && cursor.key.startsWith(FOLDER + '/') && v && v.contents) {
        out.files.set(cursor.key, { mode: v.mode, time: v.timestamp, contents: new Uint8Array(v.contents) });
      }
      cursor.continue();
    };
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // Base64 of bytes, and back: the journal is text.
  function toText(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromText(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function journalKey(owner) { return JOURNAL + owner; }

  function readJournal(owner) {
    try {
      const text = localStorage.getItem(journalKey(owner));
      return text ? JSON.parse(text) : null;
    } catch (e) {
      console.warn('ruvanta: the last visit\'s unstored saves cannot be read: ' + describe(e));
      return null;
    }
  }

  // Every journal but `keep` goes: they belong to tabs that are gone or have lost the save.
  function dropJournals(keep) {
    try {
      for (let i = localStorage.length - 1; i >= 0; i--) {
        const key = localStorage.key(i);
        if (key && key.startsWith(JOURNAL) && key !== keep) localStorage.removeItem(key);
      }
    } catch (e) { /* no localStorage: there is nothing to drop */ }
  }

  // Written synchronously, so it is there even if the page goes before IndexedDB commits.
  function writeJournal(puts, dels) {
    const files = {};
    for (const [path, f] of puts) {
      if (f.contents.length <= JOURNAL_FILE_LIMIT) files[path] = { mode: f.mode, time: f.time.getTime(), data: toText(f.contents) };
    }
    try {
      localStorage.setItem(journalKey(tabs().id), JSON.stringify({ n: ++writes, files, removed: dels }));
    } catch (e) {
      if (!writeJournal.warned) console.warn('ruvanta: saves are not journalled in localStorage: ' + describe(e));
      writeJournal.warned = true;
    }
    return writes;
  }

  function clearJournal(n) {
    try {
      const key = journalKey(tabs().id);
      const j = readJournal(tabs().id);
      if (j && j.n === n) localStorage.removeItem(key);
      if (journalOf) localStorage.removeItem(journalKey(journalOf));
      journalOf = null;
    } catch (e) { /* no localStorage */ }
  }

  // The files of the save folder in the game's memory.
  function localFiles() {
    const out = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else if (FS.isFile(st.mode)) out.set(path, { mode: st.mode, time: st.mtime, contents: FS.readFile(path) });
      }
    };
    if (FS.analyzePath(FOLDER).exists) walk(FOLDER);
    return out;
  }

  function changes() {
    const local = localFiles();
    const puts = [], dels = [];
    for (const [path, f] of local) if (!sameBytes(known.get(path), f.contents)) puts.push([path, f]);
    for (const path of known.keys()) if (!local.has(path)) dels.push(path);
    return { puts, dels };
  }

  async function claimAndRead() {
    const me = tabs().id;
    let previous;
    try {
      const claimed = await transaction('readwrite', (store, out) => {
        store.get(OWNER_KEY).onsuccess = (e) => {
          out.previous = e.target.result || null;
          store.put({ owner: me, since: Date.now() }, OWNER_KEY);
        };
      });
      previous = claimed.previous;
      marked = true;
    } catch (e) {
      marked = false;
      // A store too full for the mark can still be read; the first save will say it fails.
      if (!e || e.name !== 'QuotaExceededError') throw e;
      console.warn('ruvanta: cannot mark the save as this tab\'s: ' + describe(e));
    }
    const read = await transaction('readonly', readFiles);
    if (previous === undefined) previous = read.owner;
    const files = read.files;
    known = new Map([...files].map(([path, f]) => [path, f.contents]));
    // What the last owner saved and IndexedDB may never have received: newer than what it holds.
    journalOf = previous && previous.owner !== me ? previous.owner : null;
    const journal = journalOf ? readJournal(journalOf) : null;
    if (journal) {
      for (const [path, f] of Object.entries(journal.files || {}))
        files.set(path, { mode: f.mode, time: new Date(f.time), contents: fromText(f.data) });
      for (const path of journal.removed || []) files.delete(path);
      console.log('ruvanta: replayed ' + Object.keys(journal.files || {}).length + ' unstored file(s) of the last visit');
      replayed = true;
    }
    dropJournals(journalOf ? journalKey(journalOf) : null);
    entries = files;
  }

  function store(path) {
    const { puts, dels } = changes();
    if (!puts.length && !dels.length) {
      clearJournal(-1);  // a replayed journal that IndexedDB already held
      if (replayed) console.log('ruvanta: the last visit\'s files are stored');
      replayed = false;
      if (path) console.log('ruvanta: flushed ' + path);
      return;
    }
    const n = writeJournal(puts, dels);
    const me = tabs().id;
    writing = transaction('readwrite', (s, out, tx) => {
      s.get(OWNER_KEY).onsuccess = (e) => {
        const mark = e.target.result;
        if (marked && mark && mark.owner !== me) {
          out.refused = Object.assign(new Error('another tab has the save'), { name: 'NotTheOwner' });
          tx.abort();
          return;
        }
        for (const [p, f] of puts) s.put({ timestamp: f.time, mode: f.mode, contents: f.contents }, p);
        for (const p of dels) s.delete(p);
      };
    }).then(() => {
      for (const [p, f] of puts) known.set(p, f.contents);
      for (const p of dels) known.delete(p);
      clearJournal(n);
      if (replayed) console.log('ruvanta: the last visit\'s files are stored');
      replayed = false;
      if (failing) console.log('ruvanta: saved again');
      failing = false;
      if (path) console.log('ruvanta: flushed ' + path);
      persist();
    }, (e) => {
      if (e && e.name === 'NotTheOwner') {
        stopped = true;
        tabs().lost('another tab has written the save');
        return;
      }
      console.error('ruvanta: saving ' + (path || 'the save folder') + ' to IndexedDB failed: ' + describe(e));
      // The next save opens the database afresh: a connection may not recover from an error
      // (WebKit loses it), and a browser looks at the room it has when it is opened.
      if (db) db.close();
      db = null;
      if (!failing) {
        notice().note('Your progress could not be saved (' + describe(e) + '). Ruvanta tries again at the next save.');
      }
      failing = true;
    }).then(() => {
      writing = null;
      if (again !== null && !stopped) {
        const next = again;
        again = null;
        store(next || null);
      }
    });
  }

  // Asked once, after the first save is stored: a browser short of room may otherwise clear it.
  function persist() {
    if (askedToPersist || !navigator.storage || !navigator.storage.persist) return;
    askedToPersist = true;
    navigator.storage.persist().then(
      (kept) => console.log('ruvanta: the browser ' + (kept ? 'keeps the save for good' : 'may clear the save when short of room')),
      (e) => console.warn('ruvanta: cannot ask the browser to keep the save: ' + describe(e)));
  }

  ruvanta.storage = {
    folder: FOLDER,
    get populated() { return populated; },
    // Owned, read, and this tab's to write.
    get ready() { return !stopped && tabs().owner; },

    // Owns and reads the save: asks the player when another tab has it (or `takeOver`, to take
    // it back from one), and when it cannot be read says why and waits for Retry. Resolves once
    // the files are read; nothing is written before.
    async open(takeOver) {
      for (;;) {
        if (takeOver) {
          await tabs().takeOver();
        } else if (!(await tabs().claim())) {
          await notice().ask('Ruvanta is open in another tab', 'Play here');
          await tabs().takeOver();
        }
        takeOver = false;
        try {
          await claimAndRead();
          stopped = false;
          failing = false;
          return;
        } catch (e) {
          tabs().release();
          console.error('ruvanta: cannot read the save from IndexedDB: ' + describe(e));
          await notice().ask('Your progress could not be read: ' + describe(e).replace(/\.?$/, '.'), 'Retry');
        }
      }
    },

    // The files read by open() become the save folder of the game, in place of what was there.
    populate() {
      if (FS.analyzePath(FOLDER).exists) {
        for (const path of localFiles().keys()) if (!entries.has(path)) FS.unlink(path);
      } else {
        FS.mkdir(FOLDER);
      }
      for (const [path, f] of entries) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, f.contents);
        if (f.time instanceof Date) FS.utime(path, f.time.getTime(), f.time.getTime());
      }
      populated = true;
      // A replayed journal is newer than IndexedDB: stored now.
      if (!stopped) ruvanta.storage.written(null);
    },

    // The game finished writing `path` in the save folder: everything changed there goes to
    // IndexedDB now (after the write under way, if there is one).
    written(path) {
      if (stopped || !tabs().owner || (path && !path.startsWith(FOLDER + '/'))) return;
      if (writing) {
        again = path || again || '';
        // The journal already holds this save, should the page go before its turn.
        const { puts, dels } = changes();
        if (puts.length || dels.length) writeJournal(puts, dels);
        return;
      }
      store(path);
    },

    // Resolves once nothing is being written.
    async idle() {
      while (writing) await writing;
    },

    // This tab writes nothing more (another tab is to have the save).
    stop() { stopped = true; },

    // Back in front: whether the game may go on with what it has. IndexedDB is read again when
    // memory holds nothing newer: another tab's mark there means the save is not ours any more,
    // and a change made to it from outside is taken in.
    async reread() {
      if (stopped || !tabs().owner) return false;
      if (writing || failing) return true;
      const { puts, dels } = changes();
      if (puts.length || dels.length) return true;
      let read;
      try {
        read = await transaction('readonly', readFiles);
      } catch (e) {
        console.warn('ruvanta: cannot read IndexedDB again, going on with memory: ' + describe(e));
        return true;
      }
      if (marked && read.owner && read.owner.owner !== tabs().id) {
        stopped = true;
        tabs().lost('another tab has read the save');
        return false;
      }
      for (const [path, f] of read.files) {
        if (sameBytes(known.get(path), f.contents)) continue;
        FS.writeFile(path, f.contents);
        known.set(path, f.contents);
      }
      for (const path of [...known.keys()]) {
        if (!read.files.has(path)) {
          if (FS.analyzePath(path).exists) FS.unlink(path);
          known.delete(path);
        }
      }
      return true;
    },
  };
})();
