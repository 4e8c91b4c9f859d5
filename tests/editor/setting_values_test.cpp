// The settings as the command line gives and shows them. A value given as text must fare exactly
// as the same line typed at the setting's prompt: each line of the table is typed into the real
// editor on the memory host, and what lands in the file (or that nothing does, and why) is held
// against what the command line makes of the same text.

#include "editor/setting_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/config_file.hpp"
#include "editor/main_menu.hpp"
#include "tests/support/byte_patch.hpp"
#include "tests/support/memory_host.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::with_setting;

// What the prompt made of a typed line.
struct PromptOutcome {
  std::optional<std::uint8_t> stored;  // the byte written
  bool asked_again = false;            // "Redo from start": the line was not one number
  bool scan_message_shown = false;     // the scan's own message stood above "Redo from start"
};

bool screen_shows(const testing_support::MemoryRun& run, const std::string& text) {
  for (const console::ConsoleState& picture : run.display.shown) {
    for (int row = 1; row <= console::screen_rows; ++row) {
      if (testing_support::row_trimmed(picture, row) == text) return true;
    }
  }
  return false;
}

// Types `line` at the prompt of `setting` in the whole editor, on a file whose field holds a byte
// that no edit stores, so that every write shows.
PromptOutcome typed_at_the_prompt(const editor::Setting& setting, const std::string& line,
                                  std::string_view scan_message) {
  testing_support::TempDir dir(true);
  const std::string start = with_setting(testing_support::sample_config(), setting.field, 0xAA);
  dir.write_file(editor::config_file_name, start);
  testing_support::MemoryRun run;
  run.display.keep_pictures = true;
  run.keys.type(std::string(setting.key) + line + "\r");
  console::Console con(run.ports());
  con.run([](console::Console& c) { editor::run_main_menu(c); });

  PromptOutcome outcome;
  const std::string file = dir.read_file(editor::config_file_name);
  const auto byte = static_cast<std::uint8_t>(file.at(static_cast<std::size_t>(setting.field - 1)));
  if (file != start) outcome.stored = byte;
  outcome.asked_again = screen_shows(run, "Redo from start");
  outcome.scan_message_shown = !scan_message.empty() && screen_shows(run, std::string(scan_message));
  return outcome;
}

// Lines of printable characters only: the line editor takes control characters as its keys.
const char* const typed_lines[] = {
    "",     "0",    "1",    "2",    "3",      "4",    "5",     "6",      "1.5",   "2.5",  "4.5",
    "4.51", "4.6",  "5.2",  "0.99", "-0.4",   "-0",   "+3",    ".5",     "254.5", "255",  "255.4",
    "256",  "&HFF", "&hff", "&O17", "&o3",    "&17",  "&H",    "&HFFFF", " 1 7 ", " 3",   "3 ",
    "17x",  "12,5", "1e39", "1e38", "3.4e38", "1E0",  "1D0",   "2.5E0",  "2e",    "5.5%", "2%",
    "3!",   "3#",   "3&",   "--3",  "x",      "gold", "1 e 0", "0.5e1",  "&H2.5", "1,2",
};

class AsThePrompt : public ::testing::TestWithParam<const char*> {};

