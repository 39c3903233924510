// Where the page puts the game's screen and the bar of its controls (run before the program,
// inside its module, after the facts): the screen at the largest whole scale that fits, counted
// in the display's own pixels so that every pixel of the game is as wide as the next; the bar
// under the screen, beside it or folded away over its bottom edge, whichever lets the screen
// take the larger whole scale; with "Fill", the largest size that fits, smoothed.
var lapoFit = (function () {
  "use strict";
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const bar = document.getElementById("bar");
  const aspect = document.getElementById("aspect");
  const fill = document.getElementById("fill");
  const notice = document.getElementById("notice");
  const width = lapoFacts.screenWidth;
  const kRemembered = "lapo-fill";
  // The bar's places, in the order they are preferred when they give the same scale.
  const kPlaces = ["under", "beside", "folded"];
  const fit = { place: "under", scale: 1 };

  const pictureHeight = () => (aspect.checked ? lapoFacts.aspectHeight : lapoFacts.screenHeight);

  // Display pixels a pixel of the game takes in a room of CSS pixels: the whole number that
  // fits, or with Fill (or when not even one fits) what fits exactly.
  function scaleIn(room, ratio) {
    const fits = Math.min(room.width * ratio / width, room.height * ratio / pictureHeight());
    const whole = Math.floor(fits);
    return { whole, shown: fill.checked || whole < 1 ? fits : whole };
  }

  // The room each place of the bar leaves the screen, the bar measured where it would be.
  function rooms() {
    const found = {};
    for (const place of kPlaces) {
      document.body.dataset.bar = place;
      const box = bar.getBoundingClientRect();
      found[place] = place === "beside" ? box.width : place === "under" ? box.height : 0;
    }
    return {
      under: { width: innerWidth, height: innerHeight - found.under, taken: found.under },
      beside: { width: innerWidth - found.beside, height: innerHeight, taken: found.beside },
      folded: { width: innerWidth, height: innerHeight, taken: 0 },
    };
  }

  // The bar folds away only for a larger whole scale than it has under or beside the screen.
  function choosePlace(ratio) {
    const room = rooms();
    const scale = Object.fromEntries(kPlaces.map((place) => [place, scaleIn(room[place], ratio)]));
    let place = scale.beside.whole > scale.under.whole ? "beside" : "under";
    if (scale.folded.whole > scale[place].whole) place = "folded";
    document.body.dataset.bar = place;
    document.body.style.setProperty("--bar-room", room[place].taken + "px");
    return place;
  }

  // The screen on whole display pixels, centred in its stage.
  function put(ratio) {
    const room = stage.getBoundingClientRect();
    const scale = scaleIn(room, ratio).shown;
    const across = Math.floor(width * scale);
    const down = Math.floor(pictureHeight() * scale);
    const left = Math.round((room.left + (room.width - across / ratio) / 2) * ratio);
    const top = Math.round((room.top + (room.height - down / ratio) / 2) * ratio);
    canvas.style.left = left / ratio + "px";
    canvas.style.top = top / ratio + "px";
    canvas.style.width = across / ratio + "px";
    canvas.style.height = down / ratio + "px";
    canvas.classList.toggle("smooth", scale !== Math.floor(scale));
    fit.scale = scale;
  }

  // The touch controls lay out the page themselves; the screen fits the stage they leave.
  fit.refit = () => {
    const ratio = window.devicePixelRatio || 1;
    if (document.body.classList.contains("touch")) {
      delete document.body.dataset.bar;
      fit.place = "touch";
    } else {
      fit.place = choosePlace(ratio);
    }
    put(ratio);
  };

  let remembered = null;
  try { remembered = localStorage.getItem(kRemembered); } catch (error) { remembered = null; }
  if (remembered !== null) fill.checked = remembered === "1";
  fill.addEventListener("change", () => {
    try { localStorage.setItem(kRemembered, fill.checked ? "1" : "0"); } catch (error) { /* */ }
    fit.refit();
  });
  aspect.addEventListener("change", fit.refit);
  window.addEventListener("resize", fit.refit);
  // A notice unfolds the bar, so that it is read.
  new MutationObserver(() => document.body.classList.toggle("noticed", notice.textContent !== ""))
      .observe(notice, { childList: true, characterData: true, subtree: true });
  fit.refit();
  return fit;
})();
