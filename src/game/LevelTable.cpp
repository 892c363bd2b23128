/*
 * Turns the text of the per-level table into vectors indexed by level number. Parse splits each
 * line into eight columns, checks them all and only then stores the row, so a bad row leaves
 * nothing behind but a message. Gaps between levels are padded with filler values, and present_
 * remembers which entries came from a real row. Callers therefore ask Has before they index the
 * colour and number vectors, which reach only as far as the highest level stored.
 */
#include "game/LevelTable.h"

#include <charconv>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace {

// The whole string must be used up: "-3" passes, "12a" and "+5" fail. On failure out may already
// be changed, as "12a" leaves 12 in it.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads pairs of hex digits after the '#': "#FF8000" gives 255, 128, 0 and keeps the preset alpha
// of 255. Only the nine-character form reaches the fourth pair.
bool ParseHexColour(const std::string& s, ck::Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v[i], 16);
    if (ec != std::errc() || p != s.data() + 3 + i * 2) return false;
  }
  out = ck::Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
  return true;
}

// Rows may come in any order: storing level 5 first makes six entries, 0 to 4 holding the fill. A
// second row for a level overwrites the first.
template <typename T>
void Put(std::vector<T>& v, size_t i, const T& value, const T& fill = T()) {
  if (v.size() <= i) v.resize(i + 1, fill);
  v[i] = value;
}

}  // namespace

LevelTable LevelTable::Parse(std::string_view text, std::vector<std::string>* problems) {
  LevelTable t;
  t.LevelType.assign(100, "");
  t.LevelTiles.assign(100, "");
  t.LevelName.assign(100, "");
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto problem = [&](const std::string& what) {
    if (problems) problems->push_back("line " + std::to_string(lineNo) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream fields(line);
    std::vector<std::string> f;
    // The size is tested before the read, so the first word of the name stays in the stream for
    // getline below.
    for (std::string w; f.size() < 8 && fields >> w;) f.push_back(w);  // the rest is the name
    if (f.empty() || f[0][0] == '#') continue;
    if (f.size() < 8) {
      problem("needs 8 columns (level colour sky fog terrain wizlight type tiles), has " + std::to_string(f.size()));
      continue;
    }
    int level = 0, sky = 0, fog = 0, terrain = 0, wiz = 0;
    ck::Color colour;
    if (!ParseInt(f[0], level) || level < 0 || level > 99) {
      problem("level \"" + f[0] + "\" is not a number from 0 to 99");
      continue;
    }
    if (!ParseHexColour(f[1], colour)) {
      problem("colour \"" + f[1] + "\" is not #RRGGBB or #RRGGBBAA");
      continue;
    }
    if (!ParseInt(f[2], sky) || !ParseInt(f[3], fog) || !ParseInt(f[4], terrain) || !ParseInt(f[5], wiz)) {
      problem("sky, fog, terrain and wizlight must be whole numbers");
      continue;
    }
    const size_t i = static_cast<size_t>(level);
    Put(t.mapColours, i, colour, ck::Color::White());
    Put(t.mapSkyBox, i, sky);
    Put(t.mapFog, i, fog);
    Put(t.mapTerrain, i, terrain);
    Put(t.mapWizLight, i, wiz);
    Put(t.present_, i, true, false);
    t.LevelType[i] = f[6] == "-" ? "" : f[6];
    t.LevelTiles[i] = f[7] == "-" ? "" : f[7];
    std::string name;
    std::getline(fields, name);
    // Trimming '\r' as well keeps Windows line endings out of the name.
    const size_t first = name.find_first_not_of(" \t\r"), last = name.find_last_not_of(" \t\r");
    t.LevelName[i] = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  }
  return t;
}

// When the file cannot be read even the text vectors are empty, not 100 entries long, and Has is
// false for every level.
LevelTable LevelTable::LoadDefault() {
  auto text = ck::Resources::LoadText("Content/Levels/LevelTable");
  if (!text) {
    ck::Log::Error("The per-level table Content/Levels/LevelTable cannot be read");
    return {};
  }
  std::vector<std::string> problems;
  LevelTable t = Parse(*text, &problems);
  for (auto& p : problems) ck::Log::Error("LevelTable " + p);
  return t;
}

bool LevelTable::Has(int level) const {
  return level >= 0 && static_cast<size_t>(level) < present_.size() && present_[static_cast<size_t>(level)];
}
