#include "protocol/game/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/game/game.h"

namespace {

// A check that only sets its flag, and the flag's value as xboard shows it.
template <bool &flag>
const char *applyFlag(const char *value) {
  flag = std::strcmp(value, "true") == 0;
  return nullptr;
}

template <bool &flag>
int flagValue() {
  return flag ? 1 : 0;
}

// Between searches (a setoption during one waits for its end), so the next
// search starts from empty tables.
const char *clearHash(const char *) {
  clearHashTables();
  return nullptr;
}

}  // namespace

std::span<const EngineOption> optionTable() {
  // UCI_Chess960: castling is then written and read as king takes own rook,
  // and the castling rights of a FEN are read by the Chess960 rule.
  static const EngineOption table[] = {
      {"Ponder", OptionType::check, 0, 0, 0, applyFlag<uciPonder>},
      {"OwnBook", OptionType::check, 1, 0, 0, applyFlag<ownBook>, flagValue<ownBook>},
      {"UCI_AnalyseMode", OptionType::check, 0, 0, 0, applyFlag<uciAnalyseMode>},
      {"Threads", OptionType::spin, 1, 1, maxSearchThreads, applyThreads},
      {"Hash", OptionType::spin, defaultHashMb, 1, hashMbLimit(), applyHash},
      {"UCI_Chess960", OptionType::check, 0, 0, 0, applyFlag<chess960>},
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

SpinBounds spinBounds(const char *name) {
  for (const EngineOption &option : optionTable())
    if (option.type == OptionType::spin && std::strcmp(option.name, name) == 0)
      return {option.min, option.max};
  // A caller names a spin of the table; any other name is a fault of the
  // program, which no input can cause.
  std::fprintf(stderr, "kestrova: no spin option \"%s\"\n", name);
  std::abort();
}
