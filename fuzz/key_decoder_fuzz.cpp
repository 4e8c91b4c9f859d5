// The key decoder on arbitrary byte streams: it never crashes and never leaves a decision waiting
// past its deadline; it gives the same keystrokes and terminal replies whether the stream comes
// whole, byte by byte or cut in two (at every point of a short stream, at points chosen by the
// input's hash in a longer one); it gives only keystrokes of the keyboard model; and on streams of
// plain characters and complete escape sequences no byte of a sequence becomes a typed character.
//
// With the start-up questions' answers awaited, a stream of answers and typed characters cut at every
// point (or at hashed points), its second part 200 ms after the first, and fed byte by byte 200 ms
// apart, gives the same answers as whole and none of their bytes as keys. With bracketed paste on, a
// paste of every kind of byte (every control among them) types exactly its characters and line
// breaks, whole and cut anywhere.
//
// Input: the first byte chooses the stream and the options (bit 0: a stream built of plain characters
// and sequences from the rest, otherwise the rest as it is; bit 1: the erase character is 8 instead of
// 127; bit 2: answers are awaited, and with bit 0 the stream is one of answers; bit 3: bracketed paste
// is on, and with bit 0 the stream is a paste).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/answer_stream.hpp"
#include "fuzz/key_stream.hpp"
#include "fuzz/paste_stream.hpp"
#include "fuzz/support/extended_keys.hpp"
#include "fuzz/support/finding.hpp"
#include "host/terminal/key_decoder.hpp"

