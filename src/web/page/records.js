// "Download" and "Upload lapo.dat" under the screen: the records as the browser's store holds
// them go down as a file, and the records kept before each upload too; a file that goes up is
// taken only if it reads as records, after the page has shown what it holds and the player
// has said yes.
var lapoRecords = (function () {
  "use strict";
  const store = lapoStore;
  const say = lapoPage.say;
  const kLargestUpload = 64 * 1024;
  const which = document.getElementById("download-which");
  const asking = document.getElementById("asking");
  const records = { asked: null };

  async function listDownloads() {
    let names = [];
    try { names = await store.downloadable(); } catch (error) { names = []; }
    which.replaceChildren(...names.map((name) => new Option(name, name)));
    which.hidden = names.length < 2;
    document.getElementById("download").textContent =
        names.length < 2 ? "Download lapo.dat" : "Download";
  }

  document.getElementById("download").addEventListener("click", async () => {
    const name = which.value || "lapo.dat";
    let bytes = null;
    try { bytes = await store.readStored(name); } catch (error) { bytes = null; }
    if (!bytes) {
      say("No records yet.");
      return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name.endsWith(".dat") ? name : name + ".dat";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  // The upload as the game reads lapo.dat, asked of the game itself (Module._lapo_check_records):
  // { why } when it is no records, else { players } with each slot, name and three best times.
  function readByGame(bytes) {
    const at = _malloc(Math.max(bytes.length, 1));
    try {
      HEAPU8.set(bytes, at);
      return JSON.parse(UTF8ToString(_lapo_check_records(at, bytes.length)));
    } finally {
      _free(at);
    }
  }

  // The players an upload holds, one line each: the slot, the name, the three best times.
  function described(players) {
    const lines = players.map((player) => player.slot + "  " + player.name + "  " +
                                          player.times.map((time) => time.toFixed(2)).join("  "));
    return lines.length > 0 ? lines : ["no players"];
  }

  // Shows what the file holds and resolves true when the player takes it.
  function ask(players) {
    document.getElementById("asking-players").textContent = described(players).join("\n");
    asking.style.display = "flex";
    return new Promise((resolve) => {
      const answer = (yes) => {
        asking.style.display = "none";
        records.asked = null;
        resolve(yes);
      };
      records.asked = answer;
      document.getElementById("asking-yes").onclick = () => answer(true);
      document.getElementById("asking-no").onclick = () => answer(false);
      document.getElementById("asking-no").focus();
    });
  }

  document.getElementById("upload").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file) return;
    if (!store.ready || !store.writable) {
      say("The game runs in another tab: upload lapo.dat there, or play here first.");
      return;
    }
    if (typeof _lapo_check_records !== "function") {
      say("The game has not started yet: upload lapo.dat once it has.");
      return;
    }
    // Nine records are a few hundred bytes; anything much larger is not read.
    const bytes = file.size > kLargestUpload ? null : new Uint8Array(await file.arrayBuffer());
    const read = bytes ? readByGame(bytes) : { why: "it is " + file.size + " bytes" };
    if (read.why) {
      say("That is no lapo.dat (" + read.why + "): the records are as they were.");
      return;
    }
    if (!(await ask(read.players))) {
      say("The records are as they were.");
      return;
    }
    try {
      await store.replaceRecords(bytes, new Date());
    } catch (error) {
      say("The browser's store did not take the records.");
      return;
    }
    location.reload();  // the game starts again on the records it was given
  });

  listDownloads();
  return records;
})();
