#include "fuzz/key_stream.hpp"

#include <functional>

namespace fuzzing {

namespace {

// Reads the program's bytes one by one; 0 once they are used up.
class ByteSource {
 public:
  explicit ByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return next_ >= bytes_.size(); }
  std::uint8_t next() { return done() ? 0 : bytes_[next_++]; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

constexpr char escape = '\x1b';

// A final byte of a control sequence (0x40 to 0x7E). "[" is left out: after "ESC [" it begins the
// Linux console's function keys, which take one more byte.
char control_final(std::uint8_t choice) {
  const char c = static_cast<char>(0x40 + choice % 63);
  return c == '[' ? '@' : c;
}

// CSI, parameter bytes (0x30 to 0x3F), at most one intermediate byte, a final byte. "$" is left out of
// the intermediates: rxvt ends its shifted keys with it (CSI 2 $ is Shift-Ins).
std::string generic_control_sequence(ByteSource& source) {
  std::string bytes{escape, '['};
  std::size_t parameters = source.next() % 12;
  if (parameters == 11) parameters += source.next() % 64;       // now and then a long one
  if (parameters == 74) parameters = 250 + source.next() % 16;  // and one too long to hold
  for (std::size_t i = 0; i < parameters; ++i) bytes.push_back(static_cast<char>(0x30 + source.next() % 16));
  if (source.next() % 4 == 0) {
    constexpr std::string_view intermediates = " !\"#%&'()*+,-./";
    bytes.push_back(intermediates[source.next() % intermediates.size()]);
  }
  bytes.push_back(control_final(source.next()));
  return bytes;
}

// The shapes of the keys that terminals send: CSI <n> ; <modifiers> <final>.
std::string key_shaped_sequence(ByteSource& source) {
  std::string bytes{escape, '['};
  bytes += std::to_string(source.next() % 35);
  if (source.next() % 2 == 0) bytes += ";" + std::to_string(1 + source.next() % 16);
  constexpr std::string_view finals = "ABCDEFHPQRSZ~u^@";
  bytes.push_back(finals[source.next() % finals.size()]);
  return bytes;
}

// OSC or DCS: ESC ] or ESC P, printable bytes, the string terminator ESC \ (or for OSC the bell).
std::string control_string(ByteSource& source) {
  const bool operating_system = source.next() % 2 == 0;
  std::string bytes{escape, operating_system ? ']' : 'P'};
  std::size_t length = source.next() % 40;
  if (length == 39) length = 250 + source.next() % 16;  // now and then one too long to hold
  for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(0x20 + source.next() % 95));
  if (operating_system && source.next() % 2 == 0) {
    bytes.push_back('\a');
  } else {
    bytes += "\x1b\\";
  }
  return bytes;
}

std::string single_shift_sequence(ByteSource& source) {
  return {escape, 'O', control_final(source.next())};
}

std::string linux_function_key(ByteSource& source) {
  return {escape, '[', '[', static_cast<char>('A' + source.next() % 5)};
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// CSI <code> u (the progressive keyboard protocol), CSI 27 ; <modifiers> ; <code> ~ (xterm's
// modified keys) and the keypad's keys in application mode (SS3 j to y, SS3 M, SS3 X: "*", "+", ",",
// "-", ".", "/", the digits, Enter, "=") stand for a typed character: these alone may give a
// character keystroke.
bool reports_character(const std::string& sequence) {
  if (sequence[1] == 'O') {
    const char final = sequence[2];
    return (final >= 'j' && final <= 'y') || final == 'M' || final == 'X';
  }
  const std::string_view body = std::string_view(sequence).substr(2);
  if (body.size() >= 2 && is_digit(body.front()) && body.back() == 'u') return true;
  return body.starts_with("27;") && body.back() == '~';
}

}  // namespace

std::vector<StreamToken> build_key_stream(std::span<const std::uint8_t> program, std::size_t byte_limit) {
  ByteSource source(program);
  std::vector<StreamToken> tokens;
  for (std::size_t length = 0; !source.done() && length < byte_limit; length += tokens.back().bytes.size()) {
    const std::uint8_t kind = source.next() % 9;
    if (kind < 3) {
      tokens.push_back({false, std::string(1, static_cast<char>(0x20 + source.next() % 95))});
    } else if (kind < 5) {
      tokens.push_back({true, generic_control_sequence(source)});
    } else if (kind == 5) {
      tokens.push_back({true, key_shaped_sequence(source)});
    } else if (kind == 6) {
      tokens.push_back({true, single_shift_sequence(source)});
    } else if (kind == 7) {
      tokens.push_back({true, control_string(source)});
    } else {
      tokens.push_back({true, linux_function_key(source)});
    }
  }
  return tokens;
}

std::string stream_bytes(const std::vector<StreamToken>& tokens) {
  std::string bytes;
  for (const StreamToken& token : tokens) bytes += token.bytes;
  return bytes;
}

bool keeps_sequences_whole(const std::vector<StreamToken>& tokens,
                           const std::vector<console::Keystroke>& keys) {
  // matches[t][k]: tokens from t on give exactly keys from k on. 0 unknown, 1 yes, 2 no.
  std::vector<std::vector<std::uint8_t>> memo(tokens.size() + 1,
                                              std::vector<std::uint8_t>(keys.size() + 1, 0));
  std::function<bool(std::size_t, std::size_t)> matches = [&](std::size_t t, std::size_t k) -> bool {
    if (t == tokens.size()) return k == keys.size();
    std::uint8_t& known = memo[t][k];
    if (known != 0) return known == 1;
    bool result = false;
    const StreamToken& token = tokens[t];
    if (!token.sequence) {
      const auto code = static_cast<std::uint8_t>(token.bytes[0]);
      result = k < keys.size() && keys[k] == console::Keystroke::character(code) && matches(t + 1, k + 1);
    } else {
      result = matches(t + 1, k);
      if (!result && k < keys.size()) {
        const bool character = keys[k].kind == console::Keystroke::Kind::character;
        result = (!character || reports_character(token.bytes)) && matches(t + 1, k + 1);
      }
    }
    known = result ? 1 : 2;
    return result;
  };
  return matches(0, 0);
}

}  // namespace fuzzing
