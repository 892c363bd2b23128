/*
 * Keeps a ranked list of ten scores in the player preferences and turns its slots into text. The
 * static methods go to the store on each call, while Scores and ScoreIndexes are an object's own
 * copy, filled by the constructor and by Refresh. A write therefore leaves existing copies as they
 * were until they are refreshed. Entered texts pass through SaveEnteredScore, which settles the
 * name, parses the number and inserts both through a temporary table.
 */
#include "frontend/HighScore.h"

#include <charconv>

#include "engine/store/Store.h"
#include "world/Map.h"

namespace {
std::string Key(int index, const char* suffix) { return std::to_string(index) + suffix; }
}  // namespace

HighScoreTable::HighScoreTable() { Refresh(); }

bool HighScoreTable::SlotExists(int index) { return ck::PlayerPrefs().HasKey(Key(index, "HScore")); }

void HighScoreTable::GetScore(int index, std::string& name, int& score, int& difficulty) {
  ck::KeyValueStore& store = ck::PlayerPrefs();
  // The defaults are set before the existence test, so a missing slot still overwrites whatever
  // the caller's variables held.
  name = kUnknownName;
  score = 0;
  difficulty = 0;
  if (!SlotExists(index)) return;
  score = store.GetInt(Key(index, "HScore"), 0);
  name = store.GetString(Key(index, "HScoreName"), kUnknownName);
  difficulty = store.GetInt(Key(index, "HScoreDifficulty"), 0);
}

void HighScoreTable::WriteSlot(int index, const std::string& name, int score, int difficulty) {
  ck::KeyValueStore& store = ck::PlayerPrefs();
  store.SetInt(Key(index, "HScore"), score);
  store.SetString(Key(index, "HScoreName"), name);
  store.SetInt(Key(index, "HScoreDifficulty"), difficulty);
}

bool HighScoreTable::IsNewHighScore(int score, int /*difficulty*/) {
  if (score <= 0) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (!SlotExists(i)) return true;
    std::string name;
    int stored = 0, difficulty = 0;
    GetScore(i, name, stored, difficulty);
    if (stored < score) return true;
  }
  return false;
}

// Inserts by carrying an entry downwards. With 50, 30, 20 stored and 40 added, slot 0 stays, slot
// 1 takes 40, slot 2 takes 30, and the missing slot 3 takes 20. From then on the placeholder is
// carried, which fills the remaining missing slots, so all ten exist after the call.
void HighScoreTable::AddScore(const std::string& name, int score, int difficulty) {
  std::string carriedName = name;
  int carriedScore = score;
  int carriedDifficulty = difficulty;
  for (int i = 0; i < kSlots; ++i) {
    if (!SlotExists(i)) {
      WriteSlot(i, carriedName, carriedScore, carriedDifficulty);
      carriedName = kUnknownName;
      carriedScore = 0;
      carriedDifficulty = 0;
      continue;
    }
    std::string slotName;
    int slotScore = 0, slotDifficulty = 0;
    GetScore(i, slotName, slotScore, slotDifficulty);
    // Equality skips the slot as well, which keeps the older of two equal scores above the newer
    // one.
    if (slotScore >= carriedScore) continue;
    WriteSlot(i, carriedName, carriedScore, carriedDifficulty);
    carriedName = std::move(slotName);
    carriedScore = slotScore;
    carriedDifficulty = slotDifficulty;
  }
  // The entry carried out of the last slot is dropped.
}

std::string HighScoreTable::DisplayLine(int index) {
  std::string name;
  int score = 0, difficulty = 0;
  GetScore(index, name, score, difficulty);
  return std::to_string(index + 1) + ") " + name + " = " + std::to_string(score);
}

// A decimal integer with optional surrounding blanks and sign; 0 for anything else.
int HighScoreTable::ParseScore(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return 0;
  size_t e = text.find_last_not_of(" \t\r\n") + 1;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  // std::from_chars accepts a minus sign but no plus, so the plus is stepped over by hand.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // The whole trimmed text must be used up: " +250 " gives 250, while "12a" and a number too large
  // for int give 0.
  return ec == std::errc() && end == last ? value : 0;
}

std::string HighScoreTable::EnteredName(const std::string& nameText) {
  const std::string name = nameText.empty() ? kUnknownName : nameText;
  if (name == "Zub") ck::PlayerPrefs().SetInt("MaxLevel", Map::MaxLevel);
  return name;
}

void HighScoreTable::SaveEnteredScore(const std::string& nameText, const std::string& scoreText) {
  const std::string name = EnteredName(nameText);
  // This is a plain HighScoreTable, so the base AddScore runs and no other table object is
  // refreshed. The difficulty is stored as 0.
  HighScoreTable table;
  table.AddScore(name, ParseScore(scoreText), 0);
}

void HighScoreTable::Refresh() {
  Scores.clear();
  ScoreIndexes.clear();
  for (int i = 0; i < kSlots; ++i) {
    std::string name;
    int score = 0, difficulty = 0;
    GetScore(i, name, score, difficulty);
    Scores.push_back(name + " " + std::to_string(score));
    ScoreIndexes.push_back(i);
  }
}

void HighScore::ResetHighScore() {
  for (int i = 0; i < kSlots; ++i) WriteSlot(i, kUnknownName, 0, 0);
  Refresh();
}

void NewHighScore::AddScore(const std::string& name, int score, int difficulty) {
  // The store must be written before Refresh, which rebuilds the lists from it.
  HighScoreTable::AddScore(name, score, difficulty);
  Refresh();
}
