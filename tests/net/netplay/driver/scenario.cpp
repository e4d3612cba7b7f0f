/*
 * Turns the text of a scenario file into a Scenario, one line at a time. parse_scenario drops the
 * comment, splits the rest into words and hands them to parse_line, which picks the setting by its
 * first word; order lines go on to parse_order. A line with an unknown key, a wrong count of words
 * or a number out of range ends the parse, so a caller gets a whole scenario or nothing. Settings
 * that take one value keep the last one given, while army, deploy and order lines add to their
 * lists.
 */
#include "scenario.h"

#include <climits>
#include <cstdlib>
#include <sstream>

namespace netplay {

namespace {

constexpr int kMaxSeconds = 24 * 3600;
constexpr int kMaxIndex = 100000;

// The whole word must be a decimal number: "12x" leaves end on the x and is refused. *out is
// written only on success.
bool number(const std::string& word, long lo, long hi, long* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (*end != 0 || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Reads n numbers within [lo, hi] from the words after `first`; false when they are not exactly that.
bool numbers(const std::vector<std::string>& w, size_t first, size_t n, long lo, long hi, long* out) {
  // Checked before any word is read, so w[first + k] stays in bounds. A number that fails later
  // leaves the earlier ones already written to out.
  if (w.size() != first + n) return false;
  for (size_t k = 0; k < n; ++k)
    if (!number(w[first + k], lo, hi, &out[k])) return false;
  return true;
}

bool parse_order(const std::vector<std::string>& w, Order* o) {
  if (w.size() < 4) return false;
  long v[4] = {};
  if (!number(w[1], 0, kMaxSeconds, v)) return false;
  // Stored before numbers() runs below, as that reuses v from its first element.
  o->second = static_cast<int>(v[0]);
  const std::string& kind = w[2];
  if (kind == "move" && numbers(w, 3, 3, 0, kMaxIndex, v)) {
    *o = Order{o->second, OrderKind::kMove, int(v[0]), int(v[1]), int(v[2])};
    return true;
  }
  if ((kind == "attack" || kind == "volley") && numbers(w, 3, 2, 0, kMaxIndex, v)) {
    *o = Order{o->second, kind == "attack" ? OrderKind::kAttack : OrderKind::kVolley, int(v[0]), 0, 0, int(v[1])};
    return true;
  }
  // The file names the ability before the target, but Order holds them the other way round: "order
  // 12 spell 3 1 7" gives v = 3, 1, 7, so troop 3, target 7, ability 1.
  if (kind == "spell" && numbers(w, 3, 3, 0, kMaxIndex, v)) {
    *o = Order{o->second, OrderKind::kSpell, int(v[0]), 0, 0, int(v[2]), int(v[1])};
    return true;
  }
  return false;
}

// Needs at least one word. The word count is part of each condition, so a known key with too few
// or too many words falls to the last branch and fails like an unknown one.
bool parse_line(const std::vector<std::string>& w, Scenario* s) {
  const std::string& key = w[0];
  long v[3] = {};
  if (key == "host" && w.size() == 1) {
    s->host = true;
  } else if (key == "join" && w.size() == 2) {
    s->host = false;
    s->hostAddress = w[1];
  } else if (key == "name" && w.size() == 2) {
    s->name = w[1];
  } else if (key == "level" && w.size() == 2) {
    s->level = w[1];
  } else if (key == "digest" && w.size() == 2) {
    s->digest = w[1];
  } else if (key == "lobby" && w.size() == 2) {
    s->lobby = w[1];
  } else if (key == "rehost" && w.size() == 1) {
    s->rehost = true;
  } else if (key == "clocks" && w.size() == 3) {
    if (!number(w[2], 2, 3, v)) return false;
    s->clocks = w[1];
    s->clockSeats = static_cast<int>(v[0]);
  } else if (key == "draw" && w.size() == 1) {
    s->draw = true;
  } else if (key == "log" && w.size() == 2) {
    s->log = w[1];
  } else if (key == "army" && w.size() >= 2) {
    for (size_t k = 1; k < w.size(); ++k) {
      if (!number(w[k], 0, 0xFFFF, v)) return false;
      s->army.push_back(static_cast<int>(v[0]));
    }
  } else if (key == "deploy" && numbers(w, 1, 3, 0, kMaxIndex, v)) {
    s->deploy.push_back({int(v[0]), int(v[1]), int(v[2])});
  } else if (key == "order") {
    Order o;
    if (!parse_order(w, &o)) return false;
    s->orders.push_back(o);
  } else if (key == "random" && (w.size() == 3 || w.size() == 4)) {
    // The seed starts at 1 because 0 in the scenario stands for no random orders.
    if (!number(w[1], 1, INT_MAX, &v[0]) || !number(w[2], 1, INT_MAX, &v[1])) return false;
    if (w.size() == 4 && !number(w[3], 0, 100, &v[2])) return false;
    s->randomSeed = static_cast<uint32_t>(v[0]);
    s->randomEvery = static_cast<int>(v[1]);
    if (w.size() == 4) s->randomAttackPercent = static_cast<int>(v[2]);
  } else if (key == "wander" && numbers(w, 1, 1, 1, kMaxIndex, v)) {
    s->wanderRadius = static_cast<int>(v[0]);
  } else if (key == "step" && numbers(w, 1, 1, 1, 1000, v)) {
    s->stepMs = static_cast<uint32_t>(v[0]);
  } else if (key == "pace" && numbers(w, 1, 1, 0, 1000, v)) {
    s->paceMs = static_cast<uint32_t>(v[0]);
  } else if (key == "seconds" && numbers(w, 1, 1, 1, kMaxSeconds, v)) {
    s->seconds = static_cast<int>(v[0]);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<Scenario> parse_scenario(const std::string& text, int* badLine) {
  Scenario s;
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Blank and comment lines are skipped but still counted in n, so badLine matches the line an
    // editor shows.
    if (w.empty()) continue;
    if (!parse_line(w, &s)) {
      if (badLine) *badLine = n;
      return std::nullopt;
    }
  }
  if (s.level.empty() && s.host) {
    if (badLine) *badLine = 0;
    return std::nullopt;
  }
  return s;
}

}  // namespace netplay
