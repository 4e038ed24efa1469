// Memory policy for programs that write one document after another. Each DANFE
// allocates a few megabytes (prepared pages, glyph lists, compressed streams, the PDF
// bytes) and frees them at its end. By default the C library hands that memory back to
// the system after each document and takes it again for the next; every round trip
// costs page faults, zero-filling and TLB flushes on every core, which were a third of a
// batch's time and most of what kept two workers from doubling one. A batch keeps it
// instead: memory then stays at the batch's peak, which one document sets.
#pragma once

namespace danfe::motor {

// Keeps freed memory in the process for the next documents. Call once, early.
void KeepFreedMemoryForNextDocuments();

}  // namespace danfe::motor
