/*
 * Parses level and colour texts for tools, and either dumps the result as JSON or lists what is
 * wrong with it. The dump and the level check both go through Build, which parses and links the
 * keys, then load the colours, and for custom maps run ColourCustomMap after that. The check
 * collects errors, warnings and notes separately and joins them in that order. A level text that
 * does not parse ends either path at once with its message.
 */
#include "world/LevelCheck.h"

#include <map>
#include <set>
#include <utility>

#include "engine/core/Json.h"
#include "world/GameScreen.h"
#include "world/KeyLinks.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"

namespace {

std::string Cell(int x, int y) { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The three parts stay together because Build makes level.colourLayer point at the colour member.
// Moving a built Parsed would leave that pointer aimed at the old object.
struct Parsed {
  Level level;
  LevelKeys keys;
  LevelColour colour;
};

// Parses the level text and builds its links as the level start does; throws LevelFormatError.
void Build(Parsed& p, std::string_view levelText, bool custom) {
  if (custom)
    p.level.ParseCustomMap(levelText);
  else
    p.level.ParseFile(levelText);
  // The layer is attached before the callers have loaded any colours. As it is a pointer, the
  // level sees whatever is loaded later.
  p.level.colourLayer = &p.colour;
  BuildKeyLinks(p.level.listKey, p.keys);
}

// The records annotating a cell.
std::vector<const KeyPos*> RecordsAt(const Level& level, int x, int y) {
  // The result holds one record at most: a number above the cell makes one, and the default number
  // 0 is given only where no number stands above. The pointers refer into listKey and last only as
  // long as that list is unchanged.
  std::vector<const KeyPos*> out;
  for (const KeyPos& k : level.listKey)
    if (k.x == x && k.y == y) out.push_back(&k);
  return out;
}

}  // namespace

// Puts a message into the one-field object that DumpLevelJson also returns when it fails, so
// callers meet a single error form.
std::string LevelToolError(const std::string& message) {
  ck::Json j;
  j["error"] = message;
  return ck::JsonLine(j);
}

// The flag ok turns true only just before the final return, so each early return counts as a
// failure and carries an error object. A null colourText means there is no colour file. Unlike
// CheckLevelText, this refuses the whole level when the colour text does not load.
std::string DumpLevelJson(std::string_view levelText, const std::string* colourText, bool custom, bool& ok) {
  ok = false;
  Parsed p;
  try {
    Build(p, levelText, custom);
  } catch (const LevelFormatError& e) {
    return LevelToolError(e.what());
  }
  if (colourText) {
    try {
      p.colour.Load(*colourText);
    } catch (const LevelFormatError& e) {
      return LevelToolError(std::string("Colour file: ") + e.what());
    }
  }
  if (custom) ColourCustomMap(p.level, p.colour);
  // The colour section below reads AllValues and AllValuesPos, so they are refreshed after the
  // last change to the layer.
  p.colour.ConvertToArray();

  ck::Json j;
  if (p.level.startPosition)
    j["start"] = {p.level.startPosition->x, p.level.startPosition->y};
  else
    j["start"] = nullptr;

  // The field names are storage indexes as text: cell (3, 4) is "304". Links use the same naming.
  ck::Json& cells = j["cells"] = ck::Json::object();
  for (size_t i = 0; i < p.level.AllValues.size(); ++i)
    ck::AppendField(cells, p.level.AllValuesPos[i], p.level.AllValues[i]);

  ck::Json& keys = j["keys"] = ck::Json::array();
  for (const KeyPos& k : p.level.listKey) {
    ck::Json& key = keys.emplace_back();
    key["tile"] = k.tile;
    key["number"] = k.number;
    key["x"] = k.x;
    key["y"] = k.y;
  }

  ck::Json& spawns = j["spawns"] = ck::Json::array();
  for (const SpawnRecord& s : p.level.spawns) {
    ck::Json& spawn = spawns.emplace_back();
    spawn["kind"] = MobKindName(s.kind);
    spawn["name"] = s.name;
    spawn["cell"] = {s.x, s.y};
    spawn["height"] = s.height;
  }

  ck::Json& links = j["links"] = ck::Json::object();
  for (int x = 0; x < Level::Columns; ++x) {
    for (int y = 0; y < Level::Rows; ++y) {
      // For linked cells the pair is the target's x and y. Exits and fire generators have their
      // number in the first value instead. A pair of two zeros means nothing was set and is left
      // out.
      const int a = p.keys.GetValue(x, y, 0), b = p.keys.GetValue(x, y, 1);
      if (a != 0 || b != 0) ck::AppendField(links, std::to_string(Level::StorageIndex(x, y)), {a, b});
    }
  }

  ck::Json& colours = j["colours"] = ck::Json::object();
  for (size_t i = 0; i < p.colour.AllValues.size(); ++i) {
    const ck::Color& c = p.colour.AllValues[i];
    ck::AppendField(colours, p.colour.AllValuesPos[i], {c.r, c.g, c.b, c.a});
  }
  ok = true;
  return ck::JsonLine(j);
}

// A text that does not parse gives a single finding, since there is no grid to examine. Otherwise
// the checks carry on after an error, so one run reports as much as it can. proofOut is written
// only when the proof at the end is run.
std::vector<LevelFinding> CheckLevelText(std::string_view levelText, bool custom, const std::string* colourText,
                                         const LevelGoal* goal, LevelProof* proofOut) {
  using S = LevelFinding::Severity;
  std::vector<LevelFinding> errors, warnings;
  Parsed p;
  try {
    Build(p, levelText, custom);
  } catch (const LevelFormatError& e) {
    return {{S::Error, e.what()}};
  }
  Level& level = p.level;
  // A colour text that fails to load adds no finding here and does not stop the check;
  // CheckColourText is the function that reports it.
  if (colourText) {
    try {
      p.colour.Load(*colourText);
    } catch (const LevelFormatError&) {
    }
  }
  if (custom) ColourCustomMap(level, p.colour);
  auto error = [&](std::string m) { errors.push_back({S::Error, std::move(m)}); };
  auto warning = [&](std::string m) { warnings.push_back({S::Warning, std::move(m)}); };

  // A missing start or exit does not end the check, but the walk and the proof need both and are
  // skipped without them.
  if (!level.startPosition) error("no start: the level has no \"Q\" cell for the wizard");

  // What the keys open, after pairing.
  std::set<std::pair<int, int>> opened;
  bool hasExit = false;
  for (int y = 0; y < Level::Rows; ++y) {
    for (int x = 0; x < Level::Columns; ++x) {
      const int t = level.GetConvertedValue(x, y);
      if (t == ToCode(tileType::Exit)) hasExit = true;
      // Links are stored at the key's cell and name the door, so the opened doors have to be
      // gathered from the keys first. A key at (5, 8) linked to the door at (12, 3) adds (12, 3).
      if (t == ToCode(tileType::Key1) || t == ToCode(tileType::Key2)) {
        const int dx = p.keys.GetValue(x, y, 0), dy = p.keys.GetValue(x, y, 1);
        if (dx != 0 || dy != 0) opened.insert({dx, dy});
      }
    }
  }
  if (!hasExit) error("no exit: the level has no \"X\" or \"x\" cell");

  // Can the exit be reached at all? A generous walk: every cell that is not rock joins its eight
  // neighbours (doors, force fields, webs and heights are all taken as passable), teleporters
  // join their partners, and the level's end point (the link of cell (0, 1)) joins everything,
  // since some level types send the wizard there. If even this walk misses every exit, no
  // player can finish the level.
  if (level.startPosition && hasExit) {
    // Undoes the parser's placing: 102.5 is cut to 102, and 102 / 32 is column 3.
    const int sx = static_cast<int>(level.startPosition->x) / 32, sy = static_cast<int>(level.startPosition->y) / 32;
    std::vector<char> seen(Level::Columns * Level::Rows, 0);
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
      if (!Level::InGrid(x, y) || level.GetValue(x, y) == 0) return;
      // This index is packed, x * 90 + y, and differs from Level::StorageIndex; the grid test
      // above keeps it in range. Marking a cell when it is pushed lets it enter the list only
      // once, which is why the walk ends.
      char& s = seen[x * Level::Rows + y];
      if (!s) {
        s = 1;
        todo.push_back({x, y});
      }
    };
    visit(sx, sy);
    const int ex = p.keys.GetValue(0, 1, 0), ey = p.keys.GetValue(0, 1, 1);
    if (ex >= 1 && ey >= 1) visit(ex, ey);
    bool reached = false;
    // Cells are taken from the back, so the walk goes deep first. The order does not matter, as
    // only reachability is asked, and the first exit taken from the list ends it.
    while (!todo.empty() && !reached) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      const int t = level.GetConvertedValue(x, y);
      if (t == ToCode(tileType::Exit)) reached = true;
      // The step (0, 0) is harmless, because the cell is already marked.
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) visit(x + dx, y + dy);
      // Links are followed in the stored direction. With teleporters A, B and C of one number, in
      // file order, B leads to A, C to B and A to C, so the walk still gets to all three.
      if (t == ToCode(tileType::Teleporter)) {
        const int tx = p.keys.GetValue(x, y, 0), ty = p.keys.GetValue(x, y, 1);
        if (tx >= 1 && ty >= 1) visit(tx, ty);
      }
    }
    if (!reached)
      error("the exit cannot be reached: no path of cells leads from the start at " + Cell(sx, sy) +
            " to an exit, even through every door");
  }

  // The first exit in column order decides the start: numbered 2 or more and coloured yellow,
  // the wizard starts two cells north of it; green, two cells south. He must land on something.
  [&] {
    for (int x = 0; x < Level::Columns; ++x) {
      for (int y = 0; y < Level::Rows; ++y) {
        // Each path past this test returns, so the first exit found settles the matter and later
        // exits are not looked at.
        if (level.GetConvertedValue(x, y) != ToCode(tileType::Exit)) continue;
        if (p.keys.GetValue(x, y, 0) < 2) return;
        const ck::Color c = p.colour.GetValue(x, y);
        // Rows grow southward, so a green exit at (10, 20) puts the start at (10, 22), and a
        // yellow one at (10, 18). Any other colour leaves the "Q" start in force, with nothing to
        // check.
        const int d = ColoursEqual(c, *ColourOfLetter(U'y')) ? -2 : ColoursEqual(c, *ColourOfLetter(U'g')) ? 2 : 0;
        if (d == 0) return;
        if (!Level::InGrid(x, y + d) || level.GetFloorValue(x, y + d) == 0)
          error("the wizard starts at " + Cell(x, y + d) + ", two cells " + (d < 0 ? "north" : "south") + " of the " +
                (d < 0 ? "yellow" : "green") + " exit at " + Cell(x, y) + ", but there is no floor there");
        return;
      }
    }
  }();

  for (int y = 0; y < Level::Rows; ++y) {
    for (int x = 0; x < Level::Columns; ++x) {
      const int t = level.GetConvertedValue(x, y);
      const auto records = RecordsAt(level, x, y);
      // The leading space lets the text be joined straight onto a cell name. In a custom map,
      // unnumbered doors and keys have a record too and are reported as number 0.
      const std::string number = records.empty() ? "" : " number " + std::to_string(records.front()->number);
      const bool linked = p.keys.GetValue(x, y, 0) != 0 || p.keys.GetValue(x, y, 1) != 0;
      switch (static_cast<tileType>(t)) {
        case tileType::Door1:
        case tileType::Door2: {
          // A door's own link says nothing, so the set gathered from the keys decides. With two
          // doors and one key of number 4, the second door's search wraps round to the same key
          // and overwrites its link, so the first door is the one reported.
          if (opened.count({x, y})) break;
          const char* key = t == ToCode(tileType::Door1) ? "\"o\"" : "\"p\"";
          if (records.empty())
            error("door at " + Cell(x, y) + " has no number above it, so no key opens it");
          else
            error("door at " + Cell(x, y) + number + " is opened by no key: no free key " + key +
                  " of that number (each key opens one door)");
          break;
        }
        case tileType::Key1:
        case tileType::Key2:
          // With three keys and two doors of one number, the third key is never linked. That
          // leaves no door shut, so it is only a warning.
          if (!linked)
            warning("key at " + Cell(x, y) + (records.empty() ? " has no number" : number) + " opens no door");
          break;
        case tileType::Teleporter:
          // The search for a partner leaves out the teleporter itself, so one that is alone with
          // its number gets no link.
          if (!linked)
            error("teleporter at " + Cell(x, y) +
                  (records.empty() ? " has no number above it, so it has no partner"
                                   : number + " has no partner of that number"));
          break;
        case tileType::Special1:
          if (!linked)
            error("portal \"!\" at " + Cell(x, y) +
                  (records.empty() ? " has no number above it, so it has no partner"
                                   : number + " has no partner of that number"));
          break;
        case tileType::Down:
        case tileType::Up:
          // BuildKeyLinks points each switch at the last platform of its number, and each platform
          // at the one before it. For this check it is enough that the switch has a link at all.
          if (!linked)
            error("switch at " + Cell(x, y) +
                  (records.empty() ? " has no number above it, so it is linked to no platform"
                                   : number + " is linked to no platform: no \"_\" or \"^\" of that number"));
          break;
        default:
          break;
      }
    }
  }

  // A waking monster tests the cell under the integer parts of its scene-plane start read as
  // world positions: with the scene z negative below the first row, that is a cell of row 0.
  // Plain floor there switches the monster off for good. Skulls and fire generators skip it.
  for (const SpawnRecord& m : level.spawns) {
    if (m.kind == MobKind::Skull || m.kind == MobKind::Ball) continue;
    const ck::Vector2 p = GameScreen::MonsterMapPosition(m.x, m.y, m.height, false);
    // The cast cuts towards zero, so a position between -1 and 0 counts as 0.
    const int cx = GameScreen::WorldToCell(static_cast<int>(p.x)), cy = GameScreen::WorldToCell(static_cast<int>(p.y));
    // A position off the grid reads as 0 and gives no warning. The height level is taken off
    // first, so a raised cell of this floor code counts as well.
    if (level.GetConvertedValue(cx, cy) == ToCode(tileType::Floor1))
      warning(std::string(MobKindName(m.kind)) + " " + m.name + " at " + Cell(m.x, m.y) +
              " never wakes: its wake-up test reads " + Cell(cx, cy) + ", which is floor");
  }
  std::string columns;
  for (int x = 0; x < Level::Columns; ++x) {
    // The columns are gathered into a single warning, such as "0, 3, 7", given whether or not a
    // monster reads them. A key number on the first line can cause it too, because its own cell is
    // built from the character two lines below.
    if (level.GetConvertedValue(x, 0) == ToCode(tileType::Floor1)) {
      if (!columns.empty()) columns += ", ";
      columns += std::to_string(x);
    }
  }
  if (!columns.empty())
    warning("row 0 has floor at column" + std::string(columns.find(',') == std::string::npos ? " " : "s ") + columns +
            ": a monster whose wake-up test reads such a cell never wakes; keep row 0 free of floor");

  for (LevelFinding& f : CheckThirdKindCells(level)) warnings.push_back(std::move(f));

  std::vector<LevelFinding> notes;
  // The proof works on the linked keys and the loaded colours, so it has to come after all the
  // preparation above.
  if (goal && level.startPosition && hasExit) {
    LevelProof proof = ProveLevel(level, p.keys, p.colour, *goal);
    for (std::string& e : proof.errors) error(std::move(e));
    for (std::string& f : proof.found) notes.push_back({S::Note, std::move(f)});
    // The star count is given only for a proof that got to the exit.
    if (proof.exitReached)
      notes.push_back({S::Note, std::to_string(proof.stars) + " of 3 stars can be earned (type " +
                                    std::string(1, goal->type) + std::to_string(goal->target) + ")"});
    // This must stay last, as it empties proof. The texts in errors and found were already moved
    // into the findings, so the caller should read them there and not from proofOut.
    if (proofOut) *proofOut = std::move(proof);
  }
  // From here on errors holds the whole result. A check added below this line would put its errors
  // behind the warnings and notes.
  errors.insert(errors.end(), warnings.begin(), warnings.end());
  errors.insert(errors.end(), notes.begin(), notes.end());
  return errors;
}

