// Whether the locale's characters are UTF-8, in a child process with each case's environment: the
// one test of the screen's glyphs and of standard error's messages.

#include "host/posix/utf8_locale.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/child_process.hpp"

namespace {

using testing_support::expect_child_result;
using testing_support::in_child;
using testing_support::Unavailable;

struct LocaleCase {
  const char* name;
  // A null pointer and an empty string differ here: null removes the variable from the
  // environment, while a string is set as it stands.
  const char* lc_all;  // nullptr: unset
  const char* lang;
  bool utf8;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8Locale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Utf8Locale, FollowsTheEnvironmentsLocale) {
  const LocaleCase& c = GetParam();
  // The environment and the C locale belong to the whole process, so they are changed in a child
  // and other tests keep theirs.
  const auto result = in_child([&] {
    // setlocale returns null for a locale the system lacks, and the cases that expect UTF-8 could
    // not hold without this one.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) throw Unavailable{"no C.UTF-8 locale here"};
    // The probe above left a UTF-8 locale active; going back to C keeps it from deciding the
    // answer.
    std::setlocale(LC_CTYPE, "C");
    ::unsetenv("LC_CTYPE");
    // LC_ALL outranks LC_CTYPE, which outranks LANG. With LC_CTYPE removed, LcAllBeforeLang sets
    // LC_ALL to C and LANG to C.UTF-8, and expects false.
    if (c.lc_all)
      ::setenv("LC_ALL", c.lc_all, 1);
    else
      ::unsetenv("LC_ALL");
    if (c.lang)
      ::setenv("LANG", c.lang, 1);
    else
      ::unsetenv("LANG");
    return std::string(host::utf8_locale() ? "UTF-8" : "not UTF-8");
  });
  expect_child_result(result, c.utf8 ? "UTF-8" : "not UTF-8");
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Locale,
                         ::testing::Values(LocaleCase{"Utf8", "C.UTF-8", nullptr, true},
                                           LocaleCase{"C", "C", nullptr, false},
                                           LocaleCase{"Posix", "POSIX", nullptr, false},
                                           LocaleCase{"LangAlone", nullptr, "C.UTF-8", true},
                                           LocaleCase{"LcAllBeforeLang", "C", "C.UTF-8", false},
                                           LocaleCase{"NoLocaleAtAll", nullptr, nullptr, false},
                                           LocaleCase{"ALocaleNotInstalled", "xx_YY.UTF-8", nullptr, false}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                           // GoogleTest needs these names unique and free of spaces and
                           // punctuation.
                           return std::string(info.param.name);
                         });

}  // namespace
