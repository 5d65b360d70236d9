#include "protocol/game/options.h"

#include <cstdio>
#include <cstring>

#include "protocol/xboard/xboard.h"

namespace {

// xboard sets these by commands of its own: hard and easy, cores, memory,
// variant and analyze. Every other row is an option there too.
bool setByXboardCommand(const EngineOption &option) {
  for (const char *name : {"Ponder", "Threads", "Hash", "UCI_Chess960", "UCI_AnalyseMode"})
    if (std::strcmp(option.name, name) == 0) return true;
  return false;
}

}  // namespace

void applyThreadsOrTell(const char *text) {
  if (const char *reason = applyThreads(text)) std::printf("tellusererror %s\n", reason);
}

void applyCoresOrTell(const char *text) {
  if (const char *reason = applyCores(text)) std::printf("tellusererror %s\n", reason);
}

void applyHashOrTell(const char *text) {
  bool refused = false;
  if (const char *reason = applyHash(text, &refused))
    std::printf("%s %s\n", refused ? "tellusererror" : "telluser", reason);
}

void applySkillOrTell(const char *text) {
  if (const char *reason = applySkill(text)) std::printf("tellusererror %s\n", reason);
}

void applyEloOrTell(const char *text) {
  if (const char *reason = applyElo(text))
    std::printf("tellusererror %s\n", reason);
  else
    limitStrength = true;
}

void applyOverheadOrTell(const char *text) {
  if (const char *reason = applyOverhead(text)) std::printf("tellusererror %s\n", reason);
}

void printXboardOptionFeatures() {
  for (const EngineOption &option : optionTable()) {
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
  const EngineOption *found = nullptr;
  for (const EngineOption &option : optionTable()) {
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
