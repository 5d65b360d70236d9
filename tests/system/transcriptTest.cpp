// Exact-reply cases kept as files, one a test: tests/data/transcripts/*.transcript
// (the folder's README gives the form). Each file's lines to the engine are
// sent at once and its input closed; then standard output and standard
// error must be exactly the file's, and the exit status 0.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/system/systemTestUtil.h"

namespace {

struct Transcript {
  std::string input, out, err;
  std::string error;  // a line of the file that is none of the forms, with its number
};

// The version that the feature line and the UCI id carry stands in the
// files as @VERSION@, so that a new version changes no case.
std::string withVersion(std::string text) {
  const std::string mark = "@VERSION@";
  for (size_t at; (at = text.find(mark)) != std::string::npos;)
    text.replace(at, mark.size(), KESTROVA_VERSION);
  return text;
}

Transcript readTranscript(const std::string &path) {
  Transcript t;
  std::ifstream in(path, std::ios::binary);
  if (!in) t.error = "cannot read " + path;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    // The marker, then one blank before the text unless the line is empty.
    const char marker = line[0];
    std::string text = line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1);
    std::string *stream = marker == '>'   ? &t.input
                          : marker == '<' ? &t.out
                          : marker == '!' ? &t.err
                                          : nullptr;
    if (!stream || (line.size() > 1 && line[1] != ' ')) {
      t.error = "line " + std::to_string(number) + " is none of \"> \", \"< \", \"! \", \"#\": " + line;
      break;
    }
    *stream += withVersion(text) + "\n";
  }
  return t;
}

// The engine's output as the lines of a file, for a case that is to change.
std::string asLines(char marker, const std::string &text) {
  std::string lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    lines += std::string(1, marker) + (line.empty() ? "" : " " + line) + "\n";
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> transcriptNames() {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(testDataDir() + "/transcripts")) {
    if (entry.path().extension() == ".transcript") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Transcripts : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcripts, RepliesAreExactlyTheFiles) {
  const Transcript t = readTranscript(testDataDir() + "/transcripts/" + GetParam() + ".transcript");
  ASSERT_EQ(t.error, "");
  ASSERT_NE(t.input, "") << "no line for the engine";
  EngineRun run = runEngine({}, t.input);
  EXPECT_EQ(run.out, t.out) << "the engine's standard output as lines of the file:\n"
                            << asLines('<', run.out);
  EXPECT_EQ(run.err, t.err) << "the engine's standard error as lines of the file:\n" << asLines('!', run.err);
  EXPECT_EQ(run.status, 0);
}

// A character that a test's name cannot have becomes "_": a file named
// otherwise still runs, rather than stopping the discovery of every test.
INSTANTIATE_TEST_SUITE_P(Files, Transcripts, ::testing::ValuesIn(transcriptNames()),
                         [](const auto &instance) {
                           std::string name = instance.param;
                           for (char &c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
