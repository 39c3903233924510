// The records in the browser's store (IndexedDB), run inside the program's module: one entry a
// file, keyed by its path ("/records/lapo.dat", "/records/lapo.ghosts/slotS-courseC.ghost"),
// as the page has always kept them. A write puts only what the game wrote into the stored file,
// in one transaction that reads it first, so a write never undoes what another tab stored.
// A records write that changes a player is kept with the ghosts it brings (a new best's ghost,
// the old ghosts of a slot registered anew): both, or, after a crash between them, neither.
// Where the browser refuses a store the game plays on the program's own files, keeping nothing.
var lapoStore = (function () {
  "use strict";
  const kDatabase = lapoFacts.recordsFolder;
  const kDatabaseVersion = 21;
  const kFiles = "FILE_DATA";
  const kFolder = lapoFacts.recordsFolder;
  const kRecords = lapoFacts.recordsFile;
  const kGhostFolder = lapoFacts.ghostFolder;
  const kFileMode = 0o100644;
  const kBackupStart = "lapo.dat before the upload of ";
  // What a records write changed, kept until the ghosts it brings are stored beside it.
  const kUnpaired = kFolder + "/lapo.dat unpaired";
  const store = {
    ready: false,     // the store was read in
    writable: false,  // this tab runs the game: it alone writes the store
    keepsNothing: null,  // why the browser keeps nothing here, when it does not
  };
  const boardKept = new Map();  // what the world board gave, where nothing is kept
  let pairing = null;  // the ghosts' changes that come with the records write just stored
  let paired = Promise.resolve();  // resolves once they are stored
  let database = null;  // the store, opened at its first use
  let written = [];          // [offset, count] of the records file since it was last stored
  const pending = new Set();  // the store's transactions not yet committed
  let busy = 0;               // the program waits on the store
  const idle = [];            // told when it no longer does

  function openDatabase() {
    return new Promise((resolve, reject) => {
      let databases = null;
      try { databases = window.indexedDB || null; } catch (error) { databases = null; }
      if (!databases) throw new Error("there is no IndexedDB");
      const opening = databases.open(kDatabase, kDatabaseVersion);
      opening.onupgradeneeded = () => {
        const made = opening.result;
        if (!made.objectStoreNames.contains(kFiles)) {
          made.createObjectStore(kFiles).createIndex("timestamp", "timestamp", { unique: false });
        }
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
  }

  // Runs work(files, fail) in one transaction: resolves with what work gave to done() once the
  // transaction is committed, or rejects with the first failure (a full quota among them).
  function inTransaction(mode, work) {
    if (store.keepsNothing) return Promise.reject(new Error("this browser keeps nothing here"));
    if (!database) database = openDatabase();
    const done = database.then((opened) => new Promise((resolve, reject) => {
      let failure = null;
      let result;
      const fail = (error) => {
        if (!failure) failure = error;
        try { transaction.abort(); } catch (ignored) { /* aborted already */ }
      };
      const transaction = opened.transaction([kFiles], mode);
      transaction.oncomplete = () => resolve(result);
      transaction.onabort = () => reject(failure || transaction.error || new Error("aborted"));
      try {
        work(transaction.objectStore(kFiles), (value) => { result = value; }, fail);
      } catch (error) {
        fail(error);
      }
    }));
    return waitedFor(done);
  }

  // settled() waits for `done` too.
  function waitedFor(done) {
    pending.add(done);
    const forget = () => pending.delete(done);
    done.then(forget, forget);
    return done;
  }

  // A request whose success runs `then`; whatever it throws fails the transaction.
  function on(request, fail, then) {
    request.onsuccess = () => {
      try { then(request.result); } catch (error) { fail(error); }
    };
  }

  function entry(bytes) {
    return { timestamp: new Date(), mode: kFileMode, contents: bytes };
  }

  function isGhost(path) {
    return path.startsWith(kGhostFolder + "/") && path.endsWith(".ghost");
  }

  function isQuota(error) {
    const text = String(error && (error.name || error.message || error));
    return /quota/i.test(text);
  }

  function absolute(path) {
    const full = path.startsWith("/") ? path : FS.cwd() + "/" + path;
    return full.replace(/\/+/g, "/").replace(/\/\.\//g, "/");
  }

  function putInFolder(path, bytes) {
    const folders = path.split("/").slice(1, -1);
    let at = "";
    for (const folder of folders) {
      at += "/" + folder;
      if (!FS.analyzePath(at).exists) FS.mkdir(at);
    }
    FS.writeFile(path, bytes);
  }

  // A browser that gives the page no room at all keeps nothing.
  async function checkRoom() {
    let estimate = null;
    try {
      const storage = navigator.storage;
      if (storage && storage.estimate) estimate = await storage.estimate();
    } catch (error) {
      estimate = null;
    }
    if (estimate && estimate.quota === 0) throw new Error("the browser gives this page no room");
  }

  // The bytes `undo` keeps of the records before a write, put back into `now`.
  function undone(now, unpaired) {
    const length = now.length === unpaired.after ? unpaired.before : now.length;
    const bytes = new Uint8Array(length);
    bytes.set(now.subarray(0, length));
    unpaired.undo.forEach(([offset, piece]) => {
      if (offset < length) bytes.set(piece.subarray(0, length - offset), offset);
    });
    return bytes;
  }

  // A records write whose ghosts never reached the store (the browser stopped between the two)
  // is undone, so that the records and the ghosts agree as they did before it.
  const undoUnpaired = () => inTransaction("readwrite", (files, done, fail) => {
    on(files.get(kUnpaired), fail, (unpaired) => {
      if (!unpaired || !Array.isArray(unpaired.undo)) return;
      on(files.get(kRecords), fail, (stored) => {
        const now = stored && stored.contents instanceof Uint8Array ? stored.contents
                                                                     : new Uint8Array(0);
        files.put(entry(undone(now, unpaired)), kRecords);
        files.delete(kUnpaired);
        console.warn("lapo: the last records write is undone: its ghosts were not stored");
      });
    });
  });

  // The records file and the ghosts, read into the program's files before it starts; rejects
  // when the browser refuses the store.
  store.load = async () => {
    await checkRoom();
    await undoUnpaired();
    const files = await inTransaction("readonly", (files, done, fail) => {
      const found = {};
      on(files.getAllKeys(), fail, (keys) => {
        on(files.getAll(), fail, (values) => {
          keys.forEach((key, at) => { found[key] = values[at]; });
          done(found);
        });
      });
    });
    // (The build's minifier takes no destructuring in a for-of.)
    for (const path of Object.keys(files)) {
      const value = files[path];
      if (!value || !(value.contents instanceof Uint8Array)) continue;  // a folder
      if (path === kRecords || isGhost(path)) putInFolder(path, value.contents);
    }
    watchGhosts();
    store.ready = true;
  };

  // The browser refused the store: the game runs on the program's own files, which go with the
  // page, and the store is never asked again.
  store.keepNothing = (why) => {
    store.keepsNothing = String(why && why.message ? why.message : why);
    database = null;
    store.ready = true;
    store.writable = true;
  };

  async function waitedOn(work) {
    ++busy;
    try {
      return await work();
    } finally {
      if (--busy === 0) idle.splice(0).forEach((tell) => tell());
    }
  }

  // A task after the program's run from here to its next wait; unlike a timer, it is not
  // held back in a hidden tab.
  function nextTask() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { channel.port1.close(); resolve(); };
      channel.port2.postMessage(0);
    });
  }

  // The records file as the store holds it now, into the program's file as it opens it: what
  // another tab wrote is read as on the desktop. 0, or 2 when the store cannot be read.
  store.readRecords = () => waitedOn(async () => {
    if (!store.ready) return 2;
    if (store.keepsNothing) return 0;  // the program's own file is all there is
    try {
      const stored = await inTransaction("readonly", (files, done, fail) => {
        on(files.get(kRecords), fail, done);
      });
      if (stored && stored.contents instanceof Uint8Array) {
        FS.writeFile(kRecords, stored.contents);
      } else if (FS.analyzePath(kRecords).exists) {
        FS.unlink(kRecords);
      }
      return 0;
    } catch (error) {
      console.warn("lapo: the browser's store cannot be read: " + error);
      return 2;
    }
  });

  store.noteWrite = (offset, count) => { written.push([offset, count]); };

  // The bytes the game wrote put into the stored file at their offsets, the rest of it kept.
  function merged(stored, pieces) {
    const length = pieces.reduce((end, [offset, bytes]) => Math.max(end, offset + bytes.length),
                                 stored.length);
    const bytes = new Uint8Array(length);
    bytes.set(stored);
    pieces.forEach(([offset, piece]) => bytes.set(piece, offset));
    return bytes;
  }

  // Every records write is in the store before the game goes on: 0 kept, 1 the quota is full,
  // 2 the store failed or this tab does not run the game.
  store.saveRecords = () => waitedOn(async () => {
    const ranges = written;
    written = [];
    if (!store.ready || !store.writable) return 2;
    if (store.keepsNothing) return 0;
    await paired;  // one write at a time is waiting for its ghosts
    try {
      const file = FS.readFile(kRecords);
      const pieces = ranges.map(([offset, count]) => [offset, file.slice(offset, offset + count)]);
      const unpaired = await inTransaction("readwrite", (files, done, fail) => {
        on(files.get(kRecords), fail, (stored) => {
          const before = stored && stored.contents instanceof Uint8Array ? stored.contents
                                                                          : new Uint8Array(0);
          const after = merged(before, pieces);
          files.put(entry(after), kRecords);
          const undo = changed(before, pieces);
          if (undo.length > 0) {
            files.put({ timestamp: new Date(), before: before.length, after: after.length, undo },
                      kUnpaired);
          }
          done(undo.length > 0);
        });
      });
      if (unpaired) pairGhosts();
      return 0;
    } catch (error) {
      console.warn("lapo: the browser's store did not take the records: " + error);
      return isQuota(error) ? 1 : 2;
    }
  });

  // [offset, the bytes it held] of each piece that changes what the stored file held.
  function changed(before, pieces) {
    const differs = ([offset, piece]) => offset + piece.length > before.length ||
                                        piece.some((byte, at) => byte !== before[offset + at]);
    return pieces.filter(differs)
        .map(([offset, piece]) => [offset, before.slice(offset, offset + piece.length)]);
  }

  // The ghosts' changes the program makes from a records write to its next wait (it keeps a new
  // best's ghost, or removes the old ghosts of a slot registered anew, as soon as the records
  // are stored) go into the store in one transaction, which also says that the write is paired.
  function pairGhosts() {
    const ghosts = [];
    pairing = { ghosts, what: [] };
    const what = pairing.what;
    const stored = nextTask().then(() => {
      pairing = null;
      return inTransaction("readwrite", (files) => {
        ghosts.forEach((work) => work(files));
        files.delete(kUnpaired);
        if (files.transaction.commit) files.transaction.commit();
      });
    }).catch((error) => {
      console.warn("lapo: the ghosts " + what.join(", ") + " are not in the browser's store: " +
                   error);
      // The records stay as the game was told they are; only the ghosts are missing.
      return inTransaction("readwrite", (files) => files.delete(kUnpaired)).catch(() => {});
    });
    paired = waitedFor(stored);
  }

  // A ghost's transaction is committed as soon as it is put, not once the page next idles: the
  // moment in which a closing tab could lose it is as short as it can be. One that comes with a
  // records write goes with the write's pairing.
  function storeGhost(what, work) {
    if (!store.ready || !store.writable || store.keepsNothing) return;
    if (pairing) {
      pairing.ghosts.push(work);
      pairing.what.push(what);
      return;
    }
    inTransaction("readwrite", (files) => {
      work(files);
      if (files.transaction.commit) files.transaction.commit();
    }).catch((error) => {
      console.warn("lapo: the ghost " + what + " is not in the browser's store: " + error);
    });
  }

  // The ghosts are written beside the program's records file (a new file renamed into place,
  // an old one removed); each one goes into the store as it lands, and only that one.
  function watchGhosts() {
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      const path = absolute(to);
      if (isGhost(path)) {
        const bytes = FS.readFile(path);
        storeGhost(path, (files) => files.put(entry(bytes), path));
      }
    };
    const unlink = FS.unlink;
    FS.unlink = function (name) {
      const path = absolute(name);
      try {
        unlink.call(FS, name);
      } finally {
        if (isGhost(path)) storeGhost(path, (files) => files.delete(path));
      }
    };
  }

  // Resolves once the program waits on no store and every write is committed.
  store.settled = async () => {
    for (;;) {
      if (busy > 0) await new Promise((resolve) => idle.push(resolve));
      await Promise.allSettled([...pending]);
      await nextTask();
      if (busy === 0 && pending.size === 0) return;
    }
  };

  function slotBytes(bytes, slot) {
    const piece = new Uint8Array(44);  // the name and the three times
    const at = (slot - 1) * lapoFacts.recordLength;
    piece.set(bytes.subarray(at, at + 44));
    return piece;
  }

  function backupName(date) {
    const two = (number) => String(number).padStart(2, "0");
    return kBackupStart + date.getFullYear() + "-" + two(date.getMonth() + 1) + "-" +
           two(date.getDate()) + " " + two(date.getHours()) + "." + two(date.getMinutes()) +
           "." + two(date.getSeconds());
  }

  // The name counts to the second: a second upload within the same second is kept as
  // "NAME (2)", and so on, and overwrites none kept before it.
  function unusedName(name, keys) {
    let unused = name;
    for (let count = 2; keys.has(kFolder + "/" + unused); ++count) {
      unused = name + " (" + count + ")";
    }
    return unused;
  }

  // Replaces the stored records with an upload's: the records replaced are kept under
  // "lapo.dat before the upload of DATE", and the ghosts of every slot it changes are removed.
  // Resolves with the name of the records kept, or null when there were none.
  store.replaceRecords = (bytes, date) => inTransaction("readwrite", (files, done, fail) => {
    on(files.get(kRecords), fail, (stored) => {
      const before = stored && stored.contents instanceof Uint8Array ? stored.contents
                                                                      : new Uint8Array(0);
      on(files.getAllKeys(), fail, (keys) => {
        let kept = null;
        if (before.length > 0) {
          kept = unusedName(backupName(date), new Set(keys));
          files.put(entry(before), kFolder + "/" + kept);
        }
        files.put(entry(bytes), kRecords);
        for (let slot = 1; slot <= lapoFacts.recordCount; ++slot) {
          if (slotBytes(before, slot).join() === slotBytes(bytes, slot).join()) continue;
          for (let course = 1; course <= lapoFacts.timedCourses; ++course) {
            files.delete(kGhostFolder + "/slot" + slot + "-course" + course + ".ghost");
          }
        }
        done(kept);
      });
    });
  });

  // Where nothing is kept, the program's own records file is the one to download.
  const ownRecords = () => (FS.analyzePath(kRecords).exists ? FS.readFile(kRecords) : null);

  // A read of the store; where nothing is kept, what `instead` gives.
  function readOr(instead, work) {
    return store.keepsNothing ? Promise.resolve(instead()) : inTransaction("readonly", work);
  }

  // The names "Download" can give: "lapo.dat" and the records kept before each upload.
  store.downloadable = () => readOr(() => (ownRecords() ? ["lapo.dat"] : []),
                                    (files, done, fail) => {
    on(files.getAllKeys(), fail, (keys) => {
      const names = keys.filter((key) => key === kRecords ||
                                         key.startsWith(kFolder + "/" + kBackupStart));
      done(names.map((key) => key.slice(kFolder.length + 1)).sort());
    });
  });

  // The stored bytes of `name` ("lapo.dat" or a kept one), or null.
  store.readStored = (name) => readOr(() => (name === "lapo.dat" ? ownRecords() : null),
                                      (files, done, fail) => {
    on(files.get(kFolder + "/" + name), fail, (stored) => {
      done(stored && stored.contents instanceof Uint8Array ? stored.contents : null);
    });
  });

  // What the world board gave this browser (its key, the races it took), kept as text beside
  // the records under "/board/NAME", where the game's files never go: null when there is none.
  const kBoardFolder = "/board";
  store.readBoard = (name) => readOr(() => (boardKept.has(name) ? boardKept.get(name) : null),
                                     (files, done, fail) => {
    on(files.get(kBoardFolder + "/" + name), fail, (stored) => {
      done(stored && stored.contents instanceof Uint8Array
               ? new TextDecoder().decode(stored.contents) : null);
    });
  });
  store.writeBoard = (name, text) => {
    if (!store.keepsNothing) {
      return inTransaction("readwrite", (files) => {
        files.put(entry(new TextEncoder().encode(text)), kBoardFolder + "/" + name);
      });
    }
    boardKept.set(name, text);
    return Promise.resolve();
  };

  return store;
})();
