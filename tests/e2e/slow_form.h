// The end-to-end scenarios of a slow form (slow_form.cpp), each on a bench of its own:
//   slow-form-leaving    the form blocks 1.5 s each time the focus leaves its first text field
//   slow-form-save       it blocks 3 s after storing each record, past the next record's first put
//   slow-form-once       it blocks 6 s once, in the second record: the caption tells of the wait
//   slow-form-read-only  its partition field takes no paste: left empty, nothing waited for
//   slow-form-hang       it hangs 40 s in the first record: Zorvel's notice after 30 s, and the
//                        fields hold only their own texts once it wakes
#pragma once

#include "bench.h"

namespace e2e {

int runSlowFormLeaving(Checks& checks, const Programs& programs);
int runSlowFormSave(Checks& checks, const Programs& programs);
int runSlowFormOnce(Checks& checks, const Programs& programs);
int runSlowFormReadOnly(Checks& checks, const Programs& programs);
int runSlowFormHang(Checks& checks, const Programs& programs);

}  // namespace e2e
