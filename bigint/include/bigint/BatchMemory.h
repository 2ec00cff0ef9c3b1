// SPDX-License-Identifier: MIT
// The memory of the integers' elements across the runs of a batch.
//
// Each run of the solver builds its convergents in regions of memory that it
// faults in page by page; when the run ends, the regions go back to the
// system (an idle window holds little more than at start), and the next run
// would fault in and have the kernel clear the same pages again. A batch of
// runs in one process keeps them instead: every region freed stays mapped and
// is filled again by the next run, so the batch holds the memory of its
// largest run and no more, and a later run faults in only what no earlier
// run had.
#pragma once

namespace digit_memory {

// From now on keep every freed region mapped (true), or give them back as
// before (false: at once those beyond a few, and the rest once no array is
// left).
void KeepRegionsBetweenRuns(bool keep) noexcept;

}  // namespace digit_memory
