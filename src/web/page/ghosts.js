// The "Ghosts" panel under the screen: the ghosts the browser keeps (course, name, total), each
// with "Download", "Copy link", "Watch" (its race on the page) and "Save clip" (its race as a
// GIF); "Race a ghost file"; and what came of the rival the page's link carried. A ghost raced goes into the address's fragment, which no server ever sees, and
// the page starts again on it: the game checks it and races it on its course.
var lapoGhosts = (function () {
  "use strict";
  const kFolder = lapoFacts.ghostFolder;
  const kChosen = lapoFacts.rivalsFolder + "/chosen.ghost";
  const kLargestGhost = lapoFacts.largestGhostFile;
  const list = document.getElementById("ghost-list");
  const rivalList = document.getElementById("rival-ghost-list");
  // The rival the page's link carried, as the game keeps it, and where a clip is made.
  const kLinked = lapoFacts.rivalsFolder + "/linked.ghost";
  const kClip = "/tmp/clip.gif";
  // The mark of a link the page plays a ghost's race on (page_runner.cpp's kWatchLinkMark).
  const kWatchLinkMark = "#watch=";
  const told = document.getElementById("ghost-told");
  // `listed` is what the list shows, null before it first shows anything.
  const ghosts = { listed: null, lastLink: null };

  function keptPaths() {
    let names = [];
    try { names = FS.readdir(kFolder); } catch (error) { names = []; }
    return names.filter((name) => name.endsWith(".ghost")).sort()
        .map((name) => kFolder + "/" + name);
  }

  function hand(bytes, name, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function download(path) {
    hand(FS.readFile(path), path.slice(path.lastIndexOf("/") + 1), "application/octet-stream");
  }

  // The ghost's race as an animated GIF, made now (never while a race is filmed live) and saved.
  function saveClip(path) {
    const why = lapoPage.ghostClip(path, kClip);
    if (why) {
      told.textContent = "No clip: " + why;
      return;
    }
    const name = path.slice(path.lastIndexOf("/") + 1).replace(/\.ghost$/, "") + ".gif";
    hand(FS.readFile(kClip), name, "image/gif");
    FS.unlink(kClip);
    told.textContent = "The clip is saved as " + name + ".";
  }

  // The page starts again on the ghost's link and plays its race instead of the game.
  function watch(path) {
    const link = lapoPage.ghostLink(path);
    if (!link) {
      told.textContent = "That file cannot be read.";
      return;
    }
    location.hash = kWatchLinkMark + link.slice(link.indexOf("=") + 1);
    location.reload();
  }

  async function copyLink(path) {
    const link = location.origin + location.pathname + lapoPage.ghostLink(path);
    ghosts.lastLink = link;
    try {
      await navigator.clipboard.writeText(link);
      told.textContent = "The link is copied.";
    } catch (error) {
      told.textContent = "The browser copies nothing here; the link: " + link;
    }
  }

  function button(text, action) {
    const made = document.createElement("button");
    made.type = "button";
    made.textContent = text;
    made.addEventListener("click", action);
    return made;
  }

  function row(path) {
    const check = lapoPage.ghostCheck(path);
    const item = document.createElement("li");
    const what = document.createElement("span");
    what.textContent = check.course === undefined ? path + ": " + check.why
        : "course " + check.course + ", " + check.name + ", " + check.total + " sec";
    item.append(what, button("Download", () => download(path)),
                button("Copy link", () => copyLink(path)), button("Watch", () => watch(path)),
                button("Save clip", () => saveClip(path)));
    return item;
  }

  // The rival of the link, once the game has checked and kept it.
  function rivalRow() {
    try { FS.stat(kLinked); } catch (error) { return []; }
    const item = document.createElement("li");
    item.append("Rival of the link: ", button("Watch", () => watch(kLinked)),
                button("Save clip", () => saveClip(kLinked)));
    return [item];
  }

  // Lists the kept ghosts again when a race kept a new one.
  ghosts.refresh = () => {
    const paths = keptPaths();
    const kept = paths.map((path) => path + ":" + FS.stat(path).mtime.getTime()).join(",");
    const rival = rivalRow();
    const listing = kept + (rival.length > 0 ? "|rival" : "");
    if (listing === ghosts.listed) return;
    ghosts.listed = listing;
    rivalList.replaceChildren(...rival);
    list.replaceChildren(...paths.map(row));
    if (paths.length === 0) list.textContent = "No ghosts yet: a new best race keeps one.";
  };

  // Makes the ghost in `bytes` the rival (a file chosen here, or one the "World" panel fetched):
  // null once the page starts again on its link, else why it cannot.
  ghosts.race = (bytes) => {
    if (bytes.length > kLargestGhost) {
      return "That is no ghost file: it is " + bytes.length + " bytes.";
    }
    let link = "";
    try {
      FS.mkdirTree(lapoFacts.rivalsFolder);
      FS.writeFile(kChosen, bytes);
      link = lapoPage.ghostLink(kChosen);
    } catch (error) {
      return "The game is still loading: try again in a moment.";
    }
    if (!link) return "That file cannot be read.";
    location.hash = link;
    location.reload();  // the game starts again with the ghost as its rival
    return null;
  };
  ghosts.keptPaths = keptPaths;

  document.getElementById("race-ghost").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file) return;
    if (file.size > kLargestGhost) {
      told.textContent = "That is no ghost file: it is " + file.size + " bytes.";
      return;
    }
    const why = ghosts.race(new Uint8Array(await file.arrayBuffer()));
    if (why) told.textContent = why;
  });

  setInterval(() => {
    if (document.getElementById("ghosts").open && typeof _lapo_ghost_json === "function") {
      ghosts.refresh();
    }
  }, 1000);
  // The panel's body is out of the page's layout while the panel is closed, so the bar measures
  // and wraps only its "Ghosts" label.
  document.getElementById("ghosts").addEventListener("toggle", () => {
    const open = document.getElementById("ghosts").open;
    document.getElementById("ghosts-panel").hidden = !open;
    if (open) ghosts.refresh();
  });
  return ghosts;
})();
