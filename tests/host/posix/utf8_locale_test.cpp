// Whether the locale's characters are UTF-8, in a child process with each case's environment: the
// one test of the screen's glyphs and of standard error's messages.

#include "host/posix/utf8_locale.hpp"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "tests/support/child_process.hpp"

namespace {

using testing_support::expect_child_result;
using testing_support::in_child;
using testing_support::Unavailable;

struct LocaleCase {
  const char* name;
  const char* lc_all;  // nullptr: unset
  const char* lc_ctype;
  const char* lang;
  // The answer where the locales of Debian's libc-bin alone are installed (C.utf8); for a case whose
  // locale may be installed or not (en_US.utf8), std::nullopt: the C library's own answer decides.
  std::optional<bool> utf8;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8Locale : public ::testing::TestWithParam<LocaleCase> {};

// The answer is the one that setlocale and the locale's character set give, for every environment:
// what utf8_locale() says is compared with them in the same child, after it.
TEST_P(Utf8Locale, FollowsTheEnvironmentsLocale) {
  const LocaleCase& c = GetParam();
  const auto result = in_child([&] {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) throw Unavailable{"no C.UTF-8 locale here"};
    std::setlocale(LC_CTYPE, "C");
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.lc_all}, {"LC_CTYPE", c.lc_ctype}, {"LANG", c.lang}};
    for (const auto& [variable, value] : variables) {
      if (value)
        ::setenv(variable, value, 1);
      else
        ::unsetenv(variable);
    }
    const bool ours = host::utf8_locale();
    std::setlocale(LC_CTYPE, "");
    const bool library = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (ours != library)
      return std::string("ours ") + (ours ? "UTF-8" : "not UTF-8") + ", the C library's other";
    if (c.utf8) return std::string(ours ? "UTF-8" : "not UTF-8");
    return std::string("the C library's");
  });
  expect_child_result(result, c.utf8 ? (*c.utf8 ? "UTF-8" : "not UTF-8") : "the C library's");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Locale,
    ::testing::Values(LocaleCase{"Utf8", "C.UTF-8", nullptr, nullptr, true},
                      LocaleCase{"Utf8SpelledAsInstalled", "C.utf8", nullptr, nullptr, true},
                      LocaleCase{"C", "C", nullptr, nullptr, false},
                      LocaleCase{"Posix", "POSIX", nullptr, nullptr, false},
                      LocaleCase{"LangAlone", nullptr, nullptr, "C.UTF-8", true},
                      LocaleCase{"CtypeAlone", nullptr, "C.UTF-8", nullptr, true},
                      LocaleCase{"LcAllBeforeLang", "C", nullptr, "C.UTF-8", false},
                      LocaleCase{"LcAllBeforeCtype", "POSIX", "C.UTF-8", nullptr, false},
                      LocaleCase{"CtypeBeforeLang", nullptr, "C", "C.UTF-8", false},
                      LocaleCase{"UtfCtypeBeforeCLang", nullptr, "C.UTF-8", "C", true},
                      LocaleCase{"EmptyLcAllIsPassedOver", "", nullptr, "C.UTF-8", true},
                      LocaleCase{"EmptyCtypeIsPassedOver", nullptr, "", "C.UTF-8", true},
                      LocaleCase{"AllEmpty", "", "", "", false},
                      LocaleCase{"NoLocaleAtAll", nullptr, nullptr, nullptr, false},
                      LocaleCase{"ALocaleNotInstalled", "xx_YY.UTF-8", nullptr, nullptr, false},
                      LocaleCase{"ANotInstalledOneBeforeAnInstalledOne", nullptr, "xx_YY.UTF-8", "C.UTF-8",
                                 false},
                      LocaleCase{"ANameThatIsNoLocale", "../../etc/passwd", nullptr, nullptr, false},
                      LocaleCase{"ACaseOfCThatIsNotC", "c", nullptr, nullptr, false},
                      LocaleCase{"UsEnglishInUtf8", "en_US.utf8", nullptr, nullptr, std::nullopt},
                      LocaleCase{"UsEnglishWithoutCodeset", nullptr, nullptr, "en_US", std::nullopt}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// The name as the C library picks it: the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty.
TEST(CharacterLocaleName, IsTheFirstVariableSetAndNotEmpty) {
  struct NameCase {
    std::map<std::string, std::string> environment;
    const char* name;
  };
  const NameCase cases[] = {
      {{}, nullptr},
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
      {{{"LC_CTYPE", "C"}, {"LANG", "de_DE.UTF-8"}}, "C"},
      {{{"LC_ALL", "POSIX"}, {"LC_CTYPE", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "POSIX"},
      {{{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "C.UTF-8"}}, "C.UTF-8"},
      {{{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", ""}}, nullptr},
      {{{"LC_MESSAGES", "C.UTF-8"}}, nullptr},
  };
  for (const NameCase& c : cases) {
    const char* name = host::character_locale_name([&](const char* variable) -> const char* {
      const auto found = c.environment.find(variable);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_STREQ(name, c.name);
  }
}

}  // namespace
