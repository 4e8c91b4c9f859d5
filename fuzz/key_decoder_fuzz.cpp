// The key decoder on arbitrary byte streams: it never crashes and never leaves a decision waiting
// past its deadline; it gives the same keystrokes whether the stream comes whole, byte by byte or
// cut in two at any point; it gives only keystrokes of the keyboard model; and on streams of plain
// characters and complete escape sequences no byte of a sequence becomes a typed character.
//
// Input: the first byte chooses the stream and the options (bit 0: a stream built of plain characters
// and sequences from the rest, otherwise the rest as it is; bit 1: the erase character is 8 instead of
// 127).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/key_stream.hpp"
#include "fuzz/support/extended_keys.hpp"
#include "fuzz/support/finding.hpp"
#include "host/key_decoder.hpp"

namespace {

using console::Keystroke;
using host::Clock;

// Every part arrives at the same moment, so that no lone Escape's wait runs out between two parts;
// the last drain is long after every deadline.
const Clock::time_point arrival = Clock::time_point{} + std::chrono::hours(24);
const Clock::time_point long_after = arrival + std::chrono::hours(1);

// Built streams stop growing here: every cut of a stream is decoded, so the work grows with the square.
constexpr std::size_t stream_limit = 320;

void print_bytes(const char* label, std::string_view bytes) {
  std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
  for (unsigned char c : bytes) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
}

void print_keys(const char* label, const std::vector<Keystroke>& keys) {
  std::fprintf(stderr, "%s:", label);
  for (const Keystroke& key : keys) {
    static constexpr const char* kinds[] = {"char", "ext", "break", "drop"};
    std::fprintf(stderr, " %s:%u", kinds[static_cast<int>(key.kind)], key.code);
  }
  std::fprintf(stderr, "\n");
}

void check_keystroke(const Keystroke& key) {
  if (key.kind == Keystroke::Kind::character && key.code == 0)
    fuzzing::finding("a character keystroke of code 0");
  if (key.kind == Keystroke::Kind::extended && !fuzzing::is_delivered_scan_code(key.code)) {
    std::fprintf(stderr, "scan code %u\n", key.code);
    fuzzing::finding("an extended keystroke whose scan code the keyboard does not deliver");
  }
}

// Takes every keystroke that is decided at `now`.
void drain(host::KeyDecoder& decoder, Clock::time_point now, std::size_t bytes_fed,
           std::vector<Keystroke>& keys) {
  while (auto key = decoder.next(now)) {
    check_keystroke(*key);
    keys.push_back(*key);
    // Every keystroke takes at least one byte; more would never end.
    if (keys.size() > bytes_fed) fuzzing::finding("more keystrokes than bytes");
  }
}

// Feeds the parts one after the other, taking what is decided after each, then the rest.
std::vector<Keystroke> decode(const std::vector<std::string_view>& parts, host::KeyDecoder::Options options) {
  host::KeyDecoder decoder(options);
  std::vector<Keystroke> keys;
  std::size_t fed = 0;
  for (std::string_view part : parts) {
    decoder.feed(part, arrival);
    fed += part.size();
    drain(decoder, arrival, fed, keys);
    // A deadline already reached with nothing decided would make a host wait for nothing, forever.
    if (auto deadline = decoder.deadline(); deadline && *deadline <= arrival) {
      fuzzing::finding("a deadline that has passed but decides nothing");
    }
  }
  drain(decoder, long_after, fed, keys);
  if (decoder.deadline()) fuzzing::finding("a sequence still undecided long after its deadline");
  return keys;
}

void check_splits(std::string_view stream, host::KeyDecoder::Options options,
                  const std::vector<Keystroke>& whole) {
  const auto expect_same = [&](const std::vector<std::string_view>& parts, const char* how) {
    const std::vector<Keystroke> split = decode(parts, options);
    if (split == whole) return;
    print_bytes("stream", stream);
    for (std::string_view part : parts) print_bytes("  part", part);
    print_keys("whole", whole);
    print_keys("split", split);
    fuzzing::finding(how);
  };

  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < stream.size(); ++i) bytes.push_back(stream.substr(i, 1));
  expect_same(bytes, "fed byte by byte, the stream decodes differently");
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    expect_same({stream.substr(0, cut), stream.substr(cut)}, "cut in two, the stream decodes differently");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  host::KeyDecoder::Options options;
  if (choice & 2) options.erase_character = 8;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);

  if (choice & 1) {
    const std::vector<fuzzing::StreamToken> tokens = fuzzing::build_key_stream(rest, stream_limit);
    const std::string stream = fuzzing::stream_bytes(tokens);
    const std::vector<Keystroke> whole = decode({stream}, options);
    if (!fuzzing::keeps_sequences_whole(tokens, whole)) {
      for (const auto& token : tokens) print_bytes(token.sequence ? "sequence" : "character", token.bytes);
      print_keys("keys", whole);
      fuzzing::finding("a byte of an escape sequence became a typed character, or a character was lost");
    }
    check_splits(stream, options, whole);
  } else {
    const std::string_view stream(reinterpret_cast<const char*>(rest.data()), rest.size());
    check_splits(stream, options, decode({stream}, options));
  }
  return 0;
}
