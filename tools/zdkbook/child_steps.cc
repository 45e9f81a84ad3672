#include "tools/zdkbook/child_steps.h"

#include "host/child_process.h"

namespace zdkbook {

StepResult RunLogged(const std::string& directory, const std::string& log,
                     const std::string& program, const std::vector<std::string>& arguments) {
  host::ChildOptions options;
  options.directory = directory;
  options.input = host::ChildOptions::Input::kNull;
  options.output = host::ChildOptions::Output::kFile;
  options.outputFile = log;
  options.errorWithOutput = true;
  // The terminal's Ctrl+C then reaches zdkbook alone, and the child hears it
  // once, from zdkbook: twice would end it before its clean-up.
  options.ownGroup = true;
  host::ChildProcess child;
  StepResult result;
  if (!child.Start(program, arguments, options)) {
    result.failure = child.StartFailure();
    return result;
  }
  result.started = true;
  child.WaitPassingInterrupt();
  result.status = child.Status();
  return result;
}

}  // namespace zdkbook
