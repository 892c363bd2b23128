/*
 * Proves by search whether a level can be finished and what its goal can earn. Setup copies the
 * grid and gives doors, platforms, keys and burnable things small numbers, so that a State can
 * hold their condition in bit masks. Run then grows a graph of states from the start with
 * Successors, finds the cheapest way to each state, and marks backwards the states from which an
 * exit is still in reach. Route, steps and star counts are read from that graph, and trouble ends
 * up as text in the errors of the proof.
 */
#include "world/LevelProof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>

#include "world/TileType.h"

namespace {

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The width of the masks in State: doors, platforms and burnable things each have one 64-bit mask,
// and a number of 64 or more could not be shifted into it.
constexpr int kMaxBits = 64;
// Sizes the token array in State, so raising it makes each stored state larger.
constexpr int kMaxKeys = 40;
// Beyond this many states the search gives up with an error instead of an answer.
constexpr size_t kMaxStates = 3000000;
// A fireball reaches a force post or web this many cells down a clear row or column.
constexpr int kShotReach = 8;
// Kills in "W" levels: a monster whose generator lies this near (in cells) comes to fight.
constexpr int kFightReach = 10;
// The cost of waiting for the level to end by itself, in cells walked: the route takes it only
// when no walk leads to the exit.
constexpr int kWaitForEnd = 100000;

// Solid here means solid in whatever state the level is. Doors, webs and force fields are left out
// because they can open or burn, which Blocked decides. Codes outside the tile table count as
// solid.
bool IsSolid(int t) {
  switch (static_cast<tileType>(t)) {
    case tileType::Empty:
    case tileType::Force1:
    case tileType::Force2:
    case tileType::Force3:
    case tileType::Force4:
    case tileType::Special1:
    case tileType::Special2:
    case tileType::Special3:
    case tileType::Barrel:
    case tileType::SmallBox:
    case tileType::LargeBox:
    case tileType::Chest:
    case tileType::Tree:
    case tileType::Boss:
    case tileType::CandleLight:
    case tileType::AcidGenerator:
    case tileType::SpiderGenerator:
    case tileType::SkullGenerator:
    case tileType::KingSpiderGenerator:
    case tileType::KnightGenerator:
    case tileType::TinySkullGenerator:
    case tileType::LargeSkullGenerator:
    case tileType::FireGen:
    case tileType::Ghost:
    case tileType::OpenDoor:
    case tileType::CloseDoor:
    case tileType::Key3:
    case tileType::Door3:
      return true;
    default:
      return t < 0 || t >= kTileTypeCount;
  }
}

// x + 90 y
int Idx(int x, int y) { return x + Level::Columns * y; }
// Cx and Cy undo Idx: cell (5, 2) has index 5 + 90 × 2 = 185, and 185 % 90 = 5, 185 / 90 = 2.
int Cx(int i) { return i % Level::Columns; }
int Cy(int i) { return i / Level::Columns; }

// Round half to even, in single precision, as the goal rules do.
int Near(float v) { return static_cast<int>(std::nearbyint(v)); }

// One node of the search: where he stands plus everything in the level that his actions can
// change. A new changeable thing must be added here and in Key, or the search would take different
// situations for the same one.
struct State {
  int16_t cell = 0;
  int8_t level = 1;
  int8_t carried = -1;  // token, -1: nothing
  int8_t stage = 0;     // keys handed out (S) or kills that handed out keys (W)
  int8_t ended = 0;     // the level ended by itself and sent him to the end point
  // Bit k of doors is set when door k is open, of up when platform k is raised, of burned when web
  // or field line k is gone. The numbers come from Setup.
  uint64_t doors = 0, up = 0, burned = 0;
  std::array<int8_t, kMaxKeys> tokens{};  // the token lying in each key cell, -1: none

  // Packs the fields one by one into a string that serves as the hash key; copying the whole
  // struct would bring in its padding bytes. It takes 30 bytes plus one per key cell, and the
  // token slots beyond nKeys are left out.
  std::string Key(int nKeys) const {
    std::string k;
    k.reserve(32 + static_cast<size_t>(nKeys));
    auto put = [&](const void* p, size_t n) { k.append(static_cast<const char*>(p), n); };
    put(&cell, 2), put(&level, 1), put(&carried, 1), put(&stage, 1), put(&ended, 1);
    put(&doors, 8), put(&up, 8), put(&burned, 8);
    put(tokens.data(), static_cast<size_t>(nKeys));
    return k;
  }
};

// Setup has to succeed before the other methods are used, since they index the tables it fills.
// Those methods are const and work on the State they are given, so the tables stay the same
// throughout the search.
class Prover {
 public:
  // The level and the key links are held by reference and must outlive the prover; the goal is
  // copied.
  Prover(Level& level, LevelKeys& keys, const LevelGoal& goal) : L(level), K(keys), goal_(goal) {}

  LevelProof Run();

 private:
  // The door cell a key is linked to. A token keeps the number of the cell where its key first
  // lay; states move these numbers around, while this table stays fixed.
  struct Token {
    int doorX = 0, doorY = 0;
  };
  struct Line {  // a force field line with its post
    int postX, postY;
    // Listed from the post outward. Normalise reads the first one, so a line without cells must
    // not get into lines_.
    std::vector<int> cells;
  };

  int Code(int i) const { return code_[static_cast<size_t>(i)]; }
  bool Setup(LevelProof& out);
  // The floor height of a cell in the given state; 0 when he cannot stand there.
  int LevelOf(const State& s, int i) const;
  bool Blocked(const State& s, int i) const;
  void Normalise(State& s) const;
  void ApplySwitch(State& s, int sw) const;
  void Enter(State& s, int i) const;
  template <typename Fn>
  void Successors(const State& s, Fn emit) const;
  bool ClearShot(const State& s, int from, int to, int level) const;
  bool StairsAllow(int i, int dir) const;

