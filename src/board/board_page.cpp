// The board's page in HTML, from the store's tables; the style is a file of its own, so the
// page's policy allows no inline style or script at all.
#include "board/board_page.h"

#include "board/board_json.h"
#include "hosts/json.h"
#include "machine/number_format.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

constexpr std::string_view kStyle =
    R"(body { font-family: sans-serif; margin: 1em auto; max-width: 60em; color: #111; }
h1 { font-size: 1.6em; }
nav a { margin-right: 1em; }
table { border-collapse: collapse; margin-bottom: 1.5em; width: 100%; }
th, td { padding: 0.2em 0.6em; text-align: left; border-bottom: 1px solid #ccc; }
td.time { text-align: right; font-variant-numeric: tabular-nums; }
.tag { color: #666; }
.key { font-family: monospace; font-size: 1.1em; background: #ffd; padding: 0.3em; }
form { margin-top: 2em; }
)";

std::string head(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         htmlText(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"/board.css\">\n</head>\n<body>\n";
}

std::string secondsText(float ticks) {
  std::string text = fieldForm(kResultTimeField, ticks / kTicksPerSecond);
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text : text.substr(first);
}

std::string entryRow(const BoardEntry& entry) {
  const std::string id = std::to_string(entry.id);
  std::string laps;
  for (const float lap : entry.lapTicks) laps += (laps.empty() ? "" : " ") + secondsText(lap);
  return "<tr><td>" + std::to_string(entry.rank) + "</td><td>" + htmlText(entry.name) +
         " <span class=\"tag\">#" + htmlText(entry.tag) + "</span></td><td class=\"time\">" +
         secondsText(entry.totalTicks) + "</td><td>" + laps + "</td><td>" +
         (entry.fullLaps ? "full laps" : "any") + "</td><td>" + htmlText(entry.sent) +
         "</td><td><a href=\"/race/" + id + "\">Race it</a> <a href=\"/api/ghosts/" + id +
         "\" download>Download</a></td></tr>\n";
}

std::string courseTable(int course, const std::vector<BoardEntry>& entries) {
  std::string html = "<h2>Course " + std::to_string(course) + "</h2>\n";
  if (entries.empty()) return html + "<p>No races yet.</p>\n";
  html +=
      "<table>\n<tr><th>Place</th><th>Driver</th><th>Total</th><th>Laps</th><th>Table</th>"
      "<th>Sent</th><th></th></tr>\n";
  for (const BoardEntry& entry : entries) html += entryRow(entry);
  return html + "</table>\n";
}

constexpr std::string_view kSendForm =
    "<form method=\"post\" action=\"/send\" enctype=\"multipart/form-data\">\n"
    "<h2>Send a race</h2>\n"
    "<p>A ghost file of the desktop game (in the folder lapo.ghosts beside lapo.dat). The board "
    "drives it again and keeps it only when it checks.</p>\n"
    "<p><label>Ghost file <input type=\"file\" name=\"ghost\" required></label></p>\n"
    "<p><label>Your key (empty at your first send) <input type=\"password\" name=\"key\" "
    "autocomplete=\"off\"></label></p>\n"
    "<p><button type=\"submit\">Send</button></p>\n</form>\n";

}  // namespace

std::string_view boardStyle() {
  return kStyle;
}

std::string htmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          out += "\\x" + hexBytes(std::string_view(&c, 1));
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string boardPage(Category category, const BoardTables& tables) {
  std::string html = head("LAPO world board");
  html +=
      "<h1>LAPO world board</h1>\n<p>Every time here was driven again by the board from "
      "its keys.</p>\n<nav><a href=\"/?category=full\">Full laps</a>"
      "<a href=\"/?category=any\">Any race</a><a href=\"/play/\">Play</a></nav>\n";
  html += std::string("<p>Showing: ") +
          (category == Category::kFull ? "full laps (every lap round the course)"
                                       : "any checked race") +
          "</p>\n";
  for (int course = 1; course <= kTimedCourses; ++course) {
    html += courseTable(course, tables[static_cast<std::size_t>(course - 1)]);
  }
  return html + std::string(kSendForm) + "</body>\n</html>\n";
}

std::string sentPage(const SendResult& result) {
  std::string html = head("LAPO world board: send");
  if (result.status != 201) {
    html += "<h1>Not kept</h1>\n<p>" + htmlText(result.why) + "</p>\n";
  } else {
    html += "<h1>On the board</h1>\n<p>" + htmlText(result.ghost.name) + " #" +
            htmlText(result.player.tag) + ", course " + std::to_string(result.ghost.course) + ", " +
            secondsText(result.ghost.totalTicks) + " sec, " +
            (result.ghost.fullLaps ? "full laps" : "any") + ": " +
            (result.added->rank > 0 ? "place " + std::to_string(result.added->rank)
                                    : std::string("your earlier race there is faster")) +
            ".</p>\n";
    if (result.key) {
      html +=
          "<p>Your key, shown only now: keep it to send again as the same player.</p>\n"
          "<p class=\"key\">" +
          htmlText(*result.key) + "</p>\n";
    }
  }
  return html + "<p><a href=\"/\">Back to the board</a></p>\n</body>\n</html>\n";
}

}  // namespace lapo
