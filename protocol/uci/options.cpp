#include "protocol/game/options.h"

#include <cstdio>
#include <cstring>

#include "protocol/uci/uci.h"

void printUciOptions() {
  for (const EngineOption &option : optionTable()) {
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
  const EngineOption *found = nullptr;
  for (const EngineOption &option : optionTable()) {
    if (!tooLong && sameWord(name, option.name)) found = &option;
  }
  if (!found) {
    uciPrint("info string unknown option: %s", name);
  } else if (found->type == OptionType::check && !sameWord(value, "true") && !sameWord(value, "false")) {
    uciPrint("info string option %s needs the value true or false", name);
  } else {
    // A game recorded under the other castling rule is set up afresh by the
    // next "position", its FEN's rights read by the rule now in force.
    const bool rule = chess960;
    const char *given =
        found->type == OptionType::check ? (sameWord(value, "true") ? "true" : "false") : value;
    if (const char *reason = found->apply(given)) uciPrint("info string %s", reason);
    if (chess960 != rule) forgetUciGame();
  }
}