  Level& L;
  LevelKeys& K;
  LevelGoal goal_;
  // One entry per cell, indexed by Idx: the converted tile code and the floor value.
  std::vector<int> code_, fv_;
  // From a cell to the number of the thing on it, -1 where there is none. The lists of cells below
  // lead the other way.
  std::vector<int> doorOf_, burnOf_, platOf_, keyOf_;
  std::vector<int> doorLift_;  // floors a door sinks by when it opens (1 for a raised door)
  std::vector<int> doorCells_, platCells_, keyCells_, webCells_, switches_;
  std::vector<Line> lines_;
  std::vector<Token> tokens_;
  std::map<int, std::vector<int>> chain_;  // switch cell -> platform indices
  std::vector<int> stripDoors_;            // door index opened by the k-th handout (S, W), -1 none
  std::vector<int> fighters_;              // generator cells of monsters that can be killed
  // Stays -1 when the level has no valid end point, and then the way of waiting for the end is not
  // offered.
  int endPoint_ = -1;
  int start_ = -1;
};

int Prover::LevelOf(const State& s, int i) const {
  const int t = Code(i);
  // A platform is on floor 2 when raised and on floor 1 when lowered, whatever floor value its
  // cell has.
  if (t == ToCode(tileType::Platform)) return (s.up >> platOf_[static_cast<size_t>(i)]) & 1 ? 2 : 1;
  if (t == ToCode(tileType::ForceField)) return fv_[static_cast<size_t>(i)] >= 2 ? 1 : 0;  // once burned
  // An opened door is ground floor, whatever floor it stood on.
  if ((t == ToCode(tileType::Door1) || t == ToCode(tileType::Door2)) &&
      ((s.doors >> doorOf_[static_cast<size_t>(i)]) & 1))
    return fv_[static_cast<size_t>(i)] - doorLift_[static_cast<size_t>(i)];
  return fv_[static_cast<size_t>(i)];
}

// Tells whether the cell stops him and his shots in this state. Walking needs more than this:
// Successors also compares floors.
bool Prover::Blocked(const State& s, int i) const {
  const int t = Code(i);
  if (IsSolid(t)) return true;
  if (t == ToCode(tileType::Door1) || t == ToCode(tileType::Door2))
    return !((s.doors >> doorOf_[static_cast<size_t>(i)]) & 1);
  if (t == ToCode(tileType::Web) || t == ToCode(tileType::ForceField)) {
    // A force field cell that no post's line covers has no number, so nothing can burn it and it
    // stays shut.
    const int b = burnOf_[static_cast<size_t>(i)];
    if (b < 0 || !((s.burned >> b) & 1)) return true;
    // A burned cell still blocks when there is no floor to stand on, as with a force field whose
    // floor value is below 2.
    return LevelOf(s, i) == 0;
  }
  return false;
}

// Both cells must differ and lie in one row or column, otherwise the loop would not arrive at its
// end. The two ends are not tested, which lets a solid post be the target.
bool Prover::ClearShot(const State& s, int from, int to, int level) const {
  // Gives the sign of the distance on each axis. From x 10 to x 13 in one row, dx is 1 and dy 0,
  // so the cells at 11 and 12 are tested.
  const int dx = (Cx(to) > Cx(from)) - (Cx(to) < Cx(from)), dy = (Cy(to) > Cy(from)) - (Cy(to) < Cy(from));
  int x = Cx(from) + dx, y = Cy(from) + dy;
  while (Idx(x, y) != to) {
    const int i = Idx(x, y);
    if (Blocked(s, i) || LevelOf(s, i) != level) return false;
    x += dx, y += dy;
  }
  return true;
}

// Burns what he can shoot from where he stands: burning never closes a way, so he always does.
void Prover::Normalise(State& s) const {
  const int c = s.cell, x = Cx(c), y = Cy(c);
  // Nothing is shot from stairs.
  if (Code(c) == ToCode(tileType::Stairs)) return;
  static constexpr int kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : kDir) {
    for (int r = 1; r <= kShotReach; ++r) {
      const int nx = x + d[0] * r, ny = y + d[1] * r;
      if (!Level::InGrid(nx, ny)) break;
      const int i = Idx(nx, ny);
      const int t = Code(i);
      if (t == ToCode(tileType::Web) && burnOf_[static_cast<size_t>(i)] >= 0 &&
          !((s.burned >> burnOf_[static_cast<size_t>(i)]) & 1) && fv_[static_cast<size_t>(i)] == s.level &&
          ClearShot(s, c, i, s.level))
        s.burned |= uint64_t{1} << burnOf_[static_cast<size_t>(i)];
      // The four post codes follow one another, so a range test finds them. The post must stand on
      // his floor.
      if (t >= ToCode(tileType::Force1) && t <= ToCode(tileType::Force4) && s.level == fv_[static_cast<size_t>(i)] &&
          ClearShot(s, c, i, s.level)) {
        // Burning a post's line sets one bit, the one of its first cell. When two posts face each
        // other along one field, both lines carry the number of the line listed first, so a hit on
        // either post clears the field.
        for (size_t l = 0; l < lines_.size(); ++l)
          if (Idx(lines_[l].postX, lines_[l].postY) == i)
            s.burned |= uint64_t{1} << burnOf_[static_cast<size_t>(lines_[l].cells.front())];
      }
      // Tested after the burning, so a web that has just burned no longer stops the ray. With webs
      // 2 and 3 cells away on his floor and a clear cell before them, both go in one pass.
      if (Blocked(s, i)) break;
    }
  }
}

// Sets the platforms of the switch's chain to one position: Up raises them, Down lowers them.
// Working the same switch again changes nothing, which helps to keep the number of states small.
void Prover::ApplySwitch(State& s, int sw) const {
  auto it = chain_.find(sw);
  if (it == chain_.end()) return;
  const bool raise = Code(sw) == ToCode(tileType::Up);
  const bool riding = Code(s.cell) == ToCode(tileType::Platform);
  for (int p : it->second) {
    if (raise)
      s.up |= uint64_t{1} << p;
    else
      s.up &= ~(uint64_t{1} << p);
  }
  // Someone standing on a platform moves with it, so his floor is read again after the masks have
  // changed.
  if (riding) s.level = static_cast<int8_t>(LevelOf(s, s.cell));
}

// He arrives on cell i: is sent on by a teleporter, works a switch.
void Prover::Enter(State& s, int i) const {
  s.cell = static_cast<int16_t>(i);
  s.level = static_cast<int8_t>(LevelOf(s, i));
  const int t = Code(i);
  if (t == ToCode(tileType::Teleporter)) {
    // Without a partner he stays on the teleporter. The cell he comes out on is not examined for
    // its tile, so a pair linked both ways does not send him back and forth.
    const int tx = K.GetValue(Cx(i), Cy(i), 0), ty = K.GetValue(Cx(i), Cy(i), 1);
    if (tx >= 1 && ty >= 1 && Level::InGrid(tx, ty)) {
      s.cell = static_cast<int16_t>(Idx(tx, ty));
      s.level = static_cast<int8_t>(LevelOf(s, s.cell));
    }
  } else if (t == ToCode(tileType::Down) || t == ToCode(tileType::Up)) {
    ApplySwitch(s, i);
  }
  // Comes last because what he can shoot depends on his final cell, his floor and the platforms.
  Normalise(s);
}

