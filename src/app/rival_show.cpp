// Racing and showing the rivals.
#include "app/rival_show.h"

#include <array>
#include <utility>

#include "app/ghost_check.h"
#include "app/ghost_show.h"
#include "hosts/json.h"
#include "machine/compose.h"
#include "machine/overlay_marks.h"
#include "machine/utf8_path.h"

namespace lapo {

namespace {

// One tint a rival, in the order given: red, sky blue, yellow.
constexpr std::array<std::uint32_t, 3> kRivalTints{0xFF4040u, 0x40C0FFu, 0xFFE040u};
// The name stands two pixels right of the car's 15, level with its middle, or as far left of it.
constexpr int kNameGap = 2;
constexpr int kNameDrop = 4;
// The last column inside the frame of the course's field (its box runs from x 1 to 639).
constexpr int kFieldInsideRight = 638;

// Where the name's first column goes: right of the car, unless it would end past the frame.
int nameLeft(const RivalMark& mark, int nameWidth) {
  const int right = mark.x + mark.car->width() + kNameGap;
  return right + nameWidth - 1 <= kFieldInsideRight ? right : mark.x - kNameGap - nameWidth;
}

}  // namespace

void RivalShow::note(const RivalNote& note) const noexcept {
  try {
    if (notes_) notes_(note);
  } catch (...) {
    // Nowhere left to tell it; the race runs on.
  }
}

RivalShow::RivalShow(const std::vector<std::filesystem::path>& files, RivalNotes notes)
    : notes_(std::move(notes)) {
  for (const std::filesystem::path& path : files) {
    GhostCheck check = checkGhostFile(path);
    const std::string file = utf8Text(path);
    Rival rival{file, std::nullopt, {}, {}, false, {}};
    if (check.checked) {
      rival.name = ghostDriverBytes(*check.ghost);
      rival.ghost = std::move(check.ghost);
      rival.track = std::move(check.track);
    } else {
      note({RivalNote::Kind::kRefused, file, check.why});
    }
    rivals_.push_back(std::move(rival));
  }
}

void RivalShow::raceStarted(const Game& game) {
  const int course = static_cast<int>(game.state.courseNo);
  for (Rival& rival : rivals_) {
    rival.racing = rival.ghost && rival.ghost->course == course;
    // Told once in a run for each course it cannot race on, not at every race.
    if (rival.ghost && !rival.racing && rival.toldOffCourses.insert(course).second) {
      note({RivalNote::Kind::kOtherCourse, rival.file, {}, rival.ghost->course, course});
    }
  }
}

std::vector<std::optional<GhostStep>> RivalShow::shown(const Game& game) const {
  std::vector<std::optional<GhostStep>> places;
  for (const Rival& rival : rivals_) {
    if (rival.racing && game.current == Screen::kRace) {
      places.emplace_back(ghostStepAt(rival.track, game.state.clockTicks));
    } else {
      places.emplace_back(std::nullopt);
    }
  }
  return places;
}

ComposedRows drawRivalMarks(Picture out, const std::vector<RivalMark>& marks,
                            const Palette& palette, const ImageInFront& inFront) {
  ComposedRows rows;
  for (const RivalMark& mark : marks) {
    const int left = nameLeft(mark, smallTextWidth(mark.name));
    drawSmallOverlayText(out, left, mark.y + kNameDrop, mark.name, mark.tint, inFront);
    rows |= pixelRows(mark.y + kNameDrop, kSmallTextHeight);
  }
  for (const RivalMark& mark : marks) {
    drawTintedOverlayImage(out, mark.x, mark.y, *mark.car, palette, mark.tint, inFront);
    rows |= pixelRows(mark.y, mark.car->height());
  }
  return rows;
}

ComposedRows RivalShow::drawOver(const Game& game, std::span<std::uint32_t> picture,
                                 const ImageInFront& inFront) const {
  if (picture.size() != static_cast<std::size_t>(kComposedPixels)) return {};
  const std::vector<std::optional<GhostStep>> places = shown(game);
  std::vector<RivalMark> marks;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::optional<GhostStep>& step = places[i];
    if (!step) continue;
    const Image& car = startGateOf(rivals_[i].ghost->course).images.car(step->heading);
    marks.push_back(
        {&car, step->carX, step->carY, rivals_[i].name, kRivalTints[i % kRivalTints.size()]});
  }
  return drawRivalMarks(Picture(picture.data(), kComposedPixels), marks,
                        game.services.machine().palette, inFront);
}

std::string RivalShow::dumpMember(const Game& game) const {
  std::string list;
  for (const std::optional<GhostStep>& step : shown(game)) {
    list += (list.empty() ? "" : ",") + ghostPlaceJson(step);
  }
  return jsonMember("rivals", "[" + list + "]");
}

}  // namespace lapo
