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

  // The records of an upload: null when `bytes` read as the game reads them, else why not.
  function whyNotRecords(bytes) {
    const kLength = 128;
    if (bytes.length === 0) return "the file is empty";
    if (bytes.length % kLength !== 0) {
      return "its " + bytes.length + " bytes are no whole number of 128-byte records";
    }
    if (bytes.length > 9 * kLength) {
      return "it holds " + bytes.length / kLength + " records, and there are nine players";
    }
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let slot = 1; slot <= bytes.length / kLength; ++slot) {
      for (let course = 1; course <= 3; ++course) {
        const time = view.getFloat64((slot - 1) * kLength + 12 + 8 * course, true);
        // 0 (never written), 1000 (unbeaten) or a race total, held in single precision.
        const fits = time === 0 || (time >= 0.01 && time <= 1000 && Math.fround(time) === time);
        if (!fits) return "player " + slot + "'s time on course " + course + " is no race time";
      }
    }
    return null;
  }

  // The players an upload holds, one line each: the slot, the name, the three best times.
  function described(bytes) {
    const names = new TextDecoder("shift_jis");
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const lines = [];
    for (let slot = 1; slot <= bytes.length / 128; ++slot) {
      const at = (slot - 1) * 128;
      const name = bytes.subarray(at, at + 20);
      const times = [1, 2, 3].map((course) => view.getFloat64(at + 12 + 8 * course, true));
      if (name.every((byte) => byte === 0) && times.every((time) => time === 0)) continue;
      lines.push(slot + "  " + names.decode(name).replace(/\0/g, " ").trimEnd() + "  " +
                 times.map((time) => time.toFixed(2)).join("  "));
    }
    return lines.length > 0 ? lines : ["no players"];
  }

  // Shows what the file holds and resolves true when the player takes it.
  function ask(bytes) {
    document.getElementById("asking-players").textContent = described(bytes).join("\n");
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
    // Nine records are a few hundred bytes; anything much larger is not read.
    const bytes = file.size > kLargestUpload ? null : new Uint8Array(await file.arrayBuffer());
    const why = bytes ? whyNotRecords(bytes) : "it is " + file.size + " bytes";
    if (why) {
      say("That is no lapo.dat (" + why + "): the records are as they were.");
      return;
    }
    if (!(await ask(bytes))) {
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
