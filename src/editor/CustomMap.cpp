// The custom map's operations: the translation between editor indices and level characters,
// the conversions both ways, the stored copy and the start of play as level 100.
#include <algorithm>
#include <sstream>

#include "audio/Content.h"
#include "editor/LevelEditor.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/GameMode.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/SettingsScript.h"

namespace {

// Editor index -> level character, index 0 to 26.
constexpr const char* kTranslation[] = {"f", "F", "Q", "X", "o", "p", "y", "u", "1", "2", "3", "h", "m", "e",
                                        "S", "a", "i", "n", "Z", "w", "g", "c", ">", "<", "'", ".", "0"};
// The place of "Z" in kTranslation; move one and the other has to follow.
constexpr int kForceField = 18;

// The length in bytes of the UTF-8 character that begins at s[i].
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // A byte that cannot begin a character counts as one, so the caller's scan still moves on. The
  // minimum below keeps a sequence cut off at the end of the text from reaching past it.
  size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  return std::min(n, s.size() - i);
}

}  // namespace

void SettingsScript::CreateTranslation() {
  translate = std::make_unique<std::map<int, std::string>>();
  for (int i = 0; i < static_cast<int>(std::size(kTranslation)); ++i) (*translate)[i] = kTranslation[i];
}

// Searches the table by character. The four directed posts (22 to 25) fold into the plain force
// field, so ">" gives "18", because PlayMapText works the directions out again. That test has to
// come before the maxTile one. A character outside the table gives "-1", an empty cell.
std::string SettingsScript::ConvertToMapItem(std::string_view currentChar) {
  if (!translate) CreateTranslation();
  for (const auto& [index, ch] : *translate) {
    if (ch != currentChar) continue;
    if (index >= 22 && index <= 25) return std::to_string(kForceField);
    if (index > maxTile) return "0";
    return std::to_string(index);
  }
  return "-1";
}

std::string SettingsScript::ConvertFromMap(int map) const {
  if (!translate) CreateTranslation();
  const auto it = translate->find(map);
  return it == translate->end() ? std::string(" ") : it->second;
}

bool SettingsScript::IsForce(std::string_view mapChar) const {
  return mapChar == "Z" || mapChar == "<" || mapChar == ">" || mapChar == "'" || mapChar == ".";
}

// Writes a comma-ended index per character and a row per line: a second line "Zf" becomes "18,0,"
// followed by 88 times "-1,". Short lines are filled up to kMapSize, but longer lines are not cut
// and missing lines are not added.
std::string SettingsScript::ConvertToMapString(std::string_view data) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t nl = data.find('\n', start);
    lines.push_back(data.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  std::string out = "0";
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    size_t chars = 0;
    // Steps by whole characters while chars counts cells, so a character of several bytes still
    // takes one cell and the padding comes out right.
    for (size_t at = 0; at < line.size(); ++chars) {
      const size_t n = Utf8Length(line, at);
      out += ConvertToMapItem(line.substr(at, n));
      out += ',';
      at += n;
    }
    for (; chars < static_cast<size_t>(kMapSize); ++chars) out += "-1,";  // padded with spaces
    if (i + 1 < lines.size()) out += '\n';
  }
  return out;
}

// Trailing blanks and carriage returns are dropped, since ConvertToMapString pads the rows again;
// leading blanks stay, because they are cells that set the column of what follows.
std::string SettingsScript::ReadBuiltInLevel(int level) {
  std::istringstream in = TitleContainer::OpenStream("Content/Levels/LEVEL" + std::to_string(level) + ".txt");
  std::string text, line;
  bool first = true;
  while (std::getline(in, line)) {
    const size_t keep = line.find_last_not_of(" \t\r\n\v\f");
    line.erase(keep == std::string::npos ? 0 : keep + 1);
    if (!first) text += '\n';
    text += line;
    first = false;
  }
  return text;
}

void SettingsScript::LoadCustomMapDefault() { CustomMap = ConvertToMapString(ReadBuiltInLevel(90)); }

