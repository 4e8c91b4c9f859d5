#include "host/terminal/key_decoder.hpp"

#include <algorithm>

#include "host/pc/pc_keyboard.hpp"
#include "host/terminal/bracketed_paste.hpp"
#include "host/terminal/utf8.hpp"

namespace host {

namespace {

using console::Keystroke;

constexpr char escape = '\x1b';
constexpr char bell = '\x07';
// A sequence longer than this is no key and no answer the program waits for; it is thrown away
// without being held.
constexpr std::size_t longest_sequence = 256;

std::uint8_t byte_at(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

bool in_range(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
  return byte >= low && byte <= high;
}

bool starts_with(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// Whether held bytes may be the start of one of the terminal's answers: CSI ? and CSI > (the
// device attributes, the mode reports, the keyboard protocol's flags), DCS and OSC (the strings),
// and the lone Escape or CSI that each of them begins with.
bool may_begin_answer(std::string_view held) {
  if (held.empty() || held[0] != escape) return false;
  if (held.size() == 1) return true;
  switch (held[1]) {
    case '[':
      return held.size() == 2 || held[2] == '?' || held[2] == '>';
    case 'P':
    case ']':
      return true;
    default:
      return false;
  }
}

// How far the unit at the start of the bytes reaches: a character, a UTF-8 character, or Escape
// with what follows it.
struct Extent {
  enum class Kind : std::uint8_t {
    partial,    // the bytes ran out before its end
    complete,   // it takes `length` bytes
    malformed,  // its first `length` bytes begin it, the next byte cannot go on with it
  };
  Kind kind;
  std::size_t length = 0;
};
constexpr Extent partial{Extent::Kind::partial};
constexpr Extent complete(std::size_t length) {
  return {Extent::Kind::complete, length};
}
constexpr Extent malformed(std::size_t length) {
  return {Extent::Kind::malformed, length};
}

// A UTF-8 character from `start`; overlong forms, surrogates and values past U+10FFFF are malformed.
Extent utf8_extent(std::string_view bytes, std::size_t start) {
  const Utf8Character character = read_utf8(bytes.substr(start));
  switch (character.kind) {
    case Utf8Character::Kind::partial:
      return partial;
    case Utf8Character::Kind::complete:
      return complete(start + character.length);
    case Utf8Character::Kind::malformed:
      break;
  }
  return malformed(start + character.length);
}

// CSI and SS3 from `start`: parameter and intermediate bytes, then one final byte.
Extent control_sequence_extent(std::string_view bytes, std::size_t start) {
  for (std::size_t index = start; index < bytes.size(); ++index) {
    const std::uint8_t byte = byte_at(bytes, index);
    if (in_range(byte, 0x20, 0x3F)) continue;
    if (in_range(byte, 0x40, 0x7E)) return complete(index + 1);
    return malformed(index);
  }
  return partial;
}

// OSC and DCS from `start`: any bytes up to the string terminator (Escape and backslash), or the
// bell for OSC. Escape with anything else ends the string unfinished and begins a new sequence.
Extent string_extent(std::string_view bytes, std::size_t start, bool bell_ends) {
  for (std::size_t index = start; index < bytes.size(); ++index) {
    const char byte = bytes[index];
    if (byte == bell && bell_ends) return complete(index + 1);
    if (byte != escape) continue;
    if (index + 1 == bytes.size()) return partial;
    if (bytes[index + 1] == '\\') return complete(index + 2);
    return malformed(index);
  }
  return partial;
}

Extent shifted(Extent extent, std::size_t by) {
  if (extent.kind != Extent::Kind::partial) extent.length += by;
  return extent;
}

Extent unit_extent(std::string_view bytes) {
  const std::uint8_t first = byte_at(bytes, 0);
  if (first != escape) return first < 0x80 ? complete(1) : utf8_extent(bytes, 0);
  if (bytes.size() == 1) return partial;
  switch (bytes[1]) {
    case '[':
      // The Linux console's F1 to F5 are CSI, a second [ and a letter.
      if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() == 3) return partial;
        return in_range(byte_at(bytes, 3), 0x40, 0x7E) ? complete(4) : complete(3);
      }
      return control_sequence_extent(bytes, 2);
    case 'O':
      return control_sequence_extent(bytes, 2);
    case ']':
      return string_extent(bytes, 2, true);
    case 'P':
      return string_extent(bytes, 2, false);
    case escape:
      // Escape before a sequence: rxvt's and screen's Alt with a cursor or function key.
      if (bytes.size() == 2) return partial;
      if (bytes[2] == '[' || bytes[2] == 'O') return shifted(unit_extent(bytes.substr(1)), 1);
      return complete(2);
    default:
      return byte_at(bytes, 1) < 0x80 ? complete(2) : utf8_extent(bytes, 1);
  }
}

// A parsed control sequence `CSI [marker] parameters [intermediates] final`.
struct ControlSequence {
  char marker = 0;  // one of < = > ? before the parameters, or 0
  // Each parameter's sub-parameters (split at ':'); -1 for one left out.
  std::vector<std::vector<std::int64_t>> parameters;
  std::string_view intermediates;
  char final = 0;