namespace {

using console::Keystroke;
using host::Clock;

// Within one decode every part arrives at the same moment, so that no lone Escape's wait runs out
// between two parts; the last drain is long after every deadline. The next decode on the same
// decoder comes later still.
constexpr Clock::duration settle_time = std::chrono::hours(1);

// Built streams stop growing here.
constexpr std::size_t stream_limit = 200;
// Streams up to this long are cut at every point; longer ones at this many points chosen by the
// input's hash, since each cut decodes the whole stream again.
constexpr std::size_t cut_points = 24;

void print_bytes(const char* label, std::string_view bytes) {
  std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
  for (unsigned char c : bytes) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
}

void print_keys(const char* label, const std::vector<Keystroke>& keys) {
  std::fprintf(stderr, "%s:", label);
  for (const Keystroke& key : keys) {
    static constexpr const char* kinds[] = {"char", "ext", "break", "drop", "noform"};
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

struct Decoded {
  std::vector<Keystroke> keys;
  std::vector<host::TerminalReply> replies;
  friend bool operator==(const Decoded&, const Decoded&) = default;
};

// How a decoder is set up for one input.
struct Setting {
  std::uint8_t erase_character = 127;
  bool answers_awaited = false;
  bool bracketed_paste = false;
};

// A decoder that has taken nothing yet, for each erase character, copied rather than built: building
// the key table anew for every input would take most of the run.
host::KeyDecoder fresh_decoder(const Setting& setting) {
  static const host::KeyDecoder erase_127({.erase_character = 127});
  static const host::KeyDecoder erase_8({.erase_character = 8});
  host::KeyDecoder decoder = setting.erase_character == 8 ? erase_8 : erase_127;
  if (setting.answers_awaited) decoder.await_answers_until(Clock::time_point::max());
  decoder.set_bracketed_paste(setting.bracketed_paste);
  return decoder;
}

// A decoder and its clock. Once it has decided everything it was given, a decoder takes the next
// stream as a new one would: a host keeps one decoder for the whole session.
struct TimedDecoder {
  host::KeyDecoder decoder;
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(24);
};

// Feeds the parts one after the other, taking what is decided after each, then the rest.
Decoded decode(TimedDecoder& timed, const std::vector<std::string_view>& parts) {
  host::KeyDecoder& decoder = timed.decoder;
  const Clock::time_point arrival = timed.now;
  const Clock::time_point long_after = arrival + settle_time;
  timed.now = long_after + settle_time;
  Decoded decoded;
  std::vector<Keystroke>& keys = decoded.keys;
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
  while (auto reply = decoder.next_reply()) decoded.replies.push_back(*reply);
  return decoded;
}

// Decodes the cuts of the stream on one decoder, one after the other, and compares each with the
// stream decoded whole by a new decoder.
void check_splits(std::string_view stream, const Setting& setting, const Decoded& whole) {
  TimedDecoder timed{fresh_decoder(setting)};
  const auto expect_same = [&](const std::vector<std::string_view>& parts, const char* how) {
    // A paste left open keeps a decoder in it: with bracketed paste on, each cut has a new one.
    if (setting.bracketed_paste) timed = TimedDecoder{fresh_decoder(setting)};
    const Decoded split = decode(timed, parts);
    if (split == whole) return;
    print_bytes("stream", stream);
    for (std::string_view part : parts) print_bytes("  part", part);
    print_keys("whole", whole.keys);
    print_keys("split", split.keys);
    std::fprintf(stderr, "replies: whole %zu, split %zu\n", whole.replies.size(), split.replies.size());
    fuzzing::finding(how);
  };

  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < stream.size(); ++i) bytes.push_back(stream.substr(i, 1));
  expect_same(bytes, "fed byte by byte, the stream decodes differently");

  const auto cut_at = [&](std::size_t cut) {
    expect_same({stream.substr(0, cut), stream.substr(cut)}, "cut in two, the stream decodes differently");
  };
  if (stream.size() <= cut_points + 1) {
    for (std::size_t cut = 1; cut < stream.size(); ++cut) cut_at(cut);
    return;
  }
  std::size_t state = std::hash<std::string_view>{}(stream);
  for (std::size_t i = 0; i < cut_points; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    cut_at(1 + (state >> 33) % (stream.size() - 1));
  }
}

// The parts arrive `gap` apart, each drained just before the next: an answer's pieces on a slow link.
Decoded decode_apart(TimedDecoder& timed, const std::vector<std::string_view>& parts, Clock::duration gap) {
  host::KeyDecoder& decoder = timed.decoder;
  Clock::time_point now = timed.now;
  Decoded decoded;
  std::size_t fed = 0;
  for (std::string_view part : parts) {
    decoder.feed(part, now);
    fed += part.size();
    now += gap;
    drain(decoder, now - std::chrono::milliseconds(1), fed, decoded.keys);
  }
  drain(decoder, now + settle_time, fed, decoded.keys);
  if (decoder.deadline()) fuzzing::finding("a sequence still undecided long after its deadline");
  timed.now = now + 2 * settle_time;
  while (auto reply = decoder.next_reply()) decoded.replies.push_back(*reply);
  return decoded;
}

// Answers awaited: the stream whole gives its typed characters and keys that are not delivered only,
// and the same cut anywhere and byte by byte with 200 ms between the pieces.
void check_answers(const fuzzing::AnswerStream& stream, const Setting& setting) {
  constexpr auto gap = std::chrono::milliseconds(200);
  TimedDecoder timed{fresh_decoder(setting)};
  const Decoded whole = decode(timed, {stream.bytes});
  std::string typed;
  for (const Keystroke& key : whole.keys) {
    if (key.kind == Keystroke::Kind::character) {
      typed.push_back(static_cast<char>(key.code));
    } else if (key.kind != Keystroke::Kind::not_delivered) {
      print_bytes("stream", stream.bytes);
      fuzzing::finding("an answer became a key");
    }
  }
  if (typed != stream.typed) {
    print_bytes("stream", stream.bytes);
    print_keys("keys", whole.keys);
    fuzzing::finding("an answer's bytes were typed, or a typed character was lost");
  }
  const auto expect_same = [&](const std::vector<std::string_view>& parts, const char* how) {
    const Decoded apart = decode_apart(timed, parts, gap);
    if (apart == whole) return;
    print_bytes("stream", stream.bytes);
    for (std::string_view part : parts) print_bytes("  part", part);
    print_keys("whole", whole.keys);
    print_keys("apart", apart.keys);
    fuzzing::finding(how);
  };
  const std::string_view bytes = stream.bytes;
  std::vector<std::string_view> one_by_one;
  for (std::size_t i = 0; i < bytes.size(); ++i) one_by_one.push_back(bytes.substr(i, 1));
  expect_same(one_by_one, "answers fed byte by byte 200 ms apart decode differently");
  std::size_t state = std::hash<std::string_view>{}(bytes);
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    std::size_t cut = i;
    if (bytes.size() > cut_points + 1) {
      if (i > cut_points) break;
      state = state * 6364136223846793005u + 1442695040888963407u;
      cut = 1 + (state >> 33) % (bytes.size() - 1);
    }
    expect_same({bytes.substr(0, cut), bytes.substr(cut)},
                "answers cut in two, 200 ms apart, decode differently");
  }
}

// Bracketed paste on: the paste, and a key behind it, type exactly what the paste holds.
void check_paste(const fuzzing::PasteStream& paste, const Setting& setting) {
  const std::string stream = paste.bytes + "z";
  std::vector<Keystroke> expected = paste.keys;
  expected.push_back(Keystroke::character('z'));
  TimedDecoder fresh{fresh_decoder(setting)};
  const Decoded whole = decode(fresh, {stream});
  if (whole.keys != expected) {
    print_bytes("stream", stream);
    print_keys("expected", expected);
    print_keys("keys", whole.keys);
    fuzzing::finding("a paste typed other than its text, or a control in it acted as a key");
  }
  check_splits(stream, setting, whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const Setting setting{static_cast<std::uint8_t>((choice & 2) ? 8 : 127), (choice & 4) != 0,
                        (choice & 8) != 0};
  const std::span<const std::uint8_t> rest(data + 1, size - 1);

  if ((choice & 1) && setting.bracketed_paste) {
    check_paste(fuzzing::build_paste_stream(rest, stream_limit), setting);
  } else if ((choice & 1) && setting.answers_awaited) {
    check_answers(fuzzing::build_answer_stream(rest, stream_limit), setting);
  } else if (choice & 1) {
    const std::vector<fuzzing::StreamToken> tokens = fuzzing::build_key_stream(rest, stream_limit);
    const std::string stream = fuzzing::stream_bytes(tokens);
    TimedDecoder fresh{fresh_decoder(setting)};
    const Decoded whole = decode(fresh, {stream});
    if (!fuzzing::keeps_sequences_whole(tokens, whole.keys)) {
      for (const auto& token : tokens) print_bytes(token.sequence ? "sequence" : "character", token.bytes);
      print_keys("keys", whole.keys);
      fuzzing::finding("a byte of an escape sequence became a typed character, or a character was lost");
    }
    check_splits(stream, setting, whole);
  } else {
    const std::string_view stream(reinterpret_cast<const char*>(rest.data()), rest.size());
    TimedDecoder fresh{fresh_decoder(setting)};
    check_splits(stream, setting, decode(fresh, {stream}));
  }
  return 0;
}
