/*
 * Turns the page's events into keystrokes through one queue, since a paste can give many and a key
 * press one or none. Each way of taking a key empties that queue before it asks the page for more,
 * which keeps the keystrokes in the order they came.
 */
#include "host/web/page_keys.hpp"

#include "host/web/browser_keys.hpp"
#include "host/web/page_bridge.hpp"
#include "host/web/page_events.hpp"

namespace host {

namespace {

// The keystrokes of one event of the page.
void queue_event(const page::PageEvent& event, std::deque<console::Keystroke>& queue) {
  if (event.kind == page::PageEvent::Kind::key) {
    if (auto key = pc_keystroke(key_event_of(event.text))) queue.push_back(*key);
  } else if (event.kind == page::PageEvent::Kind::paste) {
    for (console::Keystroke key : keystrokes_of_paste(event.text)) queue.push_back(key);
  }
}

}  // namespace

// Waits again after an event that gave no keystroke, so it returns only with a key.
std::optional<console::Keystroke> PageKeys::wait_key() {
  while (queue_.empty()) queue_event(page::wait_event(), queue_);
  const console::Keystroke key = queue_.front();
  queue_.pop_front();
  return key;
}

std::optional<console::Keystroke> PageKeys::ready_key() {
  take_waiting();
  if (queue_.empty()) return std::nullopt;
  const console::Keystroke key = queue_.front();
  queue_.pop_front();
  return key;
}

bool PageKeys::key_waiting() {
  take_waiting();
  return !queue_.empty();
}

void PageKeys::discard_waiting() {
  queue_.clear();
  page::discard_events();
}

void PageKeys::pause(std::chrono::milliseconds length) {
  page::sleep(static_cast<int>(length.count()));
}

void PageKeys::take_waiting() {
  // Stops at the first event that gives a keystroke; later events stay with the page.
  while (queue_.empty()) {
    const page::PageEvent event = page::poll_event();
    if (event.kind == page::PageEvent::Kind::none) return;
    queue_event(event, queue_);
  }
}

}  // namespace host