// Whether the stairs at i may be left (or entered from) toward direction dir (0 east, 1 west,
// 2 south, 3 north): toward a neighbour one floor up, or straight away from one.
bool Prover::StairsAllow(int i, int dir) const {
  static constexpr int kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const int ls = fv_[static_cast<size_t>(i)];
  // A neighbour counts as high by its floor value in the grid, not by the state of a platform or
  // door on it.
  auto high = [&](int k) {
    const int nx = Cx(i) + kDir[k][0], ny = Cy(i) + kDir[k][1];
    return Level::InGrid(nx, ny) && fv_[static_cast<size_t>(Idx(nx, ny))] == ls + 1 && !IsSolid(Code(Idx(nx, ny)));
  };
  // Flipping the lowest bit turns a direction round: 0 and 1 swap, as do 2 and 3. Stairs on floor
  // 1 with floor 2 to the east allow east and west; north and south fail unless a floor 2 lies
  // there too.
  return high(dir) || high(dir ^ 1);
}

// Emits the states one action away, with their cost: 1 for a step, 0 for what he does on the spot,
// kWaitForEnd for the end of the level. The order of the tests matters: closed doors come before
// Blocked, which would reject them, and key cells come before the floor rules for walking.
template <typename Fn>
void Prover::Successors(const State& s, Fn emit) const {
  const int c = s.cell, x = Cx(c), y = Cy(c);
  const bool onStairs = Code(c) == ToCode(tileType::Stairs);
  static constexpr int kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : kDir) {
    const int nx = x + d[0], ny = y + d[1];
    if (!Level::InGrid(nx, ny)) continue;
    const int n = Idx(nx, ny);
    const int t = Code(n);
    if ((t == ToCode(tileType::Door1) || t == ToCode(tileType::Door2)) &&
        !((s.doors >> doorOf_[static_cast<size_t>(n)]) & 1)) {
      // The door opens for the key linked to it, from the door's own floor.
      if (s.carried < 0 || fv_[static_cast<size_t>(n)] != s.level) continue;
      const Token& k = tokens_[static_cast<size_t>(s.carried)];
      // Another door's key does not open this one; he keeps it and the way stays shut.
      if (k.doorX != nx || k.doorY != ny) continue;
      State o = s;
      o.doors |= uint64_t{1} << doorOf_[static_cast<size_t>(n)];
      // The key is used up. Its token is then neither carried nor in a key cell, so it cannot open
      // anything again.
      o.carried = -1;
      if (doorLift_[static_cast<size_t>(n)] > 0) {
        // A raised door sinks to the ground: he stays on the floor he opened it from.
        Normalise(o);
        emit(o, 0);
        continue;
      }
      // A door on the ground is opened and entered in one action, so the door bit has to be set
      // before Enter reads the floor.
      Enter(o, n);
      emit(o, 1);
      continue;
    }
    if (Blocked(s, n)) continue;
    if (keyOf_[static_cast<size_t>(n)] >= 0) {
      // A key rests on a plinth: he takes it (and leaves the one he carries) by stepping up to
      // it, from its own floor, and stays where he is.
      if (fv_[static_cast<size_t>(n)] != s.level && !onStairs) continue;
      State o = s;
      // With token 2 in hand and token 5 on the plinth, he leaves with 5 and 2 lies there. With
      // empty hands the plinth becomes -1, and at an empty plinth the same swap puts his key down.
      std::swap(o.carried, o.tokens[static_cast<size_t>(keyOf_[static_cast<size_t>(n)])]);
      Normalise(o);
      emit(o, 0);
      continue;
    }
    // The floor of the target in the present state, so a raised platform counts as floor 2 here.
    const int ln = LevelOf(s, n);
    if (ln <= 0) continue;
    // Stairs turn toward their higher side: they are walked along that line only.
    const int dir = static_cast<int>(&d - &kDir[0]);
    if (onStairs && !StairsAllow(c, dir)) continue;
    if (t == ToCode(tileType::Stairs) && !StairsAllow(n, dir ^ 1)) continue;
    // Stairs carry the lower of the two floors they join. Stairs on floor 1 are entered from floor
    // 1 or 2 and left to 1 or 2, which is how he changes floors; from stairs to stairs the values
    // must match. Elsewhere both cells must be on one floor.
    bool ok;
    if (t == ToCode(tileType::Stairs))
      ok = onStairs ? ln == fv_[static_cast<size_t>(c)] : (s.level == ln || s.level == ln + 1);
    else if (onStairs)
      ok = ln == s.level || ln == s.level + 1;
    else
      ok = ln == s.level;
    // A raised door that has sunk is a pit he steps down into from the floor it stood on.
    if (!ok && doorLift_[static_cast<size_t>(n)] > 0 && s.level == fv_[static_cast<size_t>(n)]) ok = true;
    if (!ok) continue;
    State o = s;
    Enter(o, n);
    emit(o, 1);
  }
  // A lever answers from the cells around it, on its own floor.
  for (int sw : switches_) {
    const int sx = Cx(sw), sy = Cy(sw);
    // The lever's reach is the 3 × 3 block around him, diagonals included.
    if (std::abs(sx - x) > 1 || std::abs(sy - y) > 1) continue;
    // The floor is not compared for a switch he stands on.
    if (sw != c && fv_[static_cast<size_t>(sw)] != s.level) continue;
    State o = s;
    ApplySwitch(o, sw);
    Normalise(o);
    emit(o, 0);
  }
  // Keys handed out over time ("S") or for kills ("W"): the door of the k-th opens, and the
  // key he carried stays behind in the handout's cell.
  if (s.stage < static_cast<int>(stripDoors_.size())) {
    // Time is not part of a state, so an S level may hand out its next key at whatever moment
    // suits the route.
    bool can = goal_.type == 'S';
    if (goal_.type == 'W' && goal_.kills)
      for (int f : fighters_)
        if (std::abs(Cx(f) - x) <= kFightReach && std::abs(Cy(f) - y) <= kFightReach) can = true;
    if (can) {
      State o = s;
      // A handout without a door still moves the stage on and empties his hand, so the later ones
      // keep their order.
      const int door = stripDoors_[static_cast<size_t>(s.stage)];
      if (door >= 0) o.doors |= uint64_t{1} << door;
      o.carried = -1;
      ++o.stage;
      Normalise(o);
      emit(o, 0);
    }
  }
  // Levels that end by themselves send him to the end point once.
  const bool ends = goal_.type == 'P' || goal_.type == 'S' || goal_.type == 'G' || goal_.type == 'B';
  if (ends && !s.ended && endPoint_ >= 0) {
    // He is put on the end point without Enter, so a switch or teleporter there does not act on
    // arrival.
    State o = s;
    o.ended = 1;
    o.cell = static_cast<int16_t>(endPoint_);
    o.level = static_cast<int8_t>(LevelOf(o, endPoint_));
    Normalise(o);
    emit(o, kWaitForEnd);
  }
}