TEST_P(AsThePrompt, GivenValuesFareAsTypedLines) {
  const std::string line = GetParam();
  for (const editor::Setting& setting : editor::all_settings()) {
    // A name is the command line's own; the prompt has none (tested below).
    if (line == "gold" && setting.name == "league") continue;
    const editor::GivenValue given = editor::read_given_value(setting, line);
    const PromptOutcome typed = typed_at_the_prompt(setting, line, given.scan_message);
    const std::string label = std::string(setting.name) + " given \"" + line + "\"";
    if (typed.stored) {
      ASSERT_TRUE(given.accepted) << label << ": the prompt stored " << int(*typed.stored);
      EXPECT_EQ(editor::stored_byte(setting, *given.accepted), *typed.stored) << label;
    } else {
      EXPECT_FALSE(given.accepted) << label << ": the prompt stored nothing";
    }
    // Refused as no number, the prompt asks again; refused as out of range, it says "try again!".
    EXPECT_EQ(typed.asked_again, !given.accepted && !given.out_of_range) << label;
    if (!given.scan_message.empty()) {
      EXPECT_TRUE(typed.asked_again) << label;
      EXPECT_TRUE(typed.scan_message_shown) << label << ": " << given.scan_message;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, AsThePrompt, ::testing::ValuesIn(typed_lines));

struct NameCase {
  const char* setting;
  const char* text;
  std::optional<std::uint8_t> stored;
};

TEST(GivenValue, ChoiceNamesInAnyLetterCase) {
  const NameCase cases[] = {
      {"league", "bronze", 1},
      {"league", "Silver", 2},
      {"league", "GOLD", 3},
      {"league", "gOlD", 3},
      {"race", "regular", 0},
      {"race", "Bonus", 3},
      {"race", "BONUS", 3},
      {"league", "platinum", {}},
      {"league", "golden", {}},
      {"league", "gol", {}},
      // Blanks around the word are not part of it, as they are not part of a number.
      {"league", " gold", 3},
      {"league", "gold ", 3},
      {"race", "bonus ", 3},
      {"race", "\tRegular\n", 0},
      {"league", "  silver  ", 2},
      {"league", "go ld", {}},
      {"race", "bonus\r", {}},
      {"league", " ", {}},
      {"race", "bronze", {}},
      {"track", "gold", {}},
      {"hogs", "bonus", {}},
      {"league", "", {}},
  };
  for (const NameCase& c : cases) {
    const editor::Setting* setting = editor::setting_named(c.setting);
    ASSERT_NE(setting, nullptr) << c.setting;
    const editor::GivenValue given = editor::read_given_value(*setting, c.text);
    ASSERT_EQ(given.accepted.has_value(), c.stored.has_value()) << c.setting << "=" << c.text;
    if (c.stored) {
      EXPECT_EQ(editor::stored_byte(*setting, *given.accepted), *c.stored) << c.text;
    }
  }
}

TEST(GivenValue, RefusalsFromTheScanCarryItsMessage) {
  const editor::Setting& hogs = *editor::setting_named("hogs");
  EXPECT_EQ(editor::read_given_value(hogs, "1e39").scan_message, "Overflow");
  EXPECT_EQ(editor::read_given_value(hogs, "5.5%").scan_message, "Type mismatch");
  EXPECT_EQ(editor::read_given_value(hogs, "17x").scan_message, "");
  EXPECT_EQ(editor::read_given_value(hogs, "256").scan_message, "");
  EXPECT_EQ(editor::read_given_value(hogs, "&H100000011").scan_message, "Overflow");
}

TEST(SettingNames, NameTheFourSettingsOfTheMenu) {
  EXPECT_EQ(editor::setting_named("track"), editor::setting_of("1"));
  EXPECT_EQ(editor::setting_named("hogs"), editor::setting_of("2"));
  EXPECT_EQ(editor::setting_named("league"), editor::setting_of("3"));
  EXPECT_EQ(editor::setting_named("race"), editor::setting_of("4"));
  // In any letter case, as the choices' names are taken.
  EXPECT_EQ(editor::setting_named("Track"), editor::setting_of("1"));
  EXPECT_EQ(editor::setting_named("HOGS"), editor::setting_of("2"));
  EXPECT_EQ(editor::setting_named("lEaGuE"), editor::setting_of("3"));
  EXPECT_EQ(editor::setting_named("trac"), nullptr);
  EXPECT_EQ(editor::setting_named("races"), nullptr);
  EXPECT_EQ(editor::setting_named(""), nullptr);
  EXPECT_EQ(editor::setting_named("1"), nullptr);
}

TEST(AcceptedValues, InWords) {
  EXPECT_EQ(editor::accepted_values(*editor::setting_named("track")), "a number from 1 to 5");
  EXPECT_EQ(editor::accepted_values(*editor::setting_named("hogs")), "a number from 0 to 255");
  EXPECT_EQ(editor::accepted_values(*editor::setting_named("league")),
            "a number from 1 to 3, or bronze, silver or gold");
  EXPECT_EQ(editor::accepted_values(*editor::setting_named("race")),
            "a number from 1 to 2, or regular or bonus");
}

// Every byte of every field: the value shown for it is what a choice stores, and given back it
// stores the same byte; the bytes no choice stores have no value.
TEST(ValueOfByte, EveryByteShownAsTheValueThatStoresIt) {
  for (const editor::Setting& setting : editor::all_settings()) {
    for (int byte = 0; byte <= 255; ++byte) {
      const auto value = editor::value_of_byte(setting, static_cast<std::uint8_t>(byte));
      const std::string label = std::string(setting.name) + " byte " + std::to_string(byte);
      bool stored_by_a_choice = false;
      if (setting.name == "track") stored_by_a_choice = byte >= 1 && byte <= 5;
      if (setting.name == "hogs") stored_by_a_choice = true;
      if (setting.name == "league") stored_by_a_choice = byte >= 1 && byte <= 3;
      if (setting.name == "race") stored_by_a_choice = byte == 0 || byte == 3;
      ASSERT_EQ(value.has_value(), stored_by_a_choice) << label;
      if (!value) continue;
      const editor::GivenValue given = editor::read_given_value(setting, *value);
      ASSERT_TRUE(given.accepted) << label << " shown as " << *value;
      EXPECT_EQ(editor::stored_byte(setting, *given.accepted), byte) << label;
    }
  }
  EXPECT_EQ(editor::value_of_byte(*editor::setting_named("league"), 2), "silver");
  EXPECT_EQ(editor::value_of_byte(*editor::setting_named("race"), 0), "regular");
  EXPECT_EQ(editor::value_of_byte(*editor::setting_named("race"), 3), "bonus");
  EXPECT_EQ(editor::value_of_byte(*editor::setting_named("track"), 4), "4");
  EXPECT_EQ(editor::value_of_byte(*editor::setting_named("hogs"), 200), "200");
}

}  // namespace
