// cinderkeep-level: the level author's tool.
//   cinderkeep-level dump LEVEL.txt [--colour LEVELC.txt] [--custom]
//   cinderkeep-level check [--custom] [--type X3] FILE...
//   cinderkeep-level lvl-read FILE.lvl | lvl-write TEXT OUT.lvl | to-level FILE.lvl | to-layers LEVEL.txt
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/LevelFile.h"
#include "engine/core/InputFile.h"
#include "engine/core/Log.h"
#include "game/LevelTable.h"
#include "game/SettingsScript.h"
#include "world/LevelCheck.h"
#include "world/LevelText.h"

namespace {

constexpr const char* kUsage =
    "usage: cinderkeep-level dump LEVEL.txt [--colour LEVELC.txt] [--custom]\n"
    "       cinderkeep-level check [--custom] [--type X3] FILE...\n"
    "       cinderkeep-level lvl-read FILE.lvl\n"
    "       cinderkeep-level lvl-write TEXT OUT.lvl\n"
    "       cinderkeep-level to-level FILE.lvl\n"
    "       cinderkeep-level to-layers LEVEL.txt\n"
    "dump prints the parsed level as one JSON object; check reports problems per file\n"
    "(files whose names end in \"C.txt\" are checked as colour files) and proves that\n"
    "LEVEL{n}.txt can be finished and its stars earned, by the type of row n of the\n"
    "LevelTable.txt beside it (the tutorial, 99, is X3) or by --type.\n"
    "lvl-read prints the layered level text an editor level file holds; lvl-write writes a level\n"
    "file holding the layered text of the file TEXT (\"-\": standard input); to-level prints the\n"
    "level grid text the custom map makes of a level file's layer 0; to-layers prints the\n"
    "layered text the editor makes of a level grid text.\n";

// A level or colour file, refused before it is read when it is larger than any such text can be
// (or a folder); `why` then ends the sentence that starts with the file's name.
std::optional<std::string> ReadFile(const std::string& path, std::string* why = nullptr) {
  // The reason is passed on only when reading fails and the caller asked for it; on success `why`
  // keeps its old value.
  std::string reason;
  auto text = ck::ReadInputFile(path, kMaxLevelTextBytes, reason, kLevelTextBound);
  if (!text && why) *why = reason;
  return text;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  // The length test must come first: for a shorter s the unsigned subtraction would wrap and
  // compare would throw.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The colour file beside a level file: LEVEL7.txt -> LEVEL7C.txt.
std::optional<std::string> ColourFileOf(const std::string& levelPath) {
  if (!EndsWith(levelPath, ".txt")) return std::nullopt;
  // Drops the 4 characters of ".txt" before adding the new ending. A colour file that can't be
  // read gives nothing, just as a name without ".txt" does, and the check goes on without colours.
  return ReadFile(levelPath.substr(0, levelPath.size() - 4) + "C.txt");
}

// Returns 2 for a wrong command line, 1 for a file that can't be read or a level that is not ok,
// and 0 otherwise. Usage problems go to standard error, while file problems are answered on
// standard output, where the JSON would have been.
int Dump(const std::vector<std::string>& args) {
  std::optional<std::string> levelPath, colourPath;
  bool custom = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--custom") {
      custom = true;
    } else if (args[i] == "--colour" || args[i] == "--color") {
      if (i + 1 >= args.size()) {
        std::cerr << "--colour needs a file\n" << kUsage;
        return 2;
      }
      colourPath = args[++i];
    } else if (!levelPath && (args[i].empty() || args[i][0] != '-')) {
      // Only the first plain argument is the level; a second one, or an unknown option, falls
      // through to the error below.
      levelPath = args[i];
    } else {
      std::cerr << "unexpected argument: " << args[i] << "\n" << kUsage;
      return 2;
    }
  }
  if (!levelPath) {
    std::cerr << kUsage;
    return 2;
  }
  std::string why;
  const auto text = ReadFile(*levelPath, &why);
  if (!text) {
    std::cout << LevelToolError(*levelPath + " " + why + ".") << "\n";
    return 1;
  }
  std::optional<std::string> colour;
  if (colourPath) {
    colour = ReadFile(*colourPath, &why);
    if (!colour) {
      std::cout << LevelToolError(*colourPath + " " + why + ".") << "\n";
      return 1;
    }
  }
  bool ok = false;
  // The JSON is printed even when the level is not ok; `ok` then only decides the exit code.
  std::cout << DumpLevelJson(*text, colour ? &*colour : nullptr, custom, ok) << "\n";
  return ok ? 0 : 1;
}

// The level's goal: --type, else row n of the table beside LEVEL{n}.txt (99: X3).
std::optional<LevelGoal> GoalOf(const std::string& path, const std::optional<std::string>& type) {
  // A type from the command line wins over the table and applies to every level file of the run.
  if (type) return ParseLevelGoal(*type);
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.rfind("LEVEL", 0) != 0 || !EndsWith(name, ".txt")) return std::nullopt;
  // Takes off "LEVEL" (5) and ".txt" (4): "LEVEL12.txt" has 11 characters, so 2 are left, "12".
  // The tests above guarantee at least 9 characters, so the length can't wrap.
  const std::string digits = name.substr(5, name.size() - 9);
  // Only digits, and at most three of them, reach std::stoi, so it can neither throw nor overflow.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3)
    return std::nullopt;
  const int n = std::stoi(digits);
  // Settled before the table is read, so the tutorial gets its goal even where there is no table.
  if (n == 99) return ParseLevelGoal("X3");
  const auto table = ReadFile(dir + "LevelTable.txt");
  if (!table) return std::nullopt;
  const LevelTable t = LevelTable::Parse(*table);
  // Guards the index below: a number without a row gives no goal instead of reading past the
  // table.
  if (!t.Has(n)) return std::nullopt;
  return ParseLevelGoal(t.LevelType[static_cast<size_t>(n)]);
}

