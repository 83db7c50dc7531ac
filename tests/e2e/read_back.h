// The end-to-end scenarios of a form that holds something else than what Zorvel sent, each on a
// bench of its own (read_back.cpp). Zorvel reads every field back before it clicks the button:
//   read-back-limit         a field that takes 8 characters cuts the second record's first text:
//                           the notice in record 2, only record 1 stored
//   read-back-kept          a field that keeps its text gets the second record's text appended:
//                           the same
//   read-back-kept-list     a list that keeps the first record's choice: the list's notice in
//                           record 2, only record 1 stored
//   read-back-upper         a field that upper-cases what it takes: the run completes
//   read-back-default-list  a list that starts each record at item 2: completes, each stored
//                           index 2 plus the count
//   read-back-watcher       a clipboard watcher on another thread of the form, and the form pausing
//                           1.5 s leaving its first text field: every field holds its own text
#pragma once

#include "bench.h"

namespace e2e {

int runReadBackLimit(Checks& checks, const Programs& programs);
int runReadBackKept(Checks& checks, const Programs& programs);
int runReadBackKeptList(Checks& checks, const Programs& programs);
int runReadBackUpper(Checks& checks, const Programs& programs);
int runReadBackDefaultList(Checks& checks, const Programs& programs);
int runReadBackWatcher(Checks& checks, const Programs& programs);

}  // namespace e2e
