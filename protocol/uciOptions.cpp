#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/uci.h"

namespace {

enum class OptionType { check, spin, button };

// One option: the "uci" listing and "setoption", and xboard's option
// features and "option", are all made from these rows, so that an option is
// added by adding its row.
struct UciOption {
  const char *name;
  OptionType type;
  int defaultValue;  // a check's is 0 (false) or 1 (true); a button has none
  // A spin's bounds, as listed, and the only place they are written: the
  // functions that carry out a value, and the command line, ask spinBounds.
  int min, max;
  // Carries out a value: a spin's text as given (the function reads the
  // number and keeps to the bounds), a check's as "true" or "false" once
  // the table has refused anything else. Returns null, or the line to show:
  // the reason the value was refused, or what was taken instead of it.
  const char *(*apply)(const char *value);
  // The value in force, which xboard's option feature shows (null: the
  // default is shown); UCI lists the default.
  int (*current)() = nullptr;
};

// A check that only sets its flag, and the flag's value as xboard shows it.
template <bool &flag>
const char *applyFlag(const char *value) {
  flag = sameWord(value, "true");
  return nullptr;
}

template <bool &flag>
int flagValue() {
  return flag ? 1 : 0;
}

// Castling is then written and read as king takes own rook, and the
// castling rights of a FEN are read by the Chess960 rule: the next
// "position" sets its game up afresh, by the rule now in force.
const char *applyChess960(const char *value) {
  const bool on = sameWord(value, "true");
  if (on != chess960) forgetUciGame();
  chess960 = on;
  return nullptr;
}

// Between searches (a setoption during one waits for its end), so the next
// search starts from empty tables.
const char *clearHash(const char *) {
  clearHashTables();
  return nullptr;
}

// The listing's order. The largest hash size depends on the machine, so the
// rows are made when they are first asked for.
const auto &optionTable() {
  static const UciOption table[] = {
      {"Ponder", OptionType::check, 0, 0, 0, applyFlag<uciPonder>},
      {"OwnBook", OptionType::check, 1, 0, 0, applyFlag<ownBook>, flagValue<ownBook>},
      {"UCI_AnalyseMode", OptionType::check, 0, 0, 0, applyFlag<uciAnalyseMode>},
      {"Threads", OptionType::spin, 1, 1, maxSearchThreads, applyThreads},
      {"Hash", OptionType::spin, defaultHashMb, 1, hashMbLimit(), applyHash},
      {"UCI_Chess960", OptionType::check, 0, 0, 0, applyChess960},
      {"MultiPV", OptionType::spin, 1, 1, maxLines, applyLines, [] { return linesSetting; }},
      {"Skill Level", OptionType::spin, maxSkillLevel, 0, maxSkillLevel, applySkill,
       [] { return skillSetting; }},
      {"UCI_LimitStrength", OptionType::check, 0, 0, 0, applyFlag<limitStrength>, flagValue<limitStrength>},
      {"UCI_Elo", OptionType::spin, defaultElo, minElo, maxElo, applyElo, [] { return eloSetting; }},
      {"Human Pace", OptionType::check, 0, 0, 0, applyFlag<humanPaceSetting>, flagValue<humanPaceSetting>},
      {"Move Overhead", OptionType::spin, defaultUciOverheadMs, 0, maxOverheadMs, applyOverhead,
       [] { return moveOverheadMs; }},
      {"Clear Hash", OptionType::button, 0, 0, 0, clearHash},
  };
  return table;
}

// xboard sets these by commands of its own: hard and easy, cores, memory,
// variant and analyze. Every other row is an option there too.
bool setByXboardCommand(const UciOption &option) {
  for (const char *name : {"Ponder", "Threads", "Hash", "UCI_Chess960", "UCI_AnalyseMode"})
    if (std::strcmp(option.name, name) == 0) return true;
  return false;
}

}  // namespace