// Goes through all the files even after a bad one, and returns 1 if at least one of them had an
// error. Warnings and notes are printed but don't change the exit code.
int Check(const std::vector<std::string>& args) {
  bool custom = false;
  std::optional<std::string> type;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--custom") {
      custom = true;
    } else if (a == "--type") {
      if (i + 1 >= args.size()) {
        std::cerr << "--type needs a level type such as X3\n" << kUsage;
        return 2;
      }
      type = args[++i];
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  bool anyError = false;
  for (const std::string& path : files) {
    std::string why;
    const auto text = ReadFile(path, &why);
    std::vector<LevelFinding> findings;
    if (!text) {
      // A file that can't be read becomes a finding, so it is printed and counted like an error in
      // the level's text.
      findings.push_back({LevelFinding::Severity::Error, "the file " + why});
    } else if (EndsWith(path, "C.txt")) {
      findings = CheckColourText(*text);
    } else {
      const std::optional<std::string> colour = ColourFileOf(path);
      const std::optional<LevelGoal> goal = GoalOf(path, type);
      // A missing colour file or an unknown goal is passed as null and does not stop the other
      // checks.
      findings = CheckLevelText(*text, custom, colour ? &*colour : nullptr, goal ? &*goal : nullptr);
    }
    bool error = false;
    for (const LevelFinding& f : findings) {
      const bool isError = f.severity == LevelFinding::Severity::Error;
      error = error || isError;
      const char* label = isError ? "error: " : f.severity == LevelFinding::Severity::Warning ? "warning: " : "note: ";
      std::cout << path << ": " << label << f.message << "\n";
    }
    // Printed after any warnings and notes as well; only an error holds it back.
    if (!error) std::cout << path << ": ok\n";
    anyError = anyError || error;
  }
  return anyError ? 1 : 0;
}

// The text a level file holds, or the tool's error answer on standard output.
std::optional<std::string> ReadLvl(const std::string& path) {
  // When this function returns nothing it has already printed the answer, so callers just return
  // 1.
  const auto bytes = ReadFile(path);
  if (!bytes) {
    std::cout << LevelToolError("Cannot read " + path + ".") << "\n";
    return std::nullopt;
  }
  std::string text, reason;
  if (!DecodeLevelFile(*bytes, text, reason)) {
    std::cout << LevelToolError(path + " is not a level file: " + reason + ".") << "\n";
    return std::nullopt;
  }
  return text;
}

int LvlRead(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const auto text = ReadLvl(args[0]);
  if (!text) return 1;
  // No newline is added, so the output is exactly the text held in the file.
  std::cout << *text;
  return 0;
}

int LvlWrite(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::optional<std::string> text;
  if (args[0] == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    // Empty input gives an empty text here, not a missing one, so it goes on to WriteLevelFile
    // instead of the read error below.
    text = s.str();
  } else {
    text = ReadFile(args[0]);
  }
  if (!text) {
    std::cout << LevelToolError("Cannot read " + args[0] + ".") << "\n";
    return 1;
  }
  std::string error;
  if (!WriteLevelFile(args[1], *text, error)) {
    std::cout << LevelToolError(error) << "\n";
    return 1;
  }
  return 0;
}

int ToLevel(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const auto text = ReadLvl(args[0]);
  if (!text) return 1;
  constexpr int n = SettingsScript::kMapSize;
  // Cells that the text doesn't mention in layer 0 stay at -1.
  std::vector<int> layer0(static_cast<size_t>(n) * n, -1);
  ReadLayeredLevelText(*text, [&layer0](int value, int x, int y, int layer) {
    // Cells are stored column by column: (2, 3) goes to index 2 * n + 3. The range test keeps
    // positions outside the map from writing past the vector.
    if (layer == 0 && x >= 0 && x < n && y >= 0 && y < n) layer0[static_cast<size_t>(x) * n + y] = value;
  });
  std::cout << SettingsScript::PlayMapText(layer0.data());
  return 0;
}

int ToLayers(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const auto text = ReadFile(args[0]);
  if (!text) {
    std::cout << LevelToolError("Cannot read " + args[0] + ".") << "\n";
    return 1;
  }
  // Read as the editor reads a built-in level: line by line, trailing white space removed.
  std::istringstream in(*text);
  std::string joined, line;
  for (bool first = true; std::getline(in, line); first = false) {
    const size_t keep = line.find_last_not_of(" \t\r\n\v\f");
    // A line of nothing but white space becomes empty but is still joined, so the rows below it
    // keep their numbers.
    line.erase(keep == std::string::npos ? 0 : keep + 1);
    // Newlines go between lines, not after them: "a \r\nb\n" becomes "a\nb", without a final
    // newline.
    if (!first) joined += '\n';
    joined += line;
  }
  std::cout << SettingsScript::ConvertToMapString(joined);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps log lines off the terminal, so they don't mix with the JSON and level text printed
  // there.
  ck::Log::SetTerminal(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    // The usage text is the same in both cases, but leaving out the command counts as an error and
    // asking for help does not.
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  // An exception from a command ends as one line on standard error and exit code 1. An unknown
  // command matches nothing here and reaches the usage error below.
  try {
    if (command == "dump") return Dump(args);
    if (command == "check") return Check(args);
    if (command == "lvl-read") return LvlRead(args);
    if (command == "lvl-write") return LvlWrite(args);
    if (command == "to-level") return ToLevel(args);
    if (command == "to-layers") return ToLayers(args);
  } catch (const std::exception& e) {
    std::cerr << "cinderkeep-level: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "unknown command: " << command << "\n" << kUsage;
  return 2;
}
