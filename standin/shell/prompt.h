// The interactive prompt: a line editor on the console that, like the host's,
// offers every keystroke to the plug-in's key handler before it edits.
#pragma once

// True when standard input is a console.
bool InputIsConsole();
// Reads key events and runs the lines typed until exit or Ctrl-D.
void RunPrompt();
