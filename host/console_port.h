// The console of the line-oriented programs (zdk, zdkindex) as one object
// the program is handed: StandardConsole in a real run, RecordingConsole
// (recording_console.h) in tests, which read back what a run showed.
//
// The operations and their bytes are those of console.h: code page 437 text,
// cursor placement only on a terminal, plain lines elsewhere.
//
// Errors and warnings are shown twice over: the screen form the program
// draws with Write and Locate on a terminal, and WriteMessage, the same as
// one line for standard error.  A message line goes out only where standard
// error is not the screen the program draws (a pipe, a file, another
// terminal): a script or a log sees every message, named by the program,
// and a user at the terminal sees the screens as they are.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace host {

class Console {
 public:
  virtual ~Console() = default;
  virtual bool IsTerminal() const = 0;       // output goes to a terminal
  virtual bool InputIsTerminal() const = 0;  // answers are typed, and echoed by the terminal
  virtual void Write(std::string_view cp437Text) = 0;
  void WriteLine(std::string_view cp437Text = {}) {
    Write(cp437Text);
    Write("\n");
  }
  // Back to column 1 of the current row (what a CR in the text would do, had
  // Write not shown it as its glyph).
  virtual void ReturnToColumnOne() = 0;
  // Terminal only; rows and columns count from 1.
  virtual void Locate(int row, int column) = 0;
  virtual void ClearScreen() = 0;
  virtual void ShowCursor(bool visible) = 0;
  virtual void Beep() = 0;
  // Sends what is written to the screen now (a terminal's output waits for
  // a line end otherwise, and a progress bar has none).
  virtual void Flush() = 0;
  // An error or warning as one line (see above).
  virtual void WriteMessage(std::string_view cp437Text) = 0;
  // One line of standard input; false at its end.
  virtual bool ReadLine(std::string& line) = 0;
  // One key press when input is a terminal; otherwise returns at once.
  virtual void WaitForKey() = 0;
  virtual bool WaitsForKey() const = 0;  // WaitForKey would wait
};

// Standard input and output, through console.h; messages name program.
class StandardConsole : public Console {
 public:
  explicit StandardConsole(std::string program) : program_(std::move(program)) {}
  bool IsTerminal() const override;
  bool InputIsTerminal() const override;
  void Write(std::string_view cp437Text) override;
  void ReturnToColumnOne() override;
  void Locate(int row, int column) override;
  void ClearScreen() override;
  void ShowCursor(bool visible) override;
  void Beep() override;
  void Flush() override;
  bool ReadLine(std::string& line) override;
  void WaitForKey() override;
  bool WaitsForKey() const override;
  void WriteMessage(std::string_view cp437Text) override;

 private:
  std::string program_;
};

}  // namespace host
