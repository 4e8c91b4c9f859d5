// What the environment says of the terminal: TERM and its entry on this machine, COLORTERM,
// KONSOLE_VERSION; each variable set for the test and put back after it.

#include "host/posix/terminal_facts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace host {
namespace {

// Sets the variables for its lifetime (std::nullopt: unset), then puts back what was there.
class Environment {
 public:
  // The constructor records each variable's present value before replacing it. Every variable a
  // test names is restored, including one that it only unsets.
  explicit Environment(const std::map<std::string, std::optional<std::string>>& variables) {
    for (const auto& [name, value] : variables) {
      const char* before = std::getenv(name.c_str());
      // The text is copied into a string before set runs, since the pointer from getenv may not
      // outlive a later setenv or unsetenv. A null pointer is kept as nullopt, so that a variable
      // that was unset is unset again and not left as an empty string.
      saved_[name] = before ? std::optional<std::string>(before) : std::nullopt;
      set(name, value);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) set(name, value);
  }

 private:
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(TerminalFacts, ComeFromTheEnvironmentAndTheEntryOfTerm) {
  {
    // TERMINFO and TERMINFO_DIRS are cleared so that a developer's own directories cannot supply a
    // different xterm-direct entry.
    Environment environment({{"TERM", "xterm-direct"},
                             {"COLORTERM", std::nullopt},
                             {"KONSOLE_VERSION", std::nullopt},
                             {"TERMINFO", std::nullopt},
                             {"TERMINFO_DIRS", std::nullopt}});
    const TerminalFacts facts = terminal_facts_from_environment();
    EXPECT_EQ(facts.term, "xterm-direct");
    EXPECT_EQ(facts.colorterm, "");
    EXPECT_FALSE(facts.konsole_environment);
    // The assertion leaves the test before an empty description is dereferenced; the variables are
    // still restored, by the destructor.
    ASSERT_TRUE(facts.description);
    EXPECT_TRUE(facts.description->background_colour_erase);
    EXPECT_TRUE(facts.description->direct_colour);
    // COLORTERM is unset here, so it cannot be what makes truecolor true.
    EXPECT_TRUE(decide(facts).truecolor);
  }
  {
    Environment environment({{"TERM", "screen"}, {"COLORTERM", "truecolor"}, {"KONSOLE_VERSION", "221203"}});
    const TerminalFacts facts = terminal_facts_from_environment();
    EXPECT_EQ(facts.colorterm, "truecolor");
    EXPECT_TRUE(facts.konsole_environment);
    ASSERT_TRUE(facts.description);
    EXPECT_FALSE(facts.description->background_colour_erase) << "GNU screen's entry: no bce";
    EXPECT_FALSE(decide(facts).erase_fills_with_background);
  }
  {
    Environment environment({{"TERM", "no-such-terminal"}, {"TERMINFO", std::nullopt}});
    EXPECT_FALSE(terminal_facts_from_environment().description);
  }
  {
    // An unset TERM is reported as an empty string, and no description comes with it.
    Environment environment({{"TERM", std::nullopt}});
    EXPECT_EQ(terminal_facts_from_environment().term, "");
    EXPECT_FALSE(terminal_facts_from_environment().description);
  }
}

}  // namespace
}  // namespace host
