// The engine's options in one table: UCI's "uci" listing and "setoption",
// xboard's option features and "option", and the bounds that the settings'
// checks and the command line keep to, are all made from its rows, so that
// an option is added by adding its row (protocol/game/options.cpp).
#pragma once

#include <span>

enum class OptionType { check, spin, button };

struct EngineOption {
  const char *name;
  OptionType type;
  int defaultValue;  // a check's is 0 (false) or 1 (true); a button has none
  // A spin's bounds, as listed, and the only place they are written: the
  // functions that carry out a value, and the command line, ask spinBounds.
  int min, max;
  // Carries out a value: a spin's text as given (the function reads the
  // number and keeps to the bounds), a check's as "true" or "false" once
  // the front end has refused anything else. Returns null, or the line to
  // show: the reason the value was refused, or what was taken instead of it.
  const char *(*apply)(const char *value);
  // The value in force, which xboard's option feature shows (null: the
  // default is shown); UCI lists the default.
  int (*current)() = nullptr;
};

// The rows in the listing's order, made when they are first asked for: the
// largest hash size depends on the machine.
std::span<const EngineOption> optionTable();