// Returns false, with an error noted, when there is no start or when something exceeds the limits
// of a State. The grid is copied first, then things are numbered in reading order, and links are
// followed last because they refer to those numbers.
bool Prover::Setup(LevelProof& out) {
  const size_t N = static_cast<size_t>(Level::Columns * Level::Rows);
  code_.assign(N, 0), fv_.assign(N, 0);
  doorOf_.assign(N, -1), burnOf_.assign(N, -1), platOf_.assign(N, -1), keyOf_.assign(N, -1);
  doorLift_.assign(N, 0);
  for (int y = 0; y < Level::Rows; ++y) {
    for (int x = 0; x < Level::Columns; ++x) {
      const int i = Idx(x, y);
      code_[static_cast<size_t>(i)] = L.GetConvertedValue(x, y);
      fv_[static_cast<size_t>(i)] = L.GetFloorValue2(x, y);
    }
  }
  if (!L.startPosition) {
    out.errors.push_back("no start");
    return false;
  }
  // The start is given in pixels with 32 to a cell: (112, 208) becomes cell (3, 6).
  start_ = Idx(static_cast<int>(L.startPosition->x) / 32, static_cast<int>(L.startPosition->y) / 32);
  // Numbered things.
  for (int y = 0; y < Level::Rows; ++y) {
    for (int x = 0; x < Level::Columns; ++x) {
      const int i = Idx(x, y);
      const int t = Code(i);
      if (t == ToCode(tileType::Door1) || t == ToCode(tileType::Door2)) {
        // The floors above the ground: a door with floor value 2 sinks by 1, one with 1 or 0 does
        // not sink.
        doorLift_[static_cast<size_t>(i)] = std::max(0, L.GetFloorValue(x, y) - 1);
        doorOf_[static_cast<size_t>(i)] = static_cast<int>(doorCells_.size());
        doorCells_.push_back(i);
      } else if (t == ToCode(tileType::Platform)) {
        platOf_[static_cast<size_t>(i)] = static_cast<int>(platCells_.size());
        platCells_.push_back(i);
      } else if ((t == ToCode(tileType::Key1) || t == ToCode(tileType::Key2)) && y > 4) {
        // Keys in rows 0 to 4 get no number and cannot be picked up; the handouts further down are
        // read from rows 1 and 3.
        keyOf_[static_cast<size_t>(i)] = static_cast<int>(keyCells_.size());
        keyCells_.push_back(i);
        // Pushed in step with keyCells_, so token k and key cell k share a number and the start
        // state can put k in cell k.
        tokens_.push_back({K.GetValue(x, y, 0), K.GetValue(x, y, 1)});
      } else if (t == ToCode(tileType::Web)) {
        webCells_.push_back(i);
      } else if (t == ToCode(tileType::Down) || t == ToCode(tileType::Up)) {
        switches_.push_back(i);
      }
    }
  }
  // Force field lines, from their posts.
  static constexpr int kPost[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};  // > < ' .
  for (int y = 0; y < Level::Rows; ++y) {
    for (int x = 0; x < Level::Columns; ++x) {
      const int t = Code(Idx(x, y));
      if (t < ToCode(tileType::Force1) || t > ToCode(tileType::Force4)) continue;
      // The table follows the order of the post codes, so Force1 looks east, Force2 west, Force3
      // north and Force4 south.
      const auto& d = kPost[t - ToCode(tileType::Force1)];
      Line line{x, y, {}};
      // The line ends at the first cell that is not a force field or at the edge of the grid.
      for (int nx = x + d[0], ny = y + d[1]; Level::InGrid(nx, ny) && Code(Idx(nx, ny)) == ToCode(tileType::ForceField);
           nx += d[0], ny += d[1])
        line.cells.push_back(Idx(nx, ny));
      // Such a post is noted as a finding, not as an error, and its line is dropped.
      if (line.cells.empty()) {
        out.found.push_back("force post at " + Cell(x, y) + " has no force field on its side");
        continue;
      }
      lines_.push_back(std::move(line));
    }
  }
  // Webs and lines share one sequence: with three webs, the webs get bits 0 to 2 and the first
  // line gets bit 3.
  int bits = 0;
  for (int w : webCells_) burnOf_[static_cast<size_t>(w)] = bits++;
  for (const Line& l : lines_) {
    // A cell already numbered by an earlier line keeps that number. The later line still uses up
    // one of its own, which counts toward the limit of 64.
    for (int c : l.cells)
      if (burnOf_[static_cast<size_t>(c)] < 0) burnOf_[static_cast<size_t>(c)] = bits;
    ++bits;
  }
  // Has to be checked before the search, whose shifts and token slots rely on these limits.
  if (bits > kMaxBits || static_cast<int>(doorCells_.size()) > kMaxBits ||
      static_cast<int>(platCells_.size()) > kMaxBits || static_cast<int>(keyCells_.size()) > kMaxKeys) {
    out.errors.push_back("too many webs and force fields (" + std::to_string(bits) + "), doors (" +
                         std::to_string(doorCells_.size()) + "), platforms (" + std::to_string(platCells_.size()) +
                         ") or keys (" + std::to_string(keyCells_.size()) + ") for the checker: at most 64, 64, 64, " +
                         std::to_string(kMaxKeys));
    return false;
  }
  // Switch chains: the platform the switch points at, then each platform's predecessor.
  for (int sw : switches_) {
    std::vector<int> chain;
    int px = K.GetValue(Cx(sw), Cy(sw), 0), py = K.GetValue(Cx(sw), Cy(sw), 1);
    std::set<int> seen;
    // Remembers the cells passed, so a ring of links ends: a switch to A, A to B and B back to A
    // gives A and B. A cell that is no platform is followed further but not added.
    while (px >= 1 && py >= 1 && Level::InGrid(px, py) && seen.insert(Idx(px, py)).second) {
      const int p = Idx(px, py);
      if (platOf_[static_cast<size_t>(p)] >= 0) chain.push_back(platOf_[static_cast<size_t>(p)]);
      const int nx = K.GetValue(px, py, 0), ny = K.GetValue(px, py, 1);
      px = nx, py = ny;
    }
    chain_[sw] = chain;
  }
  // The level's end point, and the handouts of the control strip.
  const int ex = K.GetValue(0, 1, 0), ey = K.GetValue(0, 1, 1);
  // The link of cell (0, 1) names the end point; a 0 in either slot means there is none.
  if (ex >= 1 && ey >= 1 && Level::InGrid(ex, ey)) endPoint_ = Idx(ex, ey);
  const int stripRow = goal_.type == 'W' ? 1 : goal_.type == 'S' ? 3 : -1;
  if (stripRow > 0) {
    // An S level has at most three handouts, a W level up to a whole row. The first cell without a
    // Key1 or Key2 ends the list.
    const int handouts = goal_.type == 'S' ? 3 : Level::Columns;
    for (int k = 0; k < handouts; ++k) {
      const int t = L.GetConvertedValue(k, stripRow);
      if (t != ToCode(tileType::Key1) && t != ToCode(tileType::Key2)) break;
      const int dx = K.GetValue(k, stripRow, 0), dy = K.GetValue(k, stripRow, 1);
      // A handout linked to something other than a door is kept as -1, so the position in the list
      // stays the number of the handout.
      const int door = Level::InGrid(dx, dy) ? doorOf_[static_cast<size_t>(Idx(dx, dy))] : -1;
      stripDoors_.push_back(door);
    }
  }
  // Ball generators are left out and give no kills.
  for (const SpawnRecord& m : L.spawns)
    if (m.kind != MobKind::Ball) fighters_.push_back(Idx(m.x, m.y));
  return true;
}

