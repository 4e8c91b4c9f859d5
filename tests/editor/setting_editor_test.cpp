// The four setting editors through the whole program on the in-memory host, with a real game file
// in a temporary directory: what lands in the file, what the screens show.

#include "editor/setting_editor.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/config_file.hpp"
#include "editor/main_menu.hpp"
#include "tests/support/memory_host.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using console::ConsoleState;
using console::CursorShape;
using testing_support::row_trimmed;
using testing_support::screen_text;

const char* const banner = " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R";

// The real file services, counted: how often the game file is opened and closed.
class CountedFiles final : public console::FileHost {
 public:
  OpenResult open_existing(const std::string& name, Access access) override {
    OpenResult result = files_.open_existing(name, access);
    if (result.refusal == console::FileRefusal::none) {
      ++opens;
      most_open = std::max(most_open, ++open_now);
    }
    return result;
  }
  console::FileRefusal create(const std::string& name) override { return files_.create(name); }
  console::FileRefusal seek(Handle handle, std::int64_t offset) override {
    return files_.seek(handle, offset);
  }
  WriteResult write(Handle handle, std::string_view bytes) override { return files_.write(handle, bytes); }
  console::FileRefusal close(Handle handle) override {
    ++closes;
    --open_now;
    return files_.close(handle);
  }

  int opens = 0;
  int closes = 0;
  int open_now = 0;
  int most_open = 0;

 private:
  host::PosixFiles files_;
};

// One run of the whole editor in a fresh directory holding the sample game file, the keys given as
// redirected standard input. The run ends when the keys run out at the menu.
struct EditorRun {
  explicit EditorRun(std::string_view typed,
                     const std::string& start_file = testing_support::sample_config()) {
    dir.write_file(editor::config_file_name, start_file);
    host.keys.type(typed);
    host.display.keep_pictures = true;
    console::HostPorts ports{host.display, host.keys, host.out, files, host.flags};
    console::Console con(ports);
    status = con.run([](console::Console& c) { editor::run_main_menu(c); });
    file = dir.read_file(editor::config_file_name);
  }

  // The first picture in which some row reads `text`, and that row.
  std::optional<std::pair<const ConsoleState*, int>> find_row(const std::string& text) const {
    for (const ConsoleState& picture : host.display.shown) {
      for (int row = 1; row <= console::screen_rows; ++row) {
        if (row_trimmed(picture, row) == text) return std::make_pair(&picture, row);
      }
    }
    return std::nullopt;
  }
  // The picture behind which the number prompt first waited.
  const ConsoleState* first_prompt_wait() const {
    for (const ConsoleState& picture : host.display.shown) {
      if (picture.cursor_visible && picture.cursor_shape != CursorShape::user) return &picture;
    }
    return nullptr;
  }

  testing_support::TempDir dir{true};
  testing_support::MemoryRun host;
  CountedFiles files;
  int status = -1;
  std::string file;
};

std::string with_byte(std::string bytes, std::int32_t position, int value) {
  bytes.at(static_cast<std::size_t>(position - 1)) = static_cast<char>(value);
  return bytes;
}

// A whole-file comparison that names the differing bytes instead of printing 2,400 of them.
::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "sizes " << actual.size() << " and " << expected.size();
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      failure << "; byte " << i + 1 << " is " << int(static_cast<unsigned char>(actual[i])) << ", expected "
              << int(static_cast<unsigned char>(expected[i]));
    }
  }
  return failure;
}

struct EditCase {
  const char* key;
  const char* typed;
  std::optional<int> stored;  // the byte written, or nothing written
  const char* message;        // the rejection shown, for a refused value
};

std::int32_t field_of(const char* key) {
  switch (key[0]) {
    case '1':
      return editor::field::track;
    case '2':
      return editor::field::hog_count;
    case '3':
      return editor::field::league;
    default:
      return editor::field::race_type;
  }
}

// The row of the first prompt on each editor's screen.
int prompt_row_of(const char* key) {
  return key[0] == '3' ? 5 : key[0] == '4' ? 4 : 1;
}

TEST(SettingEditor, ValuesLandAsBytesAndRefusedOnesLeaveTheFileAlone) {
  const EditCase cases[] = {
      {"1", "5", 5, nullptr},
      {"1", "1", 1, nullptr},
      {"1", "6", std::nullopt, "Try again!"},
      {"1", "0.99", std::nullopt, "Try again!"},
      {"1", "4.5", 4, nullptr},
      {"1", "4.51", 5, nullptr},
      {"1", "4.6", 5, nullptr},
      {"1", "5.2", std::nullopt, "Try again!"},
      {"1", "", std::nullopt, "Try again!"},
      {"2", "0", 0, nullptr},
      {"2", "255", 255, nullptr},
      {"2", "255.4", std::nullopt, "try again!"},
      {"2", "-0.4", std::nullopt, "try again!"},
      {"2", "254.5", 254, nullptr},
      {"2", "", 0, nullptr},
      {"2", "&HFF", 255, nullptr},
      {"2", "17", 17, nullptr},
      {"3", "0", std::nullopt, "try again!"},
      {"3", "1", 1, nullptr},
      {"3", "2", 2, nullptr},
      {"3", "3", 3, nullptr},
      {"3", "4", std::nullopt, "try again!"},
      {"4", "1", 0, nullptr},
      {"4", "2", 3, nullptr},
      {"4", "1.5", 3, nullptr},
      {"4", "0", std::nullopt, "try again!"},
      {"4", "2.5", std::nullopt, "try again!"},
  };
  for (const EditCase& c : cases) {
    const std::string label = std::string("key ") + c.key + ", typed \"" + c.typed + "\"";
    // The sample file with a byte in the field that no edit stores, so that every write shows.
    const std::string start = with_byte(testing_support::sample_config(), field_of(c.key), 0xAA);
    // A refused value waits for one key; "1" is swallowed there and must not open the track editor.
    const std::string typed = std::string(c.key) + c.typed + "\r" + (c.stored ? "" : "1");
    const EditorRun run(typed, start);
    EXPECT_EQ(run.status, 0) << label;
    EXPECT_EQ(run.host.out.text, "") << label;
    const std::string expected = c.stored ? with_byte(start, field_of(c.key), *c.stored) : start;
    EXPECT_TRUE(same_bytes(run.file, expected)) << label;
    EXPECT_EQ(run.files.opens, c.stored ? 1 : 0) << label;
    EXPECT_EQ(run.files.closes, run.files.opens) << label;

    const int message_row = prompt_row_of(c.key) + 1;
    bool message_shown = false;
    for (const ConsoleState& picture : run.host.display.shown) {
      const std::string row = row_trimmed(picture, message_row);
      if (row == "Try again!" || row == "try again!") {
        message_shown = true;
        EXPECT_EQ(row, c.message ? c.message : "") << label;
      }
    }
    EXPECT_EQ(message_shown, c.message != nullptr) << label;
    // Back at the menu at once, after an edit as after a refusal.
    EXPECT_EQ(row_trimmed(run.host.display.last, 1), banner) << label;
  }
}

