// The "World" panel beside "Ghosts": the world board's tables of each timed course (the top ten
// of full laps, or of any laps), the player's own place in each with "Race the one above me",
// "Race" for every entry, and "Send to the board" for the ghosts the browser keeps, only when
// the player presses it. The board is the page's own server unless the build named another;
// without one the panel says so and the game is as it was. Whatever the board says is put in as
// text, never as markup.
var lapoWorld = (function () {
  "use strict";
  const kCourses = Array.from({ length: lapoFacts.timedCourses }, (unused, at) => at + 1);
  const kShown = 10;
  // A player sends few races; the ones kept beyond these are the oldest, forgotten.
  const kSentKept = 50;
  const kSilent = "The world board does not answer.";
  const board = (lapoFacts.boardUrl || location.origin).replace(/\/+$/, "");
  const details = document.getElementById("world");
  const panel = document.getElementById("world-panel");
  const tables = document.getElementById("world-tables");
  const sends = document.getElementById("world-sends");
  const told = document.getElementById("world-told");
  const any = document.getElementById("world-any");
  // What the browser keeps of the board: the key it gave, and each race it took by course
  // ({id, total, full, sum}, sum being the ghost file's own check sum).
  const kept = { key: null, sent: {} };
  const world = { state: "closed", listed: "" };
  let asked = 0;  // the tables asked for last; an older answer is not shown

  // The board's JSON answer as {status, body}; null when nothing that speaks its API answered
  // (no server, or a server with no board, such as the page's own file server).
  async function ask(path, options) {
    try {
      const response = await fetch(board + path, { cache: "no-store", credentials: "omit",
                                                   ...options });
      const body = await response.json();
      return body && typeof body === "object" ? { status: response.status, body } : null;
    } catch (error) {
      return null;
    }
  }

  function say(text) { told.textContent = text; }

  function button(text, action) {
    const made = document.createElement("button");
    made.type = "button";
    made.textContent = text;
    made.addEventListener("click", action);
    return made;
  }

  const seconds = (value) => Number(value).toFixed(2);
  const category = () => (any.checked ? "any" : "full");

  // "3. ALICE #K2XQ 51.43", with the laps, the game's version and the date on hover.
  function entryLine(entry) {
    const line = document.createElement("span");
    line.textContent = entry.rank + ". " + entry.name + " #" + entry.player + " " +
                       seconds(entry.total);
    const laps = Array.isArray(entry.laps) ? entry.laps.map(seconds).join(" ") : "";
    line.title = "laps " + laps + ", version " + entry.version + ", sent " + entry.date;
    return line;
  }

  // The board's ghost `id` made the rival, as a ghost file chosen in "Ghosts" is.
  async function race(id) {
    say("Fetching the ghost…");
    let bytes = null;
    try {
      const response = await fetch(board + "/api/ghosts/" + encodeURIComponent(id),
                                   { cache: "no-store", credentials: "omit" });
      if (response.ok) bytes = new Uint8Array(await response.arrayBuffer());
      else say("The board gives no ghost #" + id + " (" + response.status + ").");
    } catch (error) {
      say(kSilent);
    }
    if (!bytes) return;
    const why = lapoGhosts.race(bytes);
    if (why) say(why);
  }

  // The player's own entries on `course` that could stand in the table, fastest first: in the
  // full table only races of full laps count.
  function ownEntries(course, table) {
    return (kept.sent[course] || []).filter((sent) => table === "any" || sent.full)
        .sort((a, b) => a.total - b.total || a.id - b.id);
  }

  // The player's place in the table and the entries around it, from the first of their races
  // the board has there (a faster one hidden makes the next its entry); null when none.
  async function ownPlace(course, table) {
    for (const sent of ownEntries(course, table)) {
      const answer = await ask("/api/courses/" + course + "/around/" + sent.id +
                               "?category=" + table);
      if (!answer) return null;
      const entries = answer.status === 200 && Array.isArray(answer.body.entries)
          ? answer.body.entries : [];
      const at = entries.findIndex((entry) => entry.id === sent.id);
      if (at >= 0) return { mine: entries[at], above: at > 0 ? entries[at - 1] : null };
    }
    return null;
  }

  function courseTable(course, top, place) {
    const section = document.createElement("section");
    section.className = "world-course";
    const heading = document.createElement("h3");
    heading.textContent = "Course " + course;
    const list = document.createElement("ol");
    for (const entry of top) {
      const item = document.createElement("li");
      if (place && entry.id === place.mine.id) item.className = "mine";
      item.append(entryLine(entry), button("Race", () => race(entry.id)));
      list.append(item);
    }
    if (top.length === 0) list.textContent = "No races yet.";
    section.append(heading, list);
    if (place) {
      const mine = document.createElement("div");
      mine.className = "world-mine";
      mine.append("You: ", entryLine(place.mine));
      if (place.above) {
        mine.append(button("Race the one above me", () => race(place.above.id)));
      } else {
        mine.append(" (first)");
      }
      section.append(mine);
    }
    return section;
  }

  // The three tables asked for again, shown when every answer is in.
  async function showTables() {
    const asking = ++asked;
    const table = category();
    world.state = "asking";
    tables.textContent = "Asking the world board…";
    const shown = await Promise.all(kCourses.map(async (course) => {
      const answer = await ask("/api/courses/" + course + "/top?category=" + table + "&n=" +
                               kShown);
      if (!answer || answer.status !== 200 || !Array.isArray(answer.body.entries)) {
        return answer && answer.status !== 200 && typeof answer.body.error === "string"
            ? "The world board says: " + answer.body.error : null;
      }
      return courseTable(course, answer.body.entries, await ownPlace(course, table));
    }));
    if (asking !== asked) return;
    if (shown.some((part) => part === null)) {
      world.state = "silent";
      tables.textContent = kSilent;
      return;
    }
    world.state = "shown";
    tables.replaceChildren(...shown);
  }

  const checkSum = (bytes) =>
    Array.from(bytes.subarray(bytes.length - 4), (byte) => byte.toString(16).padStart(2, "0"))
        .join("");

  function sentAs(course, sum) {
    return (kept.sent[course] || []).find((sent) => sent.sum === sum) || null;
  }

  async function keep(name, value) {
    try {
      await lapoStore.writeBoard(name, JSON.stringify(value));
      return true;
    } catch (error) {
      return false;
    }
  }

  // What the board's answer to a send says, in a line.
  function answered(status, body) {
    if (status !== 201) {
      const why = typeof body.error === "string" ? body.error : "status " + status;
      return "The board did not take the ghost: " + why + ".";
    }
    const laps = body.category === "full" ? "full laps" : "not every lap full";
    const place = Number(body.rank) > 0
        ? "place " + body.rank + " as " + body.name + " #" + body.player
        : "your faster race there stays your entry";
    return "The board took it: course " + body.course + ", " + seconds(body.total) + " sec (" +
           laps + "), " + place + ".";
  }

  // Sends the kept ghost at `path`, with the browser's key once the board has given one.
  async function send(path, sendButton) {
    sendButton.disabled = true;
    say("Sending the ghost…");
    const bytes = FS.readFile(path);
    const headers = { "Content-Type": "application/octet-stream" };
    if (kept.key) headers.Authorization = "Bearer " + kept.key;
    const answer = await ask("/api/ghosts", { method: "POST", headers, body: bytes });
    if (!answer) {
      sendButton.disabled = false;
      say(kSilent + " The ghost is not sent.");
      return;
    }
    const { status, body } = answer;
    let line = answered(status, body);
    let stored = true;
    if (status === 401 && kept.key) {
      // The board no longer knows the key: the next send makes this browser a new player.
      kept.key = null;
      stored = await keep("key", null);
      line += " The browser's key is forgotten: send again as a new player.";
    }
    if (status === 201) {
      if (typeof body.key === "string" && body.key !== "") {
        kept.key = body.key;
        stored = await keep("key", body.key);
      }
      const course = Number(body.course);
      const list = (kept.sent[course] || []).concat([{ id: body.id, total: Number(body.total),
                                                       full: body.category === "full",
                                                       sum: checkSum(bytes) }]);
      kept.sent[course] = list.slice(-kSentKept);
      stored = (await keep("sent", kept.sent)) && stored;
      showTables();
    }
    if (!stored) line += " (The browser's store did not keep what the board gave.)";
    say(line);
    world.listed = "";
    listSends();
  }

  function sendRow(path) {
    const check = lapoPage.ghostCheck(path);
    const item = document.createElement("li");
    const what = document.createElement("span");
    if (!check.checked) {
      what.textContent = path + ": " + check.why;
      item.append(what);
      return item;
    }
    what.textContent = "course " + check.course + ", " + check.name + ", " + check.total + " sec";
    item.append(what);
    const sent = sentAs(check.course, checkSum(FS.readFile(path)));
    if (sent) {
      item.append(" on the board (#" + sent.id + ")");
    } else {
      const sendButton = button("Send to the board", () => send(path, sendButton));
      item.append(sendButton);
    }
    return item;
  }

  // The ghosts kept by the browser, each a new best race, listed again when a race kept one.
  function listSends() {
    if (!lapoPage.storeReady) {
      sends.textContent = "The ghosts to send are read once the game has started in this tab.";
      return;
    }
    const paths = lapoGhosts.keptPaths();
    const listing = paths.map((path) => path + ":" + FS.stat(path).mtime.getTime()).join(",");
    if (listing === world.listed) return;
    world.listed = listing;
    sends.replaceChildren(...paths.map(sendRow));
    if (paths.length === 0) sends.textContent = "No ghosts to send yet: a new best race keeps one.";
  }

  // The key and the races sent, as the store holds them ("null" once a key is forgotten).
  async function readKept() {
    try {
      const key = await lapoStore.readBoard("key");
      const sent = await lapoStore.readBoard("sent");
      kept.key = key === null ? null : JSON.parse(key);
      kept.sent = (sent === null ? null : JSON.parse(sent)) || {};
    } catch (error) {
      kept.key = null;  // a browser with no store: nothing was sent from it
      kept.sent = {};
    }
  }
  const reading = readKept();

  // Only one panel is open at a time: they take the same place over the screen.
  const ghostsPanel = document.getElementById("ghosts");
  ghostsPanel.addEventListener("toggle", () => {
    if (ghostsPanel.open) details.open = false;
  });
  details.addEventListener("toggle", async () => {
    panel.hidden = !details.open;
    if (!details.open) {
      world.state = "closed";
      return;
    }
    ghostsPanel.open = false;
    await reading;
    world.listed = "";
    listSends();
    showTables();
  });
  any.addEventListener("change", showTables);
  setInterval(() => {
    if (details.open) listSends();
  }, 1000);

  world.refresh = showTables;
  return world;
})();
