// A console that records what a run showed: the text written, the same text
// with the moments the screen was cleared, the bell rung and a key awaited
// marked in it, and the 80 x 25 screen as the cursor placed the text.
// Answers to prompts come from a list; input is never a terminal.  Only
// tests and fuzz harnesses include this.
//
// Message lines (WriteMessage) are kept in messages; a console that is not
// a terminal also writes them into text and transcript, where standard
// output and standard error taken together would show them.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "host/console_port.h"

namespace host {

class RecordingConsole : public Console {
 public:
  static constexpr int kRows = 25, kColumns = 80;

  explicit RecordingConsole(bool terminal = false, std::deque<std::string> answers = {})
      : terminal_(terminal), answers_(std::move(answers)) {
    BlankScreen();
  }

  bool IsTerminal() const override { return terminal_; }
  bool InputIsTerminal() const override { return false; }
  void Write(std::string_view cp437Text) override {
    text += cp437Text;
    transcript += cp437Text;
    for (char c : cp437Text) {
      if (c == '\n') {
        ++row_;
        column_ = 1;
      } else if (c == '\r') {
        column_ = 1;
      } else {
        if (row_ >= 1 && row_ <= kRows && column_ >= 1 && column_ <= kColumns)
          screen[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)] = c;
        ++column_;
      }
    }
  }
  void ReturnToColumnOne() override {
    text += '\r';
    transcript += '\r';
    column_ = 1;
  }
  void Locate(int row, int column) override {
    row_ = row;
    column_ = column;
  }
  void ClearScreen() override {
    BlankScreen();
    transcript += "<CLS>";
  }
  void ShowCursor(bool) override {}
  void Beep() override {
    ++beeps;
    transcript += "<BEEP>";
  }
  void Flush() override {}
  bool ReadLine(std::string& line) override {
    if (answers_.empty()) return false;
    line = std::move(answers_.front());
    answers_.pop_front();
    return true;
  }
  void WaitForKey() override { transcript += "<KEY>"; }
  bool WaitsForKey() const override { return terminal_; }  // a recorded terminal has a user
  void WriteMessage(std::string_view cp437Text) override {
    messages += cp437Text;
    messages += '\n';
    if (!terminal_) WriteLine(cp437Text);
  }

  // Everything written, in order.
  std::string text;
  // text with "<CLS>", "<BEEP>" and "<KEY>" where those happened.
  std::string transcript;
  // The message lines, each ended by a new line.
  std::string messages;
  // Row r, column c is screen[r - 1][c - 1].
  std::array<std::string, kRows> screen;
  int beeps = 0;

 private:
  void BlankScreen() {
    for (std::string& r : screen) r.assign(kColumns, ' ');
    row_ = column_ = 1;
  }

  bool terminal_;
  std::deque<std::string> answers_;
  int row_ = 1, column_ = 1;
};

}  // namespace host
