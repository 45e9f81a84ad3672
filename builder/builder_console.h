// The builder's console: where its messages, prompts, phase box and progress
// bar go.  The program runs on the host console; tests run the same code on a
// recording console and read back what it showed.
//
// On a terminal the phase box sits on rows 12-16 and warnings on rows 22-23,
// placed with the cursor.  Elsewhere (a pipe, a log file) the same texts come
// out as plain lines: each phase title once, no bar redraws.
#pragma once

#include <string>
#include <string_view>

namespace builder {

class BuilderConsole {
 public:
  virtual ~BuilderConsole() = default;
  virtual bool IsTerminal() const = 0;       // output goes to a terminal
  virtual bool InputIsTerminal() const = 0;  // answers are typed, and echoed by the terminal
  virtual void Write(std::string_view cp437Text) = 0;
  virtual void WriteLine(std::string_view cp437Text = {}) = 0;
  // Terminal only; rows and columns count from 1.
  virtual void Locate(int row, int column) = 0;
  virtual void Clear() = 0;
  virtual void ShowCursor(bool visible) = 0;
  virtual void Beep() = 0;
  // Sends what is written to the screen now (a terminal's output waits for
  // a line end otherwise, and the bar has none).
  virtual void Flush() = 0;
  // One line of standard input; false at its end.
  virtual bool ReadLine(std::string& line) = 0;
};

// The host's console (host/console.h).
class HostConsole : public BuilderConsole {
 public:
  bool IsTerminal() const override;
  bool InputIsTerminal() const override;
  void Write(std::string_view cp437Text) override;
  void WriteLine(std::string_view cp437Text = {}) override;
  void Locate(int row, int column) override;
  void Clear() override;
  void ShowCursor(bool visible) override;
  void Beep() override;
  void Flush() override;
  bool ReadLine(std::string& line) override;
};

}  // namespace builder
