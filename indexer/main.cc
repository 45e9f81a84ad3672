// zdkindex module-file-list [/I-index] [/W-work]
#include "host/console_port.h"
#include "host/environment.h"
#include "indexer/indexer.h"

int main(int argc, char** argv) {
  indexer::IndexerSettings settings;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) settings.commandTail += ' ';
    settings.commandTail += argv[i];
  }
  settings.temp = host::GetEnvironment("TEMP");
  settings.availableMemory = host::AvailableMemory();
  host::StandardConsole console;
  return indexer::RunIndexer(settings, console);
}