// Works in stages that build on one another: explore the states, find the cheapest ways, find the
// states that still lead to an exit, write down the route, then judge the goal. It returns early
// when Setup fails, the search grows too large or no exit is reached.
LevelProof Prover::Run() {
  LevelProof out;
  if (!Setup(out)) return out;

  State s0;
  s0.tokens.fill(-1);
  for (size_t k = 0; k < keyCells_.size(); ++k) s0.tokens[k] = static_cast<int8_t>(k);
  // Platforms whose cell is on floor 2 or higher begin raised. This has to be set before the floor
  // of the start is read.
  for (size_t p = 0; p < platCells_.size(); ++p)
    if (fv_[static_cast<size_t>(platCells_[p])] >= 2) s0.up |= uint64_t{1} << p;
  s0.cell = static_cast<int16_t>(start_);
  s0.level = static_cast<int8_t>(LevelOf(s0, start_));
  // He may already have something to shoot from the start cell, and states are compared after
  // burning.
  Normalise(s0);

  const int nKeys = static_cast<int>(keyCells_.size());
  std::vector<State> states{s0};
  // From a state's key to its place in the list; this is how a situation met again is recognised.
  std::unordered_map<std::string, int> index{{s0.Key(nKeys), 0}};
  struct Edge {
    int from, to, cost;
  };
  std::vector<Edge> edges;
  // The list is also the queue: new states are added at its end while the loop runs, so the size
  // is read afresh on each turn.
  for (size_t q = 0; q < states.size(); ++q) {
    if (states.size() > kMaxStates) {
      out.errors.push_back("the level has too many ways to be searched (more than " + std::to_string(kMaxStates) +
                           " states)");
      return out;
    }
    // A copy is needed, because adding a state can move the vector's storage while Successors is
    // still reading from it.
    const State cur = states[q];
    Successors(cur, [&](const State& n, int cost) {
      // The number offered is the place a new state will take in the list, so the push must follow
      // before another state is looked up.
      auto [it, fresh] = index.try_emplace(n.Key(nKeys), static_cast<int>(states.size()));
      if (fresh) states.push_back(n);
      // Ways to known states are recorded as well; the cheapest way and the search back from the
      // exits need them.
      edges.push_back({static_cast<int>(q), it->second, cost});
    });
  }
  out.states = states.size();
  // The cheapest way to every state (cells walked; levers and handouts cost nothing).
  std::vector<std::vector<std::pair<int, int>>> out_(states.size());
  for (const Edge& e : edges) out_[static_cast<size_t>(e.from)].push_back({e.to, e.cost});
  std::vector<int> dist(states.size(), std::numeric_limits<int>::max()), parent(states.size(), -1);
  std::vector<int> walked(states.size(), 0);
  {
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
    dist[0] = 0;
    pq.push({0, 0});
    while (!pq.empty()) {
      const auto [d, a] = pq.top();
      pq.pop();
      // Skips a queue entry that a cheaper way has overtaken since it was pushed.
      if (d != dist[static_cast<size_t>(a)]) continue;
      for (const auto& [b, c] : out_[static_cast<size_t>(a)]) {
        if (d + c >= dist[static_cast<size_t>(b)]) continue;
        dist[static_cast<size_t>(b)] = d + c;
        parent[static_cast<size_t>(b)] = a;
        // Counts steps apart from cost, so waiting for the end adds 100000 to the cost but nothing
        // to the length of the route.
        walked[static_cast<size_t>(b)] = walked[static_cast<size_t>(a)] + (c == 1 ? 1 : 0);
        pq.push({d + c, b});
      }
    }
  }

  // Exits reached, and the states from which an exit can still be reached.
  const int S = static_cast<int>(states.size());
  std::vector<std::vector<int>> back(static_cast<size_t>(S)), fwd(static_cast<size_t>(S));
  for (const Edge& e : edges)
    back[static_cast<size_t>(e.to)].push_back(e.from), fwd[static_cast<size_t>(e.from)].push_back(e.to);
  std::vector<char> good(static_cast<size_t>(S), 0);
  std::deque<int> todo;
  int bestExit = -1;
  for (int i = 0; i < S; ++i) {
    // Exit states are the seeds of the backward search. On equal cost the state found first is
    // kept as the best exit.
    if (Code(states[static_cast<size_t>(i)].cell) == ToCode(tileType::Exit)) {
      good[static_cast<size_t>(i)] = 1, todo.push_back(i);
      if (bestExit < 0 || dist[static_cast<size_t>(i)] < dist[static_cast<size_t>(bestExit)]) bestExit = i;
    }
  }
  // Spreads against the direction of the edges. What stays unmarked are states he can get into but
  // not finish from.
  while (!todo.empty()) {
    const int b = todo.front();
    todo.pop_front();
    for (int a : back[static_cast<size_t>(b)])
      if (!good[static_cast<size_t>(a)]) good[static_cast<size_t>(a)] = 1, todo.push_back(a);
  }
  std::set<int> cellsSeen, cellsGood;
  for (int i = 0; i < S; ++i) {
    cellsSeen.insert(states[static_cast<size_t>(i)].cell);
    // One good state is enough to make a cell good: he may also be able to stand there in a state
    // that leads nowhere.
    if (good[static_cast<size_t>(i)]) cellsGood.insert(states[static_cast<size_t>(i)].cell);
  }
  out.found.push_back(std::to_string(cellsSeen.size()) + " cells walkable, " + std::to_string(S) + " states searched");

  std::vector<int> exits;
  for (int i = 0; i < Level::Columns * Level::Rows; ++i)
    if (Code(i) == ToCode(tileType::Exit)) exits.push_back(i);
  if (bestExit < 0) {
    std::string where = exits.empty() ? "the level has no exit" : "the exit at " + Cell(Cx(exits[0]), Cy(exits[0]));
    // The walked cell nearest to the exit says where the way stops.
    int nearest = -1, nd = std::numeric_limits<int>::max();
    // Distance here is the sum of both axes, without regard to walls; on a tie the cell with the
    // lower index is kept. Without an exit no cell is named.
    for (int c : cellsSeen) {
      for (int e : exits) {
        const int d = std::abs(Cx(c) - Cx(e)) + std::abs(Cy(c) - Cy(e));
        if (d < nd) nd = d, nearest = c;
      }
    }
    out.errors.push_back(where + " cannot be reached from the start at " + Cell(Cx(start_), Cy(start_)) +
                         (nearest >= 0 ? "; the way stops at " + Cell(Cx(nearest), Cy(nearest)) : std::string()));
    return out;
  }
  out.exitReached = true;
  // Follows the parents back to the start state, whose parent is -1. Actions on the spot leave the
  // cell unchanged, so repeats are merged.
  for (int i = bestExit; i >= 0; i = parent[static_cast<size_t>(i)]) {
    const State& st = states[static_cast<size_t>(i)];
    if (out.route.empty() || out.route.back() != std::make_pair(Cx(st.cell), Cy(st.cell)))
      out.route.push_back({Cx(st.cell), Cy(st.cell)});
  }
  std::reverse(out.route.begin(), out.route.end());
  out.routeLength = walked[static_cast<size_t>(bestExit)];
  {
    std::vector<int> chain;
    for (int i = bestExit; i >= 0; i = parent[static_cast<size_t>(i)]) chain.push_back(i);
    std::reverse(chain.begin(), chain.end());
    const State& first = states[static_cast<size_t>(chain.front())];
    out.steps.push_back({RouteStep::Kind::Walk, Cx(first.cell), Cy(first.cell), first.level, 0, 0});
    // The edges do not record what was done, so the action is worked out from what differs between
    // two states in a row.
    for (size_t k = 1; k < chain.size(); ++k) {
      const State& a = states[static_cast<size_t>(chain[k - 1])];
      const State& b = states[static_cast<size_t>(chain[k])];
      RouteStep step{RouteStep::Kind::Walk, Cx(b.cell), Cy(b.cell), b.level, 0, 0};
      const int dx = std::abs(Cx(a.cell) - Cx(b.cell)), dy = std::abs(Cy(a.cell) - Cy(b.cell));
      // The order of these tests matters. A handout can also open a door and empty his hand, and
      // opening a door also empties his hand, so the wider change is tested first.
      if (b.ended != a.ended) {
        step.kind = RouteStep::Kind::EndPoint;
      } else if (b.stage != a.stage) {
        step.kind = RouteStep::Kind::Handout;
        // Holds the number of the handout, counted from 1, and not a column.
        step.viaX = b.stage;
      } else if (a.cell == b.cell && a.doors != b.doors) {
        // Only raised doors come here. A ground door is entered as it opens, so the cell changes
        // and the step stays a Walk.
        step.kind = RouteStep::Kind::OpenDoor;
        for (size_t k = 0; k < doorCells_.size(); ++k)
          if (((a.doors ^ b.doors) >> k) & 1) step.viaX = Cx(doorCells_[k]), step.viaY = Cy(doorCells_[k]);
      } else if (a.cell == b.cell && a.carried != b.carried) {
        step.kind = RouteStep::Kind::TakeKey;
        static constexpr int kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : kDir) {
          const int nx = Cx(a.cell) + d[0], ny = Cy(a.cell) + d[1];
          if (!Level::InGrid(nx, ny) || keyOf_[static_cast<size_t>(Idx(nx, ny))] < 0) continue;
          const size_t k = static_cast<size_t>(keyOf_[static_cast<size_t>(Idx(nx, ny))]);
          // The plinth is the neighbour whose token changed, since a swap alters one key cell.
          if (a.tokens[k] != b.tokens[k]) {
            step.viaX = nx, step.viaY = ny;
            break;
          }
        }
      } else if (a.cell == b.cell) {
        step.kind = RouteStep::Kind::Lever;
        // Tries the switches around him on a copy and takes the first that gives the platform mask
        // of the next state.
        for (int sw : switches_) {
          if (std::abs(Cx(sw) - Cx(a.cell)) > 1 || std::abs(Cy(sw) - Cy(a.cell)) > 1) continue;
          State t = a;
          ApplySwitch(t, sw);
          Normalise(t);
          if (t.up == b.up) {
            step.viaX = Cx(sw), step.viaY = Cy(sw);
            break;
          }
        }
      } else if (dx + dy != 1) {
        // Through a teleporter beside him: the one whose partner he came out of.
        step.kind = RouteStep::Kind::Teleport;
        static constexpr int kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : kDir) {
          const int nx = Cx(a.cell) + d[0], ny = Cy(a.cell) + d[1];
          if (!Level::InGrid(nx, ny) || Code(Idx(nx, ny)) != ToCode(tileType::Teleporter)) continue;
          // Several teleporters may lie beside him, so the link has to match the cell he came out
          // on.
          if (K.GetValue(nx, ny, 0) == Cx(b.cell) && K.GetValue(nx, ny, 1) == Cy(b.cell)) {
            step.viaX = nx, step.viaY = ny;
            break;
          }
        }
      }
      out.steps.push_back(step);
    }
  }

  // What can be taken on a way that still ends at the exit.
  auto countGood = [&](tileType kind, std::vector<int>* missing) {
    int n = 0;
    for (int i = 0; i < Level::Columns * Level::Rows; ++i) {
      if (Code(i) != ToCode(kind)) continue;
      // Things are counted one by one: each can be taken on some way to the exit, but not
      // necessarily all on the same way.
      if (cellsGood.count(i))
        ++n;
      else if (missing)
        missing->push_back(i);
    }
    return n;
  };
  auto list = [&](const std::vector<int>& cells) {
    std::string s;
    // Names at most six cells to keep the messages short.
    for (size_t k = 0; k < cells.size() && k < 6; ++k) s += (k ? ", " : "") + Cell(Cx(cells[k]), Cy(cells[k]));
    if (cells.size() > 6) s += ", ...";
    return s;
  };
  int totalStars = 0, totalGold = 0, totalBoss = 0;
  for (int i = 0; i < Level::Columns * Level::Rows; ++i) {
    totalStars += Code(i) == ToCode(tileType::Star);
    totalGold += Code(i) == ToCode(tileType::Gold);
    totalBoss += Code(i) == ToCode(tileType::Ghost) || Code(i) == ToCode(tileType::Boss);
  }
  std::vector<int> starsMissing, goldMissing;
  const int stars = countGood(tileType::Star, &starsMissing);
  const int gold = countGood(tileType::Gold, &goldMissing);
  // One plus the Bottle3 cells on a way to the exit, capped at 4: two give 3, five give 4.
  const int strength = std::min(4, 1 + countGood(tileType::Bottle3, nullptr));
  out.found.push_back("route " + std::to_string(out.routeLength) + " cells, about " +
                      std::to_string(static_cast<int>(RouteSeconds(out.routeLength))) + " s at walking speed");
  out.found.push_back("stars " + std::to_string(stars) + " of " + std::to_string(totalStars) + ", gold " +
                      std::to_string(gold) + " of " + std::to_string(totalGold) + " on a way to the exit");

  // The walk that takes the nearest of the wanted cells one after another: an upper bound of
  // the time the goal needs. It passes over a cell from which the rest can no longer all be had
  // (a drop that does not lead back) while another one keeps them in reach.
  auto reachesAll = [&](int from, const std::set<int>& cells) {
    // Floods forward from one state and stops as soon as the wanted cells have all been seen.
    std::set<int> missing = cells;
    std::vector<char> seen(static_cast<size_t>(S), 0);
    std::deque<int> bfs{from};
    seen[static_cast<size_t>(from)] = 1;
    while (!bfs.empty() && !missing.empty()) {
      const int a = bfs.front();
      bfs.pop_front();
      missing.erase(states[static_cast<size_t>(a)].cell);
      for (int b : fwd[static_cast<size_t>(a)])
        if (!seen[static_cast<size_t>(b)]) seen[static_cast<size_t>(b)] = 1, bfs.push_back(b);
    }
    return missing.empty();
  };
  // Returns the cells walked to take count of the wanted ones, or -1 when the walk gets stuck.
  // Each leg goes on from the state reached, not just from its cell, so opened doors and burned
  // webs stay that way.
  auto greedyWalk = [&](const std::set<int>& wanted, int count) {
    std::set<int> left = wanted;
    int at = 0, walked = 0;
    for (int k = 0; k < count; ++k) {
      std::vector<int> d(static_cast<size_t>(S), -1);
      std::deque<int> bfs{at};
      d[static_cast<size_t>(at)] = 0;
      int hit = -1, first = -1;
      while (!bfs.empty() && hit < 0) {
        const int a = bfs.front();
        bfs.pop_front();
        const int cell = states[static_cast<size_t>(a)].cell;
        if (left.count(cell)) {
          if (first < 0) first = a;
          std::set<int> rest = left;
          rest.erase(cell);
          // The last one needs no look ahead, as nothing has to stay in reach after it.
          if (k + 1 == count || reachesAll(a, rest)) {
            hit = a;
            break;
          }
        }
        for (int b : fwd[static_cast<size_t>(a)]) {
          if (d[static_cast<size_t>(b)] >= 0) continue;
          const bool moved = states[static_cast<size_t>(b)].cell != states[static_cast<size_t>(a)].cell;
          d[static_cast<size_t>(b)] = d[static_cast<size_t>(a)] + (moved ? 1 : 0);
          // Changes on the spot are free and go to the front of the queue, so they are handled
          // before the next step outward.
          if (moved)
            bfs.push_back(b);
          else
            bfs.push_front(b);
        }
      }
      // When no choice keeps the rest in reach, the first one found is taken and the walk goes on
      // with what is left.
      if (hit < 0) hit = first;
      if (hit < 0) return -1;
      walked += d[static_cast<size_t>(hit)];
      left.erase(states[static_cast<size_t>(hit)].cell);
      at = hit;
    }
    return walked;
  };
  // The smallest count that the rounding turns into 3 stars. Of 10, eight give 2.4 and round to 2,
  // nine give 2.7 and round to 3, so 9 are enough. Of 6, five give 2.5, which rounds to the even
  // 2, so all 6 are needed.
  auto needed = [](int total, int want3) {
    for (int n = 0; n <= total; ++n)
      if (Near(3.0f / static_cast<float>(want3) * static_cast<float>(n)) >= 3) return n;
    return total + 1;
  };
  const std::string typeText = std::string(1, goal_.type) + std::to_string(goal_.target);
  switch (goal_.type) {
    case 'X': {
      const int want = goal_.target <= 0 ? 0 : needed(goal_.target, goal_.target);
      // With target 10, four stars taken give 1.2 and so 1 star. More than the target still gives
      // 3.
      out.stars = goal_.target <= 0 ? 0 : std::min(3, Near(3.0f / static_cast<float>(goal_.target) * stars));
      if (goal_.target <= 0)
        out.errors.push_back("type " + typeText + " has no target: no stars can be earned");
      else if (stars < want)
        out.errors.push_back("type " + typeText + " wants " + std::to_string(want) + " stars, but only " +
                             std::to_string(stars) + " can be taken on a way to the exit" +
                             (starsMissing.empty() ? std::string() : " (not the stars at " + list(starsMissing) + ")"));
      break;
    }
    case 'N':
    case 'G': {
      // Tested first, because the formulas below divide by the amount of gold.
      if (totalGold == 0) {
        out.errors.push_back("type " + typeText + " counts gold, but the level has none");
        break;
      }
      const int want = needed(totalGold, totalGold);
      out.stars = std::min(3, Near(3.0f / static_cast<float>(totalGold) * static_cast<float>(gold)));
      if (gold < want) {
        out.errors.push_back("type " + typeText + " wants " + std::to_string(want) + " of the " +
                             std::to_string(totalGold) + " gold, but only " + std::to_string(gold) +
                             " can be taken on a way to the exit (not the gold at " + list(goldMissing) + ")");
        break;
      }
      // Type N has no time limit, so the walk is worked out for G only.
      if (goal_.type == 'G') {
        std::set<int> wanted;
        for (int i = 0; i < Level::Columns * Level::Rows; ++i)
          if (Code(i) == ToCode(tileType::Gold) && cellsGood.count(i)) wanted.insert(i);
        const int walk = greedyWalk(wanted, want);
        const double t = RouteSeconds(walk);
        out.found.push_back("taking " + std::to_string(want) + " gold walks " + std::to_string(walk) +
                            " cells, about " + std::to_string(static_cast<int>(t)) + " s");
        if (walk < 0) {
          out.stars = 0;
          out.errors.push_back("no walk takes " + std::to_string(want) + " gold one after another");
        } else if (t >= goal_.target) {
          out.stars = 0;
          out.errors.push_back("the time limit of " + std::to_string(goal_.target) + " s is too short: taking " +
                               std::to_string(want) + " gold takes about " + std::to_string(static_cast<int>(t)) +
                               " s at walking speed");
        }
      }
      break;
    }
    case 'B': {
      std::set<int> wanted;
      std::vector<int> cells;
      for (const SpawnRecord& m : L.spawns) {
        if (m.kind != MobKind::Boss) continue;
        cells.push_back(Idx(m.x, m.y));
        // The cells next to the boss count too, since he need not stand on the generator itself.
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (Level::InGrid(m.x + dx, m.y + dy) && cellsGood.count(Idx(m.x + dx, m.y + dy)))
              wanted.insert(Idx(m.x + dx, m.y + dy));
      }
      if (totalBoss == 0 || cells.empty()) {
        out.errors.push_back("type " + typeText + " counts damage to bosses, but the level has no boss \"j\"");
        break;
      }
      if (static_cast<int>(cells.size()) < totalBoss) {
        out.errors.push_back("type " + typeText + " counts " + std::to_string(totalBoss) + " boss cells but only " +
                             std::to_string(cells.size()) +
                             " of them make a boss: a boss tile \"£\" counts and spawns nothing");
        break;
      }
      // He walks up to each boss (it comes to meet him) and shoots it down: 200 life, a shot
      // every 31 ticks doing the fire power (raised by the potions on the way, at most 4).
      const int walk = greedyWalk(wanted, 1);
      // With fire power 3 a boss takes 67 shots, as 200 / 3 is rounded up. That is 67 × 31 = 2077
      // ticks, and dividing by 50 gives about 41.5 s.
      const double shots = std::ceil(200.0 / strength) * static_cast<double>(cells.size());
      // A failed walk comes back as -1 and is counted as 0 here; it is reported further down.
      const double t = RouteSeconds(std::max(walk, 0)) + shots * 31.0 / 50.0;
      out.found.push_back("the bosses fall after about " + std::to_string(static_cast<int>(t)) + " s with fire power " +
                          std::to_string(strength));
      out.stars = 3;
      if (walk < 0) {
        out.stars = 0;
        out.errors.push_back("no boss of type " + typeText + " can be reached on a way to the exit (boss at " +
                             list(cells) + ")");
      } else if (t >= goal_.target) {
        out.stars = 0;
        out.errors.push_back("the time limit of " + std::to_string(goal_.target) +
                             " s is too short: the bosses take about " + std::to_string(static_cast<int>(t)) + " s");
      }
      break;
    }
    case 'P':
      // Depends on the level having stars at all, not on how many lie on a way to the exit.
      out.stars = totalStars > 0 ? 3 : 0;
      if (totalStars == 0)
        out.errors.push_back("type " + typeText + " gives its stars for the stars it keeps, but the level has none");
      break;
    case 'S':
      out.stars = 3;
      out.found.push_back("3 stars for leaving with 34 life points or more");
      break;
    case 'T': {
      const int T = goal_.target;
      // Whole-number division: a target of 100 gives 50 + 16 = 66. A route under 66 s earns 3
      // stars, one under 100 s earns 1, and a slower one none.
      const double limit = T / 2 + T / 6;  // the race gives 3 stars until then
      const double t = RouteSeconds(out.routeLength);
      out.stars = t < limit ? 3 : t < T ? 1 : 0;
      if (t >= limit)
        out.errors.push_back("the time limit of " + typeText + " is too short: the shortest route of " +
                             std::to_string(out.routeLength) + " cells takes about " +
                             std::to_string(static_cast<int>(t)) + " s at walking speed, and 3 stars need the exit " +
                             "before " + std::to_string(static_cast<int>(limit)) + " s");
      break;
    }
    case 'W':
      out.stars = 0;
      out.found.push_back("type W earns no stars; " + std::to_string(stripDoors_.size()) +
                          " keys handed out for kills");
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

// Reads one type letter followed by a decimal number: "T90" gives type T and target 90. An empty
// text or an unknown letter returns the default goal, and a letter without a number gets target 0.
// What follows the number is ignored.
LevelGoal ParseLevelGoal(const std::string& text) {
  LevelGoal g;
  if (text.empty() || std::string("TSPXNGBW").find(text[0]) == std::string::npos) return g;
  g.type = text[0];
  char* end = nullptr;
  const long v = std::strtol(text.c_str() + 1, &end, 10);
  g.target = end == text.c_str() + 1 ? 0 : static_cast<int>(v);
  return g;
}

// Adds 0.625 s per cell to a fixed 2 s: 40 cells take 25 + 2 = 27 s.
double RouteSeconds(int cells) { return cells / 2.0 * 1.25 + 2.0; }

// Makes a new prover for each call, so nothing carries over between proofs. The colours play no
// part in the result.
LevelProof ProveLevel(Level& level, LevelKeys& keys, LevelColour& /*colour*/, const LevelGoal& goal) {
  Prover p(level, keys, goal);
  return p.Run();
}
