/*
 * Checks the ten-slot high score table through the player preferences it is kept in. A test
 * usually writes raw slots with the fixture's Store, runs the table code on them, then reads the
 * slots back with Table and compares whole lists. The preferences are shared by the whole process,
 * so each test relies on the fixture's reset for an empty start, and loops over cases clear them
 * again themselves. Objects such as HighScore hold a text copy of the table, which is checked
 * separately from what is stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "frontend/HighScore.h"
#include "game/GameStatics.h"

// GCC 12 at -O3 takes the table of cases below, whose entries each hold strings, for a read of
// uninitialised memory; it is not one (the sanitizer build runs the same table clean).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

struct Slot {
  std::string name;
  int score;
  friend bool operator==(const Slot&, const Slot&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Slot's namespace;
// without it a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& os, const Slot& s) { return os << "(" << s.name << ", " << s.score << ")"; }

class HighScoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameStatics(); }
  void TearDown() override { ResetGameStatics(); }

  // Writes the preference keys directly, so the starting table does not depend on the code under
  // test; slot 0 becomes "0HScore", "0HScoreName" and "0HScoreDifficulty". Slots beyond the list
  // are left as they were, not cleared.
  static void Store(const std::vector<Slot>& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
      ck::PlayerPrefs().SetInt(std::to_string(i) + "HScore", slots[i].score);
      ck::PlayerPrefs().SetString(std::to_string(i) + "HScoreName", slots[i].name);
      ck::PlayerPrefs().SetInt(std::to_string(i) + "HScoreDifficulty", 0);
    }
  }
  // The table as stored; missing slots read ("?", -1) so they can be told apart.
  static std::vector<Slot> Table() {
    std::vector<Slot> out;
    for (int i = 0; i < HighScoreTable::kSlots; ++i) {
      if (!HighScoreTable::SlotExists(i)) {
        out.push_back({"?", -1});
        continue;
      }
      std::string name;
      int score = 0, difficulty = 0;
      HighScoreTable::GetScore(i, name, score, difficulty);
      out.push_back({name, score});
    }
    return out;
  }
};

// A single add also has to create the unused slots: the expected lists hold "UNK" entries, not the
// "?" that Table gives for a missing slot. With 900, 500, 500, 300 stored, a new 500 lands at
// index 3 and D moves from 3 to 4.
TEST_F(HighScoreTest, NewScoresAreCarriedDownTheTable) {
  const Slot unk{"UNK", 0};
  struct Case {
    const char* what;
    std::vector<Slot> before;
    Slot added;
    std::vector<Slot> after;
  } cases[] = {
      {"empty table", {}, {"ANN", 500}, {{"ANN", 500}, unk, unk, unk, unk, unk, unk, unk, unk, unk}},
      {"equal scores go below the earlier ones",
       {{"A", 900}, {"B", 500}, {"C", 500}, {"D", 300}},
       {"NEW", 500},
       {{"A", 900}, {"B", 500}, {"C", 500}, {"NEW", 500}, {"D", 300}, unk, unk, unk, unk, unk}},
      {"a full table drops its last entry",
       {{"A", 1000},
        {"B", 900},
        {"C", 800},
        {"D", 700},
        {"E", 600},
        {"F", 500},
        {"G", 400},
        {"H", 300},
        {"I", 200},
        {"J", 100}},
       {"NEW", 101},
       {{"A", 1000},
        {"B", 900},
        {"C", 800},
        {"D", 700},
        {"E", 600},
        {"F", 500},
        {"G", 400},
        {"H", 300},
        {"I", 200},
        {"NEW", 101}}},
      {"a new best pushes everything down",
       {{"A", 10}, {"B", 5}},
       {"TOP", 99},
       {{"TOP", 99}, {"A", 10}, {"B", 5}, unk, unk, unk, unk, unk, unk, unk}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Store does not clear, so without this the last case, which stores two slots, would still
    // find the full table's entries in slots 2 to 9.
    ck::PlayerPrefs().DeleteAll();
    Store(c.before);
    NewHighScore entry;
    entry.AddScore(c.added.name, c.added.score, 0);
    EXPECT_EQ(Table(), c.after);
    EXPECT_EQ(entry.Scores[0], c.after[0].name + " " + std::to_string(c.after[0].score));  // refreshed
  }
}

TEST_F(HighScoreTest, QualificationNeedsAPositiveScoreThatBeatsASlot) {
  EXPECT_FALSE(HighScoreTable::IsNewHighScore(0, 0));  // even on an empty table
  EXPECT_FALSE(HighScoreTable::IsNewHighScore(-5, 0));
  EXPECT_TRUE(HighScoreTable::IsNewHighScore(1, 0));

  Store({{"A", 1000},
         {"B", 900},
         {"C", 800},
         {"D", 700},
         {"E", 600},
         {"F", 500},
         {"G", 400},
         {"H", 300},
         {"I", 200},
         {"J", 100}});
  // The comparison is strict: the lowest stored score is 100, so 100 fails and 101 passes.
  EXPECT_FALSE(HighScoreTable::IsNewHighScore(100, 0));
  EXPECT_TRUE(HighScoreTable::IsNewHighScore(101, 0));
  EXPECT_FALSE(HighScoreTable::IsNewHighScore(50, 3));  // difficulty plays no part

  // Slots 2 to 9 are still stored from above, so the table stays full until the delete. 50 is
  // below the lowest score and qualifies only through the gap; slot 5 keeps its name key, so the
  // missing score key alone makes it free.
  Store({{"A", 1000}, {"B", 900}});
  ck::PlayerPrefs().DeleteKey("5HScore");  // a gap in the table is a free slot
  EXPECT_TRUE(HighScoreTable::IsNewHighScore(50, 0));
}

TEST_F(HighScoreTest, ResetFillsEverySlotWithNothing) {
  Store({{"A", 1000}, {"B", 900}});
  HighScore table;
  table.ResetHighScore();
  // Table would show "?" for a slot that was merely deleted, so this proves that the reset writes
  // all ten, including the eight never stored.
  EXPECT_EQ(Table(), std::vector<Slot>(10, Slot{"UNK", 0}));
  EXPECT_EQ(table.Scores, std::vector<std::string>(10, "UNK 0"));
  EXPECT_FALSE(HighScoreTable::IsNewHighScore(0, 0));
  EXPECT_TRUE(HighScoreTable::IsNewHighScore(1, 0));
}

TEST_F(HighScoreTest, ObjectsReadTheTableWhenMadeAndOnRefresh) {
  HighScore table;
  EXPECT_EQ(table.Scores, std::vector<std::string>(10, "UNK 0"));
  EXPECT_EQ(table.ScoreIndexes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  Store({{"ANN", 1200}});
  // Scores is a copy taken at construction; a later write to the preferences shows up only after
  // Refresh.
  EXPECT_EQ(table.Scores[0], "UNK 0");
  table.Refresh();
  EXPECT_EQ(table.Scores[0], "ANN 1200");

  NewHighScore entry;
  EXPECT_EQ(entry._name, "UNK");
  EXPECT_TRUE(entry.needEndtry);
  EXPECT_EQ(entry.SelectedItem, 1);
}

// Slot 9 is not stored here, and its line still reads as "UNK" with 0.
TEST_F(HighScoreTest, DisplayLinesNumberTheSlotsFromOne) {
  Store({{"ANN", 1200}});
  EXPECT_EQ(HighScoreTable::DisplayLine(0), "1) ANN = 1200");
  EXPECT_EQ(HighScoreTable::DisplayLine(9), "10) UNK = 0");
}

TEST_F(HighScoreTest, SavingTheEntryScreen) {
  // Spaces around the number are accepted, while trailing letters or a value too big for a 32-bit
  // int give 0. Saving does not ask whether the score qualifies: -7 still takes slot 0 of an empty
  // table.
  struct Case {
    const char* name;
    const char* scoreText;
    Slot stored;
  } cases[] = {
      {"ANN", "1200", {"ANN", 1200}}, {"", "300", {"UNK", 300}},          {"BOB", " 42 ", {"BOB", 42}},
      {"EVE", "12abc", {"EVE", 0}},   {"MAX", "99999999999", {"MAX", 0}}, {"NEG", "-7", {"NEG", -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case looks at slot 0 only, so a higher score left by the case before, such as 1200
    // ahead of 300, would hide the new entry.
    ck::PlayerPrefs().DeleteAll();
    HighScoreTable::SaveEnteredScore(c.name, c.scoreText);
    EXPECT_EQ(Table()[0], c.stored);
    EXPECT_FALSE(ck::PlayerPrefs().HasKey("MaxLevel"));
  }
  HighScoreTable::SaveEnteredScore("Zub", "10");  // the hidden name unlocks every level
  EXPECT_EQ(ck::PlayerPrefs().GetInt("MaxLevel"), 20);
}

TEST_F(HighScoreTest, NamesAreStoredAsTyped) {
  NewHighScore entry;
  // A letter outside ASCII, a quote and SQL punctuation: the name must come back byte for byte, so
  // it has to reach the store as a value and not as part of a statement.
  const std::string name = "Zoë'; DROP TABLE kv; --";
  entry.AddScore(name, 77, 0);
  EXPECT_EQ(Table()[0], (Slot{name, 77}));
}

}  // namespace