SpinBounds spinBounds(const char *name) {
  for (const UciOption &option : optionTable())
    if (option.type == OptionType::spin && std::strcmp(option.name, name) == 0)
      return {option.min, option.max};
  // A caller names a spin of the table; any other name is a fault of the
  // program, which no input can cause.
  std::fprintf(stderr, "kestrova: no spin option \"%s\"\n", name);
  std::abort();
}

void printUciOptions() {
  for (const UciOption &option : optionTable()) {
    if (option.type == OptionType::check)
      uciPrint("option name %s type check default %s", option.name, option.defaultValue ? "true" : "false");
    else if (option.type == OptionType::button)
      uciPrint("option name %s type button", option.name);
    else
      uciPrint("option name %s type spin default %d min %d max %d", option.name, option.defaultValue,
               option.min, option.max);
  }
}

void setUciOption(char *cursor) {
  static char name[256], value[256];
  name[0] = value[0] = 0;
  char *word = nextWord(cursor);
  if (!word || std::strcmp(word, "name") != 0) {
    uciPrint("info string setoption needs name");
    return;
  }
  char *target = name;
  bool tooLong = false;
  while ((word = nextWord(cursor))) {
    if (target == name && std::strcmp(word, "value") == 0) {
      target = value;
      continue;
    }
    size_t used = std::strlen(target), length = std::strlen(word);
    if (used + length + 2 > sizeof name) {
      tooLong = true;
      break;
    }
    if (used) target[used++] = ' ';
    std::memcpy(target + used, word, length + 1);
  }
  const UciOption *found = nullptr;
  for (const UciOption &option : optionTable()) {
    if (!tooLong && sameWord(name, option.name)) found = &option;
  }
  if (!found) {
    uciPrint("info string unknown option: %s", name);
  } else if (found->type == OptionType::check && !sameWord(value, "true") && !sameWord(value, "false")) {
    uciPrint("info string option %s needs the value true or false", name);
  } else if (const char *reason = found->apply(value)) {
    uciPrint("info string %s", reason);
  }
}

void printXboardOptionFeatures() {
  for (const UciOption &option : optionTable()) {
    if (setByXboardCommand(option)) continue;
    const int value = option.current ? option.current() : option.defaultValue;
    if (option.type == OptionType::check)
      std::printf("feature option=\"%s -check %d\"\n", option.name, value);
    else if (option.type == OptionType::button)
      std::printf("feature option=\"%s -button\"\n", option.name);
    else
      std::printf("feature option=\"%s -spin %d %d %d\"\n", option.name, value, option.min, option.max);
  }
}

// "NAME=VALUE", or a button's "NAME", as the option features named them; a
// check's value is 1 or 0.
void setXboardOption(const char *text) {
  const size_t lineLength = std::strcspn(text, "\r\n");
  const char *equals = static_cast<const char *>(std::memchr(text, '=', lineLength));
  const size_t nameLength = equals ? static_cast<size_t>(equals - text) : lineLength;
  const UciOption *found = nullptr;
  for (const UciOption &option : optionTable()) {
    if (!setByXboardCommand(option) && std::strlen(option.name) == nameLength &&
        std::strncmp(option.name, text, nameLength) == 0)
      found = &option;
  }
  if (!found) {
    std::printf("tellusererror Unknown option: %.*s\n", static_cast<int>(nameLength < 40 ? nameLength : 40),
                text);
    return;
  }
  static char value[64];
  const size_t valueLength = equals ? lineLength - nameLength - 1 : 0;
  if (valueLength >= sizeof value) {
    std::printf("tellusererror Bad value for option %s\n", found->name);
    return;
  }
  std::snprintf(value, sizeof value, "%.*s", static_cast<int>(valueLength), equals ? equals + 1 : "");
  if (found->type == OptionType::check) {
    if (std::strcmp(value, "1") != 0 && std::strcmp(value, "0") != 0) {
      std::printf("tellusererror Option %s needs the value 1 or 0\n", found->name);
      return;
    }
    std::strcpy(value, value[0] == '1' ? "true" : "false");
  }
  if (const char *reason = found->apply(value)) std::printf("tellusererror %s\n", reason);
}
