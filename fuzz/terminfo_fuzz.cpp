// Compiled terminfo entries from arbitrary bytes: the reader never crashes nor reads outside the
// bytes, and the summary that start-up reads TERM's entry with takes exactly the bytes that the
// whole entry's reader takes for an entry, and says of bce, RGB, Tc and BE what the whole entry says.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/finding.hpp"
#include "host/terminal/terminfo_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto whole = host::parse_terminfo(bytes);
  const auto summary = host::summarize_terminfo(bytes);
  fuzzing::require(whole.has_value() == summary.has_value(),
                   "the summary and the whole entry differ on whether the bytes are an entry");
  if (!whole) return 0;
  const host::TerminfoSummary expected{whole->flag("bce"), whole->has_extended("RGB"), whole->flag("Tc"),
                                       whole->has_extended("BE")};
  fuzzing::require(*summary == expected, "the summary says otherwise than the whole entry");
  return 0;
}