// Looks at the tile code alone: BuildKeyLinks pairs two kinds of door with their keys, and the
// third is not among them, so numbers and links cannot change the verdict. The level is not const
// because its queries may build the grid on first use.
std::vector<LevelFinding> CheckThirdKindCells(Level& level) {
  std::vector<LevelFinding> out;
  for (int y = 0; y < Level::Rows; ++y)
    for (int x = 0; x < Level::Columns; ++x) {
      const int t = level.GetConvertedValue(x, y);
      if (t == ToCode(tileType::Door3))
        out.push_back({LevelFinding::Severity::Warning,
                       "door of the third kind at " + Cell(x, y) +
                           " never opens: no key opens such a door, so it stands as a sealed grille (a wall "
                           "the wizard sees through)"});
      else if (t == ToCode(tileType::Key3))
        out.push_back({LevelFinding::Severity::Warning, "key of the third kind at " + Cell(x, y) +
                                                            " opens no door: it can be carried and swapped only"});
    }
  return out;
}

// Returns one finding at most: an error if the text does not load, otherwise a warning if it was
// too large, otherwise an empty list.
std::vector<LevelFinding> CheckColourText(std::string_view colourText) {
  using S = LevelFinding::Severity;
  LevelColour colour;
  try {
    colour.Load(colourText);
  } catch (const LevelFormatError& e) {
    return {{S::Error, e.what()}};
  }
  // Too large a text does not throw; Load sets this flag, which is why it is tested separately
  // after a successful load.
  if (colour.truncated)
    return {{S::Warning, "the colour text is larger than the 90 x 90 grid; what lies beyond it is ignored"}};
  return {};
}
