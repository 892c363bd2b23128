#pragma once
// The table of the ten best scores, kept in the key-value store. Slot i (0 best .. 9) is
// stored under "<i>HScore" (score), "<i>HScoreName" (name) and "<i>HScoreDifficulty".
// A slot exists when its score key exists; a missing slot reads as ("UNK", 0, 0). Slots stay
// in order of score, highest first; of equal scores the one added earlier stays above.
#include <string>
#include <vector>

class HighScoreTable {
 public:
  static constexpr int kSlots = 10;
  static inline const std::string kUnknownName = "UNK";

  HighScoreTable();
  virtual ~HighScoreTable() = default;

  // Slot index into the three out values (defaults when the slot does not exist).
  static void GetScore(int index, std::string& name, int& score, int& difficulty);
  static bool SlotExists(int index);
  // Whether the score enters the table: false for 0 or less; true when a slot is missing or
  // holds a lower score; false when all ten hold the same or higher. Difficulty is not used.
  static bool IsNewHighScore(int score, int difficulty);
  // Carries the new entry down the table (an equal score goes below the existing ones).
  virtual void AddScore(const std::string& name, int score, int difficulty);

  // The high-score screen's line for a slot: "{index + 1}) {name} = {score}".
  static std::string DisplayLine(int index);
  // What the new-high-score screen's save does with its two texts: the name ("UNK" when
  // empty; the hidden name "Zub" unlocks every built-in level) and the score text read as a
  // decimal integer (0 when it is not one). Switching to the menu is the screen's part.
  static void SaveEnteredScore(const std::string& nameText, const std::string& scoreText);
  // The two halves of it: the name the field's text stands for, with the hidden name's effect,
  // and the score text as a number.
  static std::string EnteredName(const std::string& nameText);
  static int ParseScore(const std::string& scoreText);

  // Rereads the table: Scores[i] = name + " " + score, ScoreIndexes = 0..9.
  void Refresh();
  std::vector<std::string> Scores;
  std::vector<int> ScoreIndexes;

 protected:
  static void WriteSlot(int index, const std::string& name, int score, int difficulty);
};

// The game host's table: qualification test and reset.
class HighScore : public HighScoreTable {
 public:
  // Writes all ten slots as ("UNK", 0, 0), so all then exist, and refreshes.
  void ResetHighScore();
};

// The game host's entry object for a new high score.
class NewHighScore : public HighScoreTable {
 public:
  void AddScore(const std::string& name, int score, int difficulty) override;

  std::string _name = kUnknownName;  // the name to add
  bool needEndtry = true;            // the name still has to be entered
  int SelectedItem = 1;              // 2 tells the game host to confirm
};
