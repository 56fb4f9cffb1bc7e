// The page's save as the browser keeps it, read and written from a test without the game: the
// IndexedDB database "/persist", store "FILE_DATA", each file under its path as
// {timestamp, mode, contents} (web/ruvanta-storage.js).
//   const stored = require('./stored_save');
//   await stored.write(page, '/persist/playerdata.plist', plistText);
//   const text = await stored.read(page);            // null when absent
//   stored.int(text, 'numberOfCoinsCollected');       // an integer key of the plist, or null
'use strict';

function inPage(page, op, file, text) {
  return page.evaluate((op, file, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist', 21);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(new Error('indexedDB.open: ' + open.error));
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], op === 'read' ? 'readonly' : 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      let result = null;
      if (op === 'read') {
        store.get(file).onsuccess = (e) => {
          const v = e.target.result;
          result = v && v.contents ? new TextDecoder().decode(v.contents) : null;
        };
      } else if (op === 'write') {
        store.put({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(text) }, file);
      } else {
        store.clear();
      }
      tx.oncomplete = () => { db.close(); resolve(result); };
      tx.onabort = () => { db.close(); reject(new Error(op + ' ' + file + ': ' + tx.error)); };
    };
  }), op, file, text);
}

const SAVE = '/persist/playerdata.plist';

module.exports = {
  SAVE,
  read: (page, file = SAVE) => inPage(page, 'read', file),
  write: (page, file, text) => inPage(page, 'write', file, text),
  clear: (page) => inPage(page, 'clear', ''),
  int(text, key) {
    const m = new RegExp('<key>' + key + '</key>\\s*<integer>(-?\\d+)</integer>').exec(text || '');
    return m ? Number(m[1]) : null;
  },
  // A save of the given integer keys (the game reads the missing ones as 0).
  plist(keys) {
    let body = '';
    for (const [k, v] of Object.entries(keys)) {
      body += '<key>' + k + '</key>' + (typeof v === 'boolean' ? (v ? '<true/>' : '<false/>') : '<integer>' + v + '</integer>');
    }
    return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>' + body + '</dict></plist>\n';
  },
};