TEST(SettingEditor, TwoEditsInARowOpenTheFileTwice) {
  const EditorRun run("33\r2100\r");
  std::string expected = testing_support::sample_config();
  expected = with_byte(expected, editor::field::league, 3);
  expected = with_byte(expected, editor::field::hog_count, 100);
  EXPECT_TRUE(same_bytes(run.file, expected));
  EXPECT_EQ(run.files.opens, 2);
  EXPECT_EQ(run.files.closes, 2);
  EXPECT_EQ(run.files.most_open, 1) << "the file is closed before the next edit";
}

TEST(SettingEditor, TrackRefusalStandsBelowTheTypedLine) {
  const EditorRun run("16\rx");
  const auto found = run.find_row("Try again!");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->second, 2);
  EXPECT_EQ(row_trimmed(*found->first, 1), "The # of track you wanna play (1-5):6");
  EXPECT_EQ(found->first->cell(1, 37).character, '6');
}

struct ScreenCase {
  const char* key;
  const char* screen;  // the rows up to the prompt, trailing blanks removed
  int cursor_row;
  int cursor_column;
};

TEST(SettingEditor, TheFourScreensCellForCell) {
  const ScreenCase cases[] = {
      {"1", "The # of track you wanna play (1-5):\n", 1, 37},
      {"2", "The # of Hogs you want (0-255):\n", 1, 32},
      {"3",
       "                       1 - Bronze League\n"
       "                       2 - Silver League\n"
       "                       3 - Gold League\n"
       "\n"
       "                   Select the league you wanna play (1-3):\n",
       5, 59},
      {"4",
       "                        1 - Regular Race\n"
       "                        2 - bonus Race\n"
       "\n"
       "              Select the type of race you wanna play (1-2):\n",
       4, 60},
  };
  for (const ScreenCase& c : cases) {
    const EditorRun run(c.key);
    const ConsoleState* picture = run.first_prompt_wait();
    ASSERT_NE(picture, nullptr) << c.key;
    std::string expected = c.screen;
    const auto rows = std::count(expected.begin(), expected.end(), '\n');
    for (auto row = rows; row < console::screen_rows; ++row) expected += "\n";
    EXPECT_EQ(screen_text(*picture), expected) << "key " << c.key;
    for (int row = 1; row <= console::screen_rows; ++row) {
      for (int column = 1; column <= console::screen_columns; ++column) {
        ASSERT_EQ(picture->cell(row, column).attribute, 0x07) << row << "," << column;
      }
    }
    EXPECT_EQ(picture->cursor_row, c.cursor_row) << c.key;
    EXPECT_EQ(picture->cursor_column, c.cursor_column) << c.key;
    EXPECT_EQ(picture->cursor_shape, CursorShape::underline);
  }
}

TEST(SettingEditor, LeagueRefusalRowsAndThePromptAgainAtColumnOne) {
  const EditorRun run("3x\r2\r");
  const auto found = run.find_row("Redo from start");
  ASSERT_TRUE(found);
  const ConsoleState& picture = *found->first;
  EXPECT_EQ(found->second, 7);
  EXPECT_EQ(row_trimmed(picture, 5), std::string(19, ' ') + "Select the league you wanna play (1-3):x");
  EXPECT_EQ(row_trimmed(picture, 6), "");
  EXPECT_EQ(row_trimmed(picture, 8), "Select the league you wanna play (1-3):");
  EXPECT_TRUE(same_bytes(run.file, with_byte(testing_support::sample_config(), editor::field::league, 2)));
}

TEST(SettingEditor, RaceTypeRefusalAfterARedoStandsBelowTheSecondLine) {
  const EditorRun run("4abc\r0\rq");
  const auto found = run.find_row("try again!");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->second, 8);  // prompt at row 4, Redo on row 6, prompt again on row 7
  EXPECT_EQ(row_trimmed(*found->first, 7), "Select the type of race you wanna play (1-2):0");
  EXPECT_TRUE(same_bytes(run.file, testing_support::sample_config()));
}

TEST(SettingEditor, TheTableHasTheFourSettings) {
  for (const char* key : {"1", "2", "3", "4"}) {
    const editor::Setting* setting = editor::setting_of(key);
    ASSERT_NE(setting, nullptr) << key;
    EXPECT_EQ(setting->key, key);
  }
  EXPECT_EQ(editor::setting_of("5"), nullptr);
  EXPECT_EQ(editor::setting_of(""), nullptr);
}

}  // namespace
