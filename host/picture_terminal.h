// The terminal as the picture viewer uses it: its size in cells and pixels,
// a screen of its own for the picture, raw output and a wait for one key.
// Only the picture viewer uses this; the other programs have console.h and
// the screen model.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace host {

struct PictureTerminalSize {
  int columns = 80;
  int rows = 25;
  int widthPixels = 0;  // 0 when the terminal does not tell
  int heightPixels = 0;
};

// The size of the terminal on standard output; 80 x 25 and no pixels when
// it is not a terminal.
PictureTerminalSize GetPictureTerminalSize();

// Whether the program runs inside a terminal multiplexer (tmux, screen),
// which passes image sequences on only when told to and then slowly.
bool InsideTerminalMultiplexer();

// Turns the terminal's flow control (IXON, IXOFF) off on standard input,
// when it is a terminal, for the rest of the run; the exit gives it back.
// Ctrl+S is then a key like any other and never stops the output, from
// the file-name prompt to the picture and its messages.
void TurnFlowControlOff();

// The picture's screen, for as long as the object lives: the alternate
// screen, cleared, without cursor, keys read raw and not echoed, no flow
// control.
//
// A termination signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that arrives
// meanwhile is held back: drawing stops, the wait ends, the destructor gives
// the terminal back as it was and only then lets the signal end the program.
// Ctrl+C is read as a key.  Create the object before any work that may start
// threads (libchafa's), so that they hold the signals back too.
class PictureTerminal {
 public:
  PictureTerminal();
  ~PictureTerminal();
  PictureTerminal(const PictureTerminal&) = delete;
  PictureTerminal& operator=(const PictureTerminal&) = delete;

  // Bytes as they are (escape sequences, UTF-8), in blocks.  False, with the
  // rest left unwritten, once a key has been pressed, a termination signal
  // is held back or the terminal takes no more: the picture is over then.
  bool Write(std::string_view bytes);
  // Rows and columns from 1.
  bool MoveTo(int row, int column);
  // Short sequences that take an image off the screen: written also after
  // the picture was stopped.
  void WriteClosing(std::string_view bytes);

  // Waits for one key when standard input is a terminal and reads it whole
  // (all bytes of a function key's sequence); returns at once otherwise, and
  // when a termination signal is held back.
  void WaitForKey();

 private:
  bool StopRequested();
  bool WriteAll(std::string_view bytes);

  sigset_t savedMask_;
  termios savedModes_{};
  bool rawKeys_ = false;
  int signalFd_ = -1;
  bool stopped_ = false;
  bool cut_ = false;  // a Write stopped inside its bytes
};

}  // namespace host
