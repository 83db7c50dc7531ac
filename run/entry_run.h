// The whole run that the start button starts: set-up, the five input batches, the journal read
// and checked whole, the question whether to go on from where the last run stopped, the initial
// wait, every record, the completion message. Blocks the calling thread until it ends; errors
// leave it as exceptions. `noted` is what STEP1 and STEP2 noted under the positions: each record
// is entered into a window of the first's program, each click goes to the field noted under its
// position, or the run stops with a notice. `memory` tells how the last run ended, and is told
// how this one ends once it has sent anything. `clipboard` is the program's own, owned by its
// main window: a program may read the last text promised after the run has ended.
#pragma once

#include "forms/clipboard.h"
#include "input/place_note.h"
#include "run/run_memory.h"
#include "run/run_setup.h"
#include "system/win_types.h"

void runEntry(HWND owner, const RecordedPositions& positions, const NotedPlaces& noted,
              TRunMemory& memory, TClipboard& clipboard);