std::string SettingsScript::PlayMapText(const int* layer0) {
  SettingsScript s;
  std::vector<std::string> lines(kMapSize);
  for (int line = 0; line < kMapSize; ++line) {
    std::string& l = lines[static_cast<size_t>(line)];
    l.reserve(kMapSize);
    for (int x = 0; x < kMapSize; ++x) l += s.ConvertFromMap(layer0[x * kMapSize + (kMapSize - 1 - line)]);
  }
  // Every translated character is one byte, so each line is already 90 characters long.
  auto at = [&lines](int x, int line) {
    return std::string_view(&lines[static_cast<size_t>(line)][static_cast<size_t>(x)], 1);
  };
  // The outermost cells are left out so that all four neighbours exist; a force field on the rim
  // stays "Z".
  for (int line = 1; line < kMapSize - 1; ++line) {
    for (int x = 1; x < kMapSize - 1; ++x) {
      char& c = lines[static_cast<size_t>(line)][static_cast<size_t>(x)];
      // Cells are rewritten in place, so a neighbour may already be a directed post. IsForce
      // accepts all five forms, which keeps the result independent of the scan order.
      if (c != 'Z') continue;
      const bool L = s.IsForce(at(x - 1, line)), R = s.IsForce(at(x + 1, line));
      const bool U = s.IsForce(at(x, line - 1)), D = s.IsForce(at(x, line + 1));
      // A post with a neighbour on one side only points towards it: "ZZZ" alone in a row becomes
      // ">Z<". The horizontal tests come first, so a corner follows its row, not its column.
      if (L && !R)
        c = '<';
      else if (R && !L)
        c = '>';
      else if (U && !D)
        c = '\'';
      else if (D && !U)
        c = '.';
    }
  }
  std::string out;
  out.reserve(static_cast<size_t>(kMapSize) * (kMapSize + 1));
  for (int line = 0; line < kMapSize; ++line) {
    if (line) out += '\n';
    out += lines[static_cast<size_t>(line)];
  }
  return out;
}

// Cells start at -1, which translates to a space, so cells the grid does not have, or a missing
// editor, come out blank.
void SettingsScript::ConvertToPlayMap() {
  std::vector<int> layer0(static_cast<size_t>(kMapSize) * kMapSize, -1);
  if (levelEdit) {
    const LevelGrid& g = levelEdit->level;
    for (int x = 0; x < kMapSize; ++x)
      for (int y = 0; y < kMapSize; ++y)
        if (g.Valid(x, y, 0)) layer0[static_cast<size_t>(x) * kMapSize + y] = g.at(x, y, 0);
  }
  CustomMap = PlayMapText(layer0.data());
}

// The editor's own level text and history are put aside before the scene changes;
// CustomMapScript::StartMap picks the text up when the editor opens again.
void SettingsScript::PlayMap() {
  editorMapInPlay = levelEdit ? LayeredLevelText(levelEdit->level) : std::string();
  if (levelEdit) LevelEditor::KeepHistoryForPlay();
  ConvertToPlayMap();
  if (MapState* state = MapLoad::gMapState.get()) {
    state->_score = 0;
    state->_lv = 50;
    state->_currentlevel = 100;
    state->_firef = 1;
    PlatformerGame::levelIndex = 100;
  }
  playedFromEditor = levelEdit != nullptr;
  ck::SceneManager::LoadScene("Inside");
  PlatformerGame::_gameMode = GameMode::Playing;
}

// Stores level characters, not indices, and replaces CustomMap on the way. LoadCustomMapData turns
// them back into indices.
void SettingsScript::SaveCustomMapData() {
  ConvertToPlayMap();
  ck::PlayerPrefs().SetString("CustomMap", CustomMap);
}

void SettingsScript::LoadCustomMapData() {
  const std::string stored = ck::PlayerPrefs().GetString("CustomMap", "");
  if (levelEdit) levelEdit->LoadLevelFromStringLayers(ConvertToMapString(stored));
}

void SettingsScript::LoadCustomMapTutorialData() {
  if (levelEdit) levelEdit->LoadLevelFromStringLayers(ConvertToMapString(ReadBuiltInLevel(100)));
}

void SettingsScript::LoadCustomMap() { ck::SceneManager::LoadScene("CustomMap"); }

// The translation table may go as well: the next conversion builds it anew.
void SettingsScript::ResetStatics() {
  CustomMap.clear();
  translate.reset();
  editorMapInPlay.clear();
  playedFromEditor = false;
}
