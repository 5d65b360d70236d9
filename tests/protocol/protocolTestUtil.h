// Shared pieces of the protocol tests: the engine's fixed replies and the
// reading of its thinking output.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/engineRunner.h"

inline const std::string featureLine = "feature setboard=1 myname=\"Kestrova 5.2.3\" colors=0 done=1\n";

inline std::string unknown(const std::string &text) { return "UNKNOWN COMMAND: " + text + "\n"; }

// The move line and summary of a move played from the book: nothing was
// searched, so every figure is 0.
inline std::string bookReply(int moveNumber, const std::string &move) {
  return std::to_string(moveNumber) + ". ... " + move +
         "\n\nkibitz W: 0 Nodes: 0 QNodes: 0 Evals: 0 cs: 0 knps: 0\n";
}

// Depths of the per-iteration lines ("%2d %5d %6d %9lu  " and the line).
inline std::vector<int> iterationDepths(const std::string &out) {
  static const std::regex line(R"((^|\n)([ \d]\d) +-?\d+ +\d+ +\d+  ([a-h][1-8][a-h][1-8][nbrq]? )+(?=\n))");
  std::vector<int> depths;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    depths.push_back(std::stoi((*it)[2].str()));
  }
  return depths;
}

// Everything the engine prints up to and including its summary line.
inline std::string readUntilSummary(EngineSession &engine, int timeoutMs = 20000) {
  std::string text;
  for (;;) {
    std::string line = engine.readLine(timeoutMs);
    text += line;
    if (line.empty() || line.rfind("kibitz ", 0) == 0) return text;
  }
}

// A temporary working directory holding the given book file.
inline std::string dirWithBook(const std::string &pgn) {
  std::string dir = makeTempDir();
  writeFile(dir + "/kesbook.pgn", pgn);
  return dir;
}