  // The first sub-parameter of parameter `index`, or `otherwise` where it is left out.
  std::int64_t number(std::size_t index, std::int64_t otherwise) const {
    if (index >= parameters.size() || parameters[index].empty() || parameters[index][0] < 0) return otherwise;
    return parameters[index][0];
  }
};

std::optional<ControlSequence> parse_control_sequence(std::string_view unit) {
  ControlSequence sequence;
  sequence.final = unit.back();
  std::string_view body = unit.substr(2, unit.size() - 3);
  if (!body.empty() && in_range(static_cast<std::uint8_t>(body[0]), '<', '?')) {
    sequence.marker = body[0];
    body.remove_prefix(1);
  }
  const auto intermediates_at = std::find_if(body.begin(), body.end(), [](char byte) {
    return in_range(static_cast<std::uint8_t>(byte), 0x20, 0x2F);
  });
  const std::string_view parameters =
      body.substr(0, static_cast<std::size_t>(intermediates_at - body.begin()));
  sequence.intermediates = body.substr(parameters.size());
  for (char byte : sequence.intermediates) {
    if (!in_range(static_cast<std::uint8_t>(byte), 0x20, 0x2F)) return std::nullopt;
  }
  if (parameters.empty()) return sequence;
  sequence.parameters.emplace_back(1, -1);
  for (char byte : parameters) {
    if (byte == ';') {
      sequence.parameters.emplace_back(1, -1);
    } else if (byte == ':') {
      sequence.parameters.back().push_back(-1);
    } else if (byte >= '0' && byte <= '9') {
      std::int64_t& value = sequence.parameters.back().back();
      // Numbers this large mean nothing here; they are held at a bound rather than overflow.
      value = std::min<std::int64_t>(std::max<std::int64_t>(value, 0) * 10 + (byte - '0'), 1'000'000'000);
    } else {
      return std::nullopt;
    }
  }
  return sequence;
}

// What a unit turned out to be: a keystroke, an answer of the terminal, or nothing (a key release).
struct Decoded {
  std::optional<Keystroke> key;
  std::optional<TerminalReply> reply;
};

std::uint32_t as_number(std::int64_t value) {
  return static_cast<std::uint32_t>(value);
}

// A complete control sequence that the key table does not hold: the keyboard protocol's key reports,
// xterm's modifyOtherKeys reports, and the answers to the start-up questions.
Decoded decode_control_sequence(std::string_view unit) {
  const Decoded not_a_key{Keystroke::not_delivered(), std::nullopt};
  const std::optional<ControlSequence> sequence = parse_control_sequence(unit);
  if (!sequence) return not_a_key;
  if (sequence->marker == '?') {
    TerminalReply reply;
    if (sequence->intermediates.empty() && sequence->final == 'u' && sequence->parameters.size() <= 1) {
      reply.kind = TerminalReply::Kind::keyboard_flags;
      reply.numbers.push_back(as_number(sequence->number(0, 0)));
      return Decoded{std::nullopt, reply};
    }
    if (sequence->intermediates.empty() && sequence->final == 'c') {
      reply.kind = TerminalReply::Kind::device_attributes;
      for (std::size_t index = 0; index < sequence->parameters.size(); ++index) {
        reply.numbers.push_back(as_number(sequence->number(index, 0)));
      }
      return Decoded{std::nullopt, reply};
    }
    if (sequence->intermediates == "$" && sequence->final == 'y' && sequence->parameters.size() == 2) {
      reply.kind = TerminalReply::Kind::mode_report;
      reply.numbers = {as_number(sequence->number(0, 0)), as_number(sequence->number(1, 0))};
      return Decoded{std::nullopt, reply};
    }
    return not_a_key;
  }
  if (sequence->marker == '>' && sequence->intermediates.empty() && sequence->final == 'c') {
    TerminalReply reply;
    reply.kind = TerminalReply::Kind::secondary_attributes;
    for (std::size_t index = 0; index < sequence->parameters.size(); ++index) {
      reply.numbers.push_back(as_number(sequence->number(index, 0)));
    }
    // Taken, as every sequence that is no key, as a key that is not delivered as well.
    return Decoded{Keystroke::not_delivered(), reply};
  }
  if (sequence->marker != 0 || !sequence->intermediates.empty()) return not_a_key;

  std::int64_t code = -1;
  std::int64_t modifiers = 1;
  if (sequence->final == 'u') {
    // The keyboard protocol: CSI code[:alternates] ; modifiers[:event] [; text] u.
    code = sequence->number(0, -1);
    modifiers = sequence->number(1, 1);
    const bool released = sequence->parameters.size() > 1 && sequence->parameters[1].size() > 1 &&
                          sequence->parameters[1][1] == 3;
    if (released) return Decoded{};  // a key coming up is no keystroke
  } else if (sequence->final == '~' && sequence->parameters.size() == 3 && sequence->number(0, -1) == 27) {
    // xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~.
    modifiers = sequence->number(1, 1);
    code = sequence->number(2, -1);
  } else {
    return not_a_key;
  }
  if (code <= 0 || modifiers < 1 || modifiers > 256) return not_a_key;
  return Decoded{keystroke_of_key_code(as_number(code), static_cast<unsigned>(modifiers - 1)), std::nullopt};
}

// A device control string, `DCS ... ST`: the answers to XTVERSION (`> | text`), DECRQSS
// (`valid $ r text`) and XTGETTCAP (`valid + r text`), each also a key that is not delivered, as
// every string is.
Decoded decode_device_string(std::string_view unit) {
  const Decoded not_a_key{Keystroke::not_delivered(), std::nullopt};
  if (unit.size() < 4 || unit.substr(unit.size() - 2) != "\x1b\\") return not_a_key;
  std::string_view body = unit.substr(2, unit.size() - 4);
  TerminalReply reply;
  if (body.substr(0, 2) == ">|") {
    reply.kind = TerminalReply::Kind::version;
    reply.text = std::string(body.substr(2));
    return Decoded{Keystroke::not_delivered(), reply};
  }
  if (body.empty() || (body[0] != '0' && body[0] != '1')) return not_a_key;
  reply.numbers.push_back(static_cast<std::uint32_t>(body[0] - '0'));
  body.remove_prefix(1);
  if (body.substr(0, 2) == "$r") {
    reply.kind = TerminalReply::Kind::setting_report;
  } else if (body.substr(0, 2) == "+r") {
    reply.kind = TerminalReply::Kind::capability_report;
  } else {
    return not_a_key;
  }
  reply.text = std::string(body.substr(2));
  return Decoded{Keystroke::not_delivered(), reply};
}

// An operating system command, `OSC ... ST` or `OSC ... BEL`: the answer to the cursor colour's
// question (`12 ; colour`), also a key that is not delivered, as every string is.
Decoded decode_operating_system_string(std::string_view unit) {
  const Decoded not_a_key{Keystroke::not_delivered(), std::nullopt};
  std::string_view body = unit.substr(2);
  if (body.ends_with(bell)) {
    body.remove_suffix(1);
  } else if (body.ends_with("\x1b\\")) {
    body.remove_suffix(2);
  } else {
    return not_a_key;
  }
  const std::size_t semicolon = body.find(';');
  const std::string_view number = body.substr(0, semicolon);
  if (semicolon == std::string_view::npos || number.empty() || number.size() > 3 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return not_a_key;
  std::uint32_t which = 0;
  for (const char digit : number) which = which * 10 + static_cast<std::uint32_t>(digit - '0');
  TerminalReply reply(TerminalReply::Kind::colour_report, {which}, std::string(body.substr(semicolon + 1)));
  return Decoded{Keystroke::not_delivered(), reply};
}

// A complete unit that the key table does not hold.
Decoded decode_unit(std::string_view unit, std::uint8_t erase_character) {
  if (unit[0] != escape) {
    // A UTF-8 character, whole (its extent says so; bytes that make none never get here), as every
    // platform's characters are keystrokes.
    return Decoded{keystroke_of_character(read_utf8(unit).code_point), std::nullopt};
  }
  // Escape and a second Escape, or a byte the table leaves to the decoder.
  if (unit.size() == 2 && byte_at(unit, 1) < 0x80) {
    return Decoded{alt_with_byte(byte_at(unit, 1), erase_character), std::nullopt};
  }
  if (unit.size() <= longest_sequence && unit.size() >= 3 && unit[1] == '[')
    return decode_control_sequence(unit);
  if (unit.size() <= longest_sequence && unit[1] == 'P') return decode_device_string(unit);
  if (unit.size() <= longest_sequence && unit[1] == ']') return decode_operating_system_string(unit);
  // Any other sequence, Alt with a character the PC has no key for, a string: consumed whole.
  return Decoded{Keystroke::not_delivered(), std::nullopt};
}

// A unit cut short, by the end of the wait or by a byte that cannot go on with it.
Keystroke decide_unfinished(std::string_view unit, std::uint8_t erase_character) {
  if (unit.size() == 1 && unit[0] == escape) return Keystroke::character(27);
  // Escape and [, O, P or ] alone: Alt with that key after all.
  if (unit.size() == 2 && unit[0] == escape && byte_at(unit, 1) < 0x80) {
    return alt_with_byte(byte_at(unit, 1), erase_character);
  }
  return Keystroke::not_delivered();
}

}  // namespace

KeyDecoder::KeyDecoder() : KeyDecoder(Options{}) {}
KeyDecoder::KeyDecoder(Options options) : options_(options), table_(options.erase_character) {}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
  decide_if_wait_over(now);
  if (bytes.empty()) return;
  pending_.append(bytes);
  pending_since_ = now;
  decode(false);
}

std::optional<console::Keystroke> KeyDecoder::next(Clock::time_point now) {
  decide_if_wait_over(now);
  if (ready_.empty()) return std::nullopt;
  const console::Keystroke key = ready_.front();
  ready_.pop_front();
  return key;
}

bool KeyDecoder::held_as_answer() const {
  if (!answers_until_ || pending_since_ >= *answers_until_) return false;
  // A string too long to hold is still an answer's; the rest of it may follow.
  if (skip_ == Skip::string || skip_ == Skip::string_or_bell) return true;
  return skip_ == Skip::nothing && may_begin_answer(pending_);
}

std::optional<Clock::time_point> KeyDecoder::deadline() const {
  // A paste waits for its end mark, however long it takes.
  if (in_paste_ || !holding()) return std::nullopt;
  return pending_since_ + (held_as_answer() ? options_.answer_wait : options_.escape_wait);
}

std::optional<TerminalReply> KeyDecoder::next_reply() {
  if (replies_.empty()) return std::nullopt;
  TerminalReply reply = std::move(replies_.front());
  replies_.pop_front();
  return reply;
}

void KeyDecoder::decide_if_wait_over(Clock::time_point now) {
  if (const auto decided_at = deadline(); decided_at && now >= *decided_at) decode(true);
}

bool KeyDecoder::skip(std::size_t& position, bool wait_over) {
  const std::string_view bytes = pending_;
  while (position < bytes.size()) {
    const std::uint8_t byte = byte_at(bytes, position);
    if (skip_ == Skip::control_sequence) {
      if (in_range(byte, 0x20, 0x3F)) {
        ++position;
        continue;
      }
      if (in_range(byte, 0x40, 0x7E)) ++position;
      skip_ = Skip::nothing;
      return true;
    }
    if (byte == bell && skip_ == Skip::string_or_bell) {
      ++position;
      skip_ = Skip::nothing;
      return true;
    }
    if (byte == escape) {
      if (position + 1 == bytes.size()) break;  // perhaps the string terminator
      if (bytes[position + 1] == '\\') position += 2;
      skip_ = Skip::nothing;
      return true;
    }
    ++position;
  }
  if (!wait_over) return false;
  position = bytes.size();
  skip_ = Skip::nothing;
  return true;
}

std::optional<KeyMatch> KeyDecoder::other_form(std::string_view bytes) const {
  // st's Delete and Insert outside the keypad's application mode, as the keys of CSI 3 ~ and
  // CSI 2 ~. CSI 4 h means nothing else from a terminal; CSI P is F1 elsewhere.
  struct OtherForm {
    std::string_view form;
    std::string_view common;
    bool in_use;
  };
  const OtherForm forms[] = {{"\x1b[P", "\x1b[3~", options_.delete_is_csi_p}, {"\x1b[4h", "\x1b[2~", true}};
  for (const OtherForm& f : forms) {
    if (!f.in_use || bytes.substr(0, f.form.size()) != f.form) continue;
    KeyMatch match = table_.lookup(f.common);
    match.length = f.form.size();
    return match;
  }
  return std::nullopt;
}

bool KeyDecoder::take_pasted(std::size_t& position) {
  const std::string_view bytes = std::string_view(pending_).substr(position);
  const std::uint8_t first = byte_at(bytes, 0);
  const bool after_cr = paste_after_cr_;
  if (first == escape && paste_end.substr(0, bytes.size()) == bytes.substr(0, paste_end.size())) {
    if (bytes.size() < paste_end.size()) return false;  // perhaps the end mark, cut short
    in_paste_ = false;
    position += paste_end.size();
    paste_after_cr_ = false;
    return true;
  }
  std::size_t length = 1;
  if (first == '\r' || first == '\n') {
    // A line break is Enter, as a paste in the web page types it; CR LF is one line break.
    if (first == '\r' || !after_cr) ready_.push_back(Keystroke::character(13));
  } else if (first >= 0x20 && first < 0x7F) {
    ready_.push_back(Keystroke::character(first));
  } else if (first >= 0x80) {
    const Utf8Character character = read_utf8(bytes);
    if (character.kind == Utf8Character::Kind::partial) return false;
    length = character.length;
    // C1 controls are controls too; bytes that make no character are dropped. A glyph whose byte
    // is a control code (the heart is Ctrl-C's, the left arrow Escape's) cannot be typed as text:
    // it beeps, as a character without a form does, rather than act as its control.
    if (character.kind == Utf8Character::Kind::complete && character.code_point >= 0xA0) {
      const Keystroke key = keystroke_of_character(character.code_point);
      const bool control = key.kind == Keystroke::Kind::character && (key.code < 0x20 || key.code == 0x7F);
      ready_.push_back(control ? Keystroke::without_form() : key);
    }
  }
  // Every other control (Escape, Ctrl-C, Tab, Delete, ...) is dropped.
  paste_after_cr_ = first == '\r';
  position += length;
  return true;
}

void KeyDecoder::decode(bool wait_over) {
  std::size_t position = 0;
  auto deliver = [this](const Decoded& decoded) {
    if (decoded.key) ready_.push_back(*decoded.key);
    if (decoded.reply) replies_.push_back(*decoded.reply);
  };
  while (true) {
    if (skip_ != Skip::nothing) {
      if (!skip(position, wait_over)) break;
      continue;
    }
    if (position == pending_.size()) break;
    if (in_paste_) {
      if (!take_pasted(position)) break;
      continue;
    }
    const std::string_view bytes = std::string_view(pending_).substr(position);
    if (bracketed_paste_ && starts_with(bytes, paste_start)) {
      in_paste_ = true;
      paste_after_cr_ = false;
      position += paste_start.size();
      continue;
    }

    const KeyMatch match = other_form(bytes).value_or(table_.lookup(bytes));
    if (match.kind == KeyMatch::Kind::complete) {
      ready_.push_back(match.key);
      position += match.length;
      continue;
    }
    if (match.kind == KeyMatch::Kind::partial && !wait_over) break;

    const Extent extent = unit_extent(bytes);
    if (extent.kind == Extent::Kind::partial) {
      if (wait_over) {
        ready_.push_back(decide_unfinished(bytes, options_.erase_character));
        position = pending_.size();
        continue;
      }
      if (bytes.size() <= longest_sequence) break;  // wait for the rest
      // Too long to hold: it is no key; the rest of it is thrown away as it comes.
      ready_.push_back(console::Keystroke::not_delivered());
      switch (bytes[1]) {
        case ']':
          skip_ = Skip::string_or_bell;
          break;
        case 'P':
          skip_ = Skip::string;
          break;
        default:
          skip_ = Skip::control_sequence;
          break;
      }
      // A string's last byte may be the Escape of its terminator; the skip looks at it again.
      position = pending_.size();
      if (skip_ != Skip::control_sequence && pending_.back() == escape) --position;
      continue;
    }
    if (extent.kind == Extent::Kind::malformed) {
      ready_.push_back(decide_unfinished(bytes.substr(0, extent.length), options_.erase_character));
      position += extent.length;
      continue;
    }
    const std::string_view unit = bytes.substr(0, extent.length);
    if (unit.size() == 1 && byte_at(unit, 0) < 0x80) {
      ready_.push_back(console::Keystroke::character(byte_at(unit, 0)));
    } else {
      deliver(decode_unit(unit, options_.erase_character));
    }
    position += extent.length;
  }
  pending_.erase(0, position);
}

}  // namespace host
