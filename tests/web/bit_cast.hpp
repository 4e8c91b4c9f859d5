#pragma once
// std::bit_cast for the tests built with emscripten 3.1.6, whose C++ library lacks it though its
// compiler has the built-in that C++ libraries implement it with. Included in front of every test
// source of the web build; elsewhere the library's own is used.

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
